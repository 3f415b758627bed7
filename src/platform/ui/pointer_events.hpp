#pragma once
// Pointer events and the handler interfaces game components implement. A component on a hit object, or
// on the nearest ancestor that has such a handler, receives the event (events bubble up the hierarchy).
//
//   struct FixedTouchField : Component, IPointerDownHandler, IPointerUpHandler { ... };
#include <type_traits>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/math/math.hpp"

namespace jd {

class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vector2 screenPosition{0.f};
    int sortingOrder = 0;
    int depth = -1;  // position in drawing order; higher is on top
    bool valid() const { return bool(gameObject); }
};

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.f};
    Vector2 delta{0.f};
    Vector2 pressPosition{0.f};
    RaycastResult pointerCurrentRaycast;  // what is under the pointer (at press, moves and release)
    RaycastResult pointerPressRaycast;    // what was under it at press
    Ref<GameObject> pointerPress;         // the object that took the press (down handler, else click handler)
    Ref<GameObject> rawPointerPress;      // the object hit at press, handler or not
    Ref<GameObject> pointerDrag;          // the object that takes drags
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;  // an initialize-potential-drag handler may turn it off
    int clickCount = 0;
    double clickTime = 0;  // unscaled time of the last click
    mutable bool used = false;

    GameObject* pressed() const { return pointerPress.get(); }
    bool IsPointerMoving() const { return delta.x != 0.f || delta.y != 0.f; }
    void Use() const { used = true; }
};

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(const PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

// Sending events to components (the event system uses these; game code may too).
namespace ExecuteEvents {

// Calls fn on every active, enabled component of `go` that implements H. True when one did.
template <class H, class Data>
bool Execute(GameObject* go, std::type_identity_t<Data>& data, void (H::*fn)(Data&), const char* hookName);

// Handlers on `go` (active and enabled components)?
template <class H>
bool CanHandle(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (auto& c : go->components())
        if (c->alive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The nearest object from `go` upwards that has a handler for H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (CanHandle<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Sends to the nearest handler from `go` upwards; returns the object that handled it.
template <class H, class Data>
GameObject* ExecuteHierarchy(GameObject* go, std::type_identity_t<Data>& data, void (H::*fn)(Data&), const char* hookName) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, data, fn, hookName);
    return target;
}

template <class H, class Data>
bool Execute(GameObject* go, std::type_identity_t<Data>& data, void (H::*fn)(Data&), const char* hookName) {
    if (!go || !go->activeInHierarchy()) return false;
    // Handlers may add, remove or destroy components: collect first, then check each is still there.
    // (Eight handlers of one kind on one object is plenty; more are not called.)
    Ref<Component> found[8];
    size_t n = 0;
    for (auto& c : go->components())
        if (n < 8 && c->alive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) found[n++] = Ref<Component>(c.get());
    for (size_t i = 0; i < n; ++i) {
        Component* c = found[i].get();
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            (dynamic_cast<H*>(c)->*fn)(data);
        } catch (const std::exception& e) {
            Engine::Get().ReportException(c, hookName, e);
        }
    }
    return n > 0;
}

}  // namespace ExecuteEvents
}  // namespace jd
