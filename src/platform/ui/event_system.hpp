#pragma once
// Turns this frame's pointer events into UI events: hit-test, press, drag, release, click. One input-phase
// system per engine (Install, also done by the first event system enabled) applies the input and lets the
// current event system work; the others wait.
#include <memory>
#include <vector>

#include "platform/ui/pointer_events.hpp"
#include "platform/ui/ui_tree.hpp"

namespace jd {

// Sits beside an event system. When one is present but disabled, the event system takes no pointer input.
class StandaloneInputModule final : public Component {
public:
    std::string_view TypeName() const override { return "StandaloneInputModule"; }
};

class EventSystem final : public Component {
public:
    std::string_view TypeName() const override { return "EventSystem"; }

    // The event system that handles input: the first enabled one, none when none is enabled.
    static inline EventSystem* current = nullptr;
    // Makes an enabled event system the current one.
    static void SetCurrent(EventSystem* es);
    // Adds the input-phase system to this engine once: Input::Update, then the current event system.
    // Call it before other input-phase systems that read the UI; later ones' input is seen next frame.
    static void Install(Engine& engine);

    // Pixels a pointer must move from its press before a drag begins (drag handlers may waive it).
    float pixelDragThreshold = 10.f;
    double doubleClickTime = 0.3;

    // Is this pointer over a UI raycast target? -1: the mouse (the first finger on a phone).
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The pointer's press data while it is down, else none.
    const PointerEventData* GetPointerData(int pointerId) const;
    int pressedPointerCount() const;

    // The input-phase work: apply input, then replay this frame's pointer events.
    void Process();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Slot {
        bool active = false;
        PointerEventData data;
        Ref<GameObject> lastPress;
    };
    Slot* Find(int pointerId);
    Slot& Create(int pointerId);
    bool InputAllowed() const;
    void Press(Slot& s, Vector2 pos);
    void Move(Slot& s, Vector2 pos);
    void Release(Slot& s, Vector2 pos, bool cancel);
    void CancelAll();

    static void Refresh() { current = all_.empty() ? nullptr : all_.front(); }

    std::vector<Slot> slots_;
    bool processing_ = false;
    bool cancelPending_ = false;
    uint64_t inputFrame_ = ~0ull;
    size_t consumed_ = 0;
    static inline std::vector<EventSystem*> all_;
    static inline Engine* installedOn_ = nullptr;
    static inline std::weak_ptr<int> installed_;  // expires with the engine's systems
};

}  // namespace jd
