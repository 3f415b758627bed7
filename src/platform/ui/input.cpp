/*
 * Turns posted raw pointer, mouse and key input into per-frame state held in static members. The
 * Post functions only queue; Update first ages the previous frame's state when the engine frame
 * has changed, then applies the queue in posting order. Pointer input feeds both the touch list,
 * which keeps one final state per finger, and the event list, which keeps each step. One finger at
 * a time may also drive the mouse position and button 0.
 */
#include "platform/ui/input.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/time.hpp"

namespace jd {

namespace {
// Indexed by KeyCode, so the order must match the enum; the assert below checks the count but not
// the order.
constexpr std::string_view kKeyNames[] = {
    "none", "space", "return", "escape", "backspace", "tab", "left", "right", "up", "down", "a", "d", "s", "w",
    "r", "p", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "f1", "f2", "f3", "f4"};
static_assert(std::size(kKeyNames) == size_t(KeyCode::Count));

bool Active(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }
}  // namespace

// Folds case and aliases before the lookup: "Alpha3" becomes "alpha3", then "3", found at index
// 19, which is KeyCode::Alpha3. "LeftArrow" becomes "left" the same way.
KeyCode KeyFromName(std::string_view name) {
    std::string n(name);
    for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (n == "enter") n = "return";
    if (n == "esc") n = "escape";
    if (n.size() == 6 && n.rfind("alpha", 0) == 0) n = n.substr(5);
    if (n.size() > 5 && n.substr(n.size() - 5) == "arrow") n = n.substr(0, n.size() - 5);
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (kKeyNames[i] == n) return KeyCode(i);
    return KeyCode::None;
}

std::string_view KeyName(KeyCode k) { return size_t(k) < std::size(kKeyNames) ? kKeyNames[size_t(k)] : "none"; }

// The reference points into the touch list, so it must not be kept across an Update or a Reset,
// which can move or remove entries.
const Touch& Input::GetTouch(int index) {
    static const Touch none{};
    if (index < 0 || index >= int(touches_.size())) {
        static bool warned = false;
        if (!warned) Log::Error(Str("input: touch index ", index, " is out of range (", touches_.size(), " touches)"));
        warned = true;
        return none;
    }
    return touches_[size_t(index)];
}

// The range test comes before the shift; the masks hold eight buttons, one bit each.
bool Input::GetMouseButton(int b) { return b >= 0 && b < 8 && (mouseHeld_ >> b & 1); }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 8 && (mouseDown_ >> b & 1); }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 8 && (mouseUp_ >> b & 1); }
bool Input::GetKey(KeyCode k) { return k != KeyCode::None && k < KeyCode::Count && keyHeld_[int(k)]; }
bool Input::GetKeyDown(KeyCode k) { return k != KeyCode::None && k < KeyCode::Count && keyDown_[int(k)]; }
bool Input::GetKeyUp(KeyCode k) { return k != KeyCode::None && k < KeyCode::Count && keyUp_[int(k)]; }
bool Input::anyKeyDown() {
    // A finger mirrored on button 0 counts here too, so a touch can answer "press any key".
    if (mouseDown_) return true;
    return std::any_of(std::begin(keyDown_), std::end(keyDown_), [](bool b) { return b; });
}

void Input::Post(const Raw& r) { queue_.push_back(r); }
void Input::PostPointerDown(int id, Vector2 pos) { Post({Raw::PointerDown, id, pos, true}); }
void Input::PostPointerMove(int id, Vector2 pos) { Post({Raw::PointerMove, id, pos, true}); }
void Input::PostPointerUp(int id, Vector2 pos) { Post({Raw::PointerUp, id, pos, false}); }
void Input::PostPointerCancel(int id) { Post({Raw::PointerCancel, id, {}, false}); }
void Input::PostMousePosition(Vector2 pos) { Post({Raw::MouseMove, 0, pos, false}); }
void Input::PostMouseButton(int button, bool down) {
    // Apply shifts by this number without a check of its own, so the range has to be enforced
    // before queueing.
    if (button < 0 || button >= 8) {
        Log::Error(Str("input: mouse button ", button, " does not exist"));
        return;
    }
    Post({Raw::MouseButton, button, {}, down});
}
void Input::PostKey(KeyCode k, bool down) {
    // Apply uses the key as an array index unchecked; this test keeps it in range.
    if (k == KeyCode::None || k >= KeyCode::Count) return;
    Post({Raw::Key, int(k), {}, down});
}

void Input::Update() {
    // Update can run several times in one engine frame. Ageing on a second call would wipe the
    // Down and Up flags before game code had read them, so later calls just add newly posted
    // input.
    if (engineFrame_ != Time::frameCount) {
        engineFrame_ = Time::frameCount;
        AdvanceFrame();
    }
    // Apply may not post, but keep the loop index-based anyway: the queue is reused every frame.
    for (size_t i = 0; i < queue_.size(); ++i) Apply(queue_[i]);
    queue_.clear();
}

void Input::Reset() {
    touches_.clear();
    queue_.clear();
    events_.clear();
    ignored_.clear();
    mousePosition_ = Vector2(0.f);
    mouseHeld_ = mouseDown_ = mouseUp_ = 0;
    mouseFinger_ = -1;
    std::fill(std::begin(keyHeld_), std::end(keyHeld_), false);
    std::fill(std::begin(keyDown_), std::end(keyDown_), false);
    std::fill(std::begin(keyUp_), std::end(keyUp_), false);
    // Makes the next Update start a new input frame even if the engine's frame count has not
    // moved. The counter behind frame() is left alone, so it does not go back.
    engineFrame_ = -1;
    multiTouchEnabled = true;
    simulateMouseWithTouches = true;
}

void Input::AdvanceFrame() {
    ++frame_;
    // Finished touches stay readable for the rest of the frame they ended in and go here. This
    // must come before the loop below, which would otherwise turn them into Stationary touches
    // that are never lifted.
    std::erase_if(touches_, [](const Touch& t) { return !Active(t); });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0.f);
    }
    events_.clear();
    // The held masks and held keys are kept; just the one-frame edges are cleared.
    mouseDown_ = mouseUp_ = 0;
    std::fill(std::begin(keyDown_), std::end(keyDown_), false);
    std::fill(std::begin(keyUp_), std::end(keyUp_), false);
}

Touch* Input::FindTouch(int id) {
    // A touch that ended this frame is still in the list under its id; skipping it lets the same
    // finger start again at once.
    for (Touch& t : touches_)
        if (t.fingerId == id && Active(t)) return &t;
    return nullptr;
}

bool Input::Ignored(int id) { return std::find(ignored_.begin(), ignored_.end(), id) != ignored_.end(); }

void Input::Apply(const Raw& r) {
    switch (r.kind) {
        case Raw::PointerDown: {
            if (Ignored(r.id)) return;
            if (FindTouch(r.id)) {  // a second down for a finger already down is a move
                Apply({Raw::PointerMove, r.id, r.pos, true});
                return;
            }
            // Ended touches do not block, so with multi-touch off a new finger is accepted in the
            // same frame the previous one lifts. A refused finger stays refused until its own up
            // or cancel, even if the first lifts sooner.
            if (!multiTouchEnabled && std::any_of(touches_.begin(), touches_.end(), Active)) {
                ignored_.push_back(r.id);
                return;
            }
            // A finger that ended earlier this frame and comes down again starts a fresh touch.
            std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == r.id; });
            touches_.push_back({r.id, r.pos, Vector2(0.f), TouchPhase::Began});
            events_.push_back({PointerEvent::Down, r.id, r.pos});
            // The mirror stays with its finger until that lifts. If fingers 1 and 2 are down and 1
            // lifts, finger 2 does not take over; the next new touch does.
            if (simulateMouseWithTouches && mouseFinger_ < 0) {
                mouseFinger_ = r.id;
                mousePosition_ = r.pos;
                mouseHeld_ |= 1;
                mouseDown_ |= 1;
            }
            return;
        }
        case Raw::PointerMove: {
            Touch* t = FindTouch(r.id);
            if (!t) return;  // moves of unknown or ignored fingers mean nothing
            // Deltas add up over the frame: moves from x 10 to 14 and then 20 give 4 + 6 = 10.
            t->deltaPosition += r.pos - t->position;
            t->position = r.pos;
            // Began outlasts moves in the same frame, so game code does not miss the start of a
            // touch.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            events_.push_back({PointerEvent::Move, r.id, r.pos});
            if (mouseFinger_ == r.id) mousePosition_ = r.pos;
            return;
        }
        case Raw::PointerUp:
        case Raw::PointerCancel: {
            if (Ignored(r.id)) {
                std::erase(ignored_, r.id);
                return;
            }
            Touch* t = FindTouch(r.id);
            if (!t) return;
            bool cancel = r.kind == Raw::PointerCancel;
            // A cancel is posted with a zero position, so the last known one is kept and reported.
            if (!cancel) {
                t->deltaPosition += r.pos - t->position;
                t->position = r.pos;
            }
            // A touch that begins and ends within one frame reads as Ended here and its Began is
            // not seen; the event list still holds both steps, and both mouse edges are set if it
            // drives the mouse.
            t->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
            events_.push_back({cancel ? PointerEvent::Cancel : PointerEvent::Up, r.id, t->position});
            if (mouseFinger_ == r.id) {
                mousePosition_ = t->position;
                mouseFinger_ = -1;
                mouseHeld_ &= uint8_t(~1u);
                mouseUp_ |= 1;
            }
            return;
        }
        case Raw::MouseMove:
            // While a finger drives the mouse, hover positions are dropped so they cannot pull the
            // pointer away from it.
            if (mouseFinger_ < 0) mousePosition_ = r.pos;
            return;
        case Raw::MouseButton: {
            uint8_t bit = uint8_t(1u << r.id);
            bool held = mouseHeld_ & bit;
            // Edges are raised on a change only, so a repeated down is no new press. A press and
            // release in one frame set both flags and leave the button not held.
            if (r.down && !held) {
                mouseHeld_ |= bit;
                mouseDown_ |= bit;
            } else if (!r.down && held) {
                mouseHeld_ &= uint8_t(~bit);
                mouseUp_ |= bit;
            }
            return;
        }
        case Raw::Key: {
            bool& held = keyHeld_[r.id];
            // Both tests read the old held state, so it is updated last; a key repeat while held
            // raises no new edge.
            if (r.down && !held) keyDown_[r.id] = true;
            if (!r.down && held) keyUp_[r.id] = true;
            held = r.down;
            return;
        }
    }
}

}  // namespace jd
