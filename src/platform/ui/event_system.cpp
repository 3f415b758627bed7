/*
 * Replays the frame's pointer events against the UI tree and turns them into handler calls on game
 * objects. A down takes a slot and runs Press; later events with the same pointer id find that
 * slot and run Move, until an up or cancel runs Release and frees it. Enabled instances share a
 * static list whose front is the current one. Handlers run in the middle of this walk, so a cancel
 * they cause waits until it ends.
 */
#include "platform/ui/event_system.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/input.hpp"

namespace jd {

// [A, B, C] with C becomes [C, A, B]; the others keep their order, so A takes over again when C is
// disabled. Null or a disabled event system is not in the list and changes nothing.
void EventSystem::SetCurrent(EventSystem* es) {
    auto it = std::find(all_.begin(), all_.end(), es);
    if (it == all_.end()) return;
    std::rotate(all_.begin(), it, it + 1);
    Refresh();
}

void EventSystem::Install(Engine& engine) {
    // The token expires with the engine's systems. Testing it besides the address allows a fresh
    // install on a new engine that happens to occupy the same memory.
    if (installedOn_ == &engine && !installed_.expired()) return;
    auto token = std::make_shared<int>(0);
    installedOn_ = &engine;
    installed_ = token;
    engine.AddSystem(Phase::Input, [token] {
        Input::Update();
        if (EventSystem* es = current; es && es->isActiveAndEnabled()) es->Process();
    });
}

void EventSystem::OnEnable() {
    Install(Engine::Get());
    all_.push_back(this);
    Refresh();
    // Events of this frame that came before it was enabled are not replayed.
    inputFrame_ = Input::frame();
    // Needs inputFrame_ set as well, or Process would take this for a new frame and start again
    // from event 0.
    consumed_ = Input::pointerEvents().size();
}

// When a handler disables the event system during Process, its slot is still in use, so only a
// flag is set and Process cancels the presses after its loop.
void EventSystem::OnDisable() {
    std::erase(all_, this);
    Refresh();
    // Lift whatever was pressed, so no button or touch field stays down.
    if (processing_)
        cancelPending_ = true;
    else
        CancelAll();
}

bool EventSystem::InputAllowed() const {
    auto* m = GetComponent<StandaloneInputModule>();
    return !m || m->enabled();
}

EventSystem::Slot* EventSystem::Find(int id) {
    for (Slot& s : slots_)
        if (s.active && s.data.pointerId == id) return &s;
    return nullptr;
}

// Prefers the free slot this id used last, since it holds the click count and time; otherwise
// takes the first free one or adds one. The slot stays inactive until Press.
EventSystem::Slot& EventSystem::Create(int id) {
    Slot* free = nullptr;
    for (Slot& s : slots_)
        if (!s.active && (!free || s.data.pointerId == id)) free = &s;
    if (!free) free = &slots_.emplace_back();
    if (free->data.pointerId != id) free->lastPress.reset();  // double clicks belong to one finger
    free->data.pointerId = id;
    return *free;
}

const PointerEventData* EventSystem::GetPointerData(int id) const {
    for (const Slot& s : slots_)
        if (s.active && s.data.pointerId == id) return &s.data;
    return nullptr;
}

int EventSystem::pressedPointerCount() const {
    return int(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.active; }));
}

bool EventSystem::IsPointerOverGameObject(int id) const {
    Vector2 pos;
    // Any negative id means the mouse. Other ids count only while pressed, so a lifted finger
    // gives false.
    if (id < 0) {
        pos = Input::mousePosition();
    } else {
        const PointerEventData* d = GetPointerData(id);
        if (!d) return false;
        pos = d->position;
    }
    RaycastResult hit;
    return UITree::RaycastTop(pos, hit);
}

void EventSystem::Process() {
    Input::Update();
    if (Input::frame() != inputFrame_) {
        inputFrame_ = Input::frame();
        consumed_ = 0;
    }
    const auto& events = Input::pointerEvents();
    if (!InputAllowed()) {
        consumed_ = events.size();
        CancelAll();
        return;
    }
    Ref<EventSystem> self(this);
    processing_ = true;
    while (consumed_ < events.size()) {
        PointerEvent ev = events[consumed_++];
        Slot* s = Find(ev.pointerId);
        switch (ev.kind) {
            case PointerEvent::Down:
                // A second down for a pointer already held counts as a move, so the press keeps
                // its start position and target.
                if (s) {
                    Move(*s, ev.position);
                    break;
                }
                // With multi-touch off a second finger never reaches the UI, even if input let it through.
                if (!Input::multiTouchEnabled && pressedPointerCount() > 0) break;
                Press(Create(ev.pointerId), ev.position);
                break;
            case PointerEvent::Move:
                if (s) Move(*s, ev.position);
                break;
            case PointerEvent::Up:
            case PointerEvent::Cancel:
                if (s) Release(*s, ev.position, ev.kind == PointerEvent::Cancel);
                break;
        }
        if (!self || !isActiveAndEnabled() || cancelPending_) break;
    }
    processing_ = false;
    if (cancelPending_) {
        cancelPending_ = false;
        CancelAll();
    }
}

void EventSystem::Press(Slot& s, Vector2 pos) {
    PointerEventData& d = s.data;
    int id = d.pointerId;
    int clickCount = d.clickCount;
    double clickTime = d.clickTime;
    d = PointerEventData{};
    d.pointerId = id;
    d.position = d.pressPosition = pos;
    d.eligibleForClick = true;
    d.useDragThreshold = true;
    s.active = true;

    RaycastResult hit;
    UITree::RaycastTop(pos, hit);
    d.pointerCurrentRaycast = d.pointerPressRaycast = hit;

    // If nothing takes OnPointerDown, the click handler becomes the pressed object, so an object
    // that handles only clicks can still be clicked.
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit.gameObject.get(), d, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject.get());

    // Each press restarts the window: at 0.3 s, presses on one object at 1.0, 1.2 and 1.4 s count
    // 1, 2 and 3.
    double now = Time::unscaledTime;
    if (pressed && s.lastPress.get() == pressed && now - clickTime < doubleClickTime)
        d.clickCount = clickCount + 1;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressed;
    s.lastPress = pressed;
    d.rawPointerPress = hit.gameObject;
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit.gameObject.get());
    if (GameObject* drag = d.pointerDrag.get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag,
                                                                "OnInitializePotentialDrag");
}

void EventSystem::Move(Slot& s, Vector2 pos) {
    PointerEventData& d = s.data;
    d.delta = pos - d.position;
    d.position = pos;
    if (!d.pointerDrag) return;
    // With a threshold of 10, a press at (100, 100) moved to (106, 107) is about 9.2 pixels away
    // and starts no drag; (106, 108) is exactly 10 and does, and that same move also delivers
    // OnDrag.
    if (!d.dragging && (!d.useDragThreshold || glm::length(pos - d.pressPosition) >= pixelDragThreshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag.get(), d, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
        d.dragging = true;
    }
    if (!d.dragging) return;
    // A drag taken by another object than the pressed one ends the press without a click.
    if (d.pointerPress.get() != d.pointerDrag.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(), d, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
        d.eligibleForClick = false;
        d.pointerPress.reset();
        d.rawPointerPress.reset();
    }
    ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.get(), d, &IDragHandler::OnDrag, "OnDrag");
}

void EventSystem::Release(Slot& s, Vector2 pos, bool cancel) {
    PointerEventData& d = s.data;
    if (!cancel) {
        d.delta = pos - d.position;
        d.position = pos;
    }
    RaycastResult hit;
    if (!cancel) UITree::RaycastTop(d.position, hit);
    d.pointerCurrentRaycast = hit;

    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(), d, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
    // Click only when released over the object that took the press.
    GameObject* clickHandler = cancel ? nullptr : ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject.get());
    if (d.eligibleForClick && clickHandler && d.pointerPress.get() == clickHandler)
        ExecuteEvents::Execute<IPointerClickHandler>(clickHandler, d, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
    if (d.dragging && d.pointerDrag)
        ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.get(), d, &IEndDragHandler::OnEndDrag, "OnEndDrag");

    // Cleared only after the handlers, which still read the press data. Click count, click time
    // and lastPress stay for the next press.
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    d.pointerDrag.reset();
    s.active = false;
}

// Held pointers get OnPointerUp and, if dragging, OnEndDrag, but no click.
void EventSystem::CancelAll() {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].active) Release(slots_[i], slots_[i].data.position, true);
}

}  // namespace jd
