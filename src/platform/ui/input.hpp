#pragma once
// Input state for one frame. The backend (window or headless script) posts raw pointer and key events at
// any time; Input::Update() applies them at the frame's input phase, after moving last frame's edges on.
// Game code reads the result: touches, the mouse mirror of the first finger, keys, screen size.
//
// Positions are screen pixels with the origin at the bottom-left corner.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/math.hpp"

namespace jd {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.f};
    Vector2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
};

// Keys the window backend mirrors onto the touch controls, and a few for the developer.
enum class KeyCode : uint8_t {
    None,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    D,
    S,
    W,
    R,
    P,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    Count
};
// "space", "return"/"enter", "escape", "left", "a", "1", "f1", ... (case-insensitive); None if unknown.
KeyCode KeyFromName(std::string_view name);
std::string_view KeyName(KeyCode k);

// One pointer event in the order it happened this frame; the event system replays these so that a press,
// a drag and a release posted between two frames are all seen, not only the final state.
struct PointerEvent {
    enum Kind : uint8_t { Down, Move, Up, Cancel };
    Kind kind = Down;
    int pointerId = 0;
    Vector2 position{0.f};
};

struct Input {
    // Off: only the first finger down is tracked; others are ignored until it lifts.
    static inline bool multiTouchEnabled = true;
    // The first finger also drives the mouse position and mouse button 0 (as on a phone).
    static inline bool simulateMouseWithTouches = true;

    // ---- reading (game code) ----
    static int touchCount() { return int(touches_.size()); }
    static const Touch& GetTouch(int index);  // out of range: a default touch, logged once
    static const std::vector<Touch>& touches() { return touches_; }
    static Vector2 mousePosition() { return mousePosition_; }
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool GetKey(std::string_view name) { return GetKey(KeyFromName(name)); }
    static bool GetKeyDown(std::string_view name) { return GetKeyDown(KeyFromName(name)); }
    static bool GetKeyUp(std::string_view name) { return GetKeyUp(KeyFromName(name)); }
    static bool anyKeyDown();
    // Pointer events applied this frame, in order (the event system's feed).
    static const std::vector<PointerEvent>& pointerEvents() { return events_; }
    // Increases by one each time a new frame's input is started.
    static uint64_t frame() { return frame_; }

    // ---- writing (backend, scripts, tests) ----
    // Queued; they take effect at the next Update().
    static void PostPointerDown(int pointerId, Vector2 pos);
    static void PostPointerMove(int pointerId, Vector2 pos);
    static void PostPointerUp(int pointerId, Vector2 pos);
    static void PostPointerCancel(int pointerId);
    // Real mouse without a finger (hover, buttons 1 and 2).
    static void PostMousePosition(Vector2 pos);
    static void PostMouseButton(int button, bool down);
    static void PostKey(KeyCode k, bool down);

    // Called by the input phase (backend after sampling, and the event system before it processes).
    // The first call of an engine frame moves edges on (Began -> Stationary, Ended touches removed,
    // Down/Up flags cleared); every call then applies what was posted since.
    static void Update();
    // Back to a fresh state (tests, backend start).
    static void Reset();

private:
    struct Raw {
        enum Kind : uint8_t { PointerDown, PointerMove, PointerUp, PointerCancel, MouseMove, MouseButton, Key };
        Kind kind;
        int id;  // pointer id, mouse button or key
        Vector2 pos;
        bool down;
    };
    static void Post(const Raw& r);
    static void AdvanceFrame();
    static void Apply(const Raw& r);
    static Touch* FindTouch(int id);
    static bool Ignored(int id);

    static inline std::vector<Touch> touches_;
    static inline std::vector<Raw> queue_;
    static inline std::vector<PointerEvent> events_;
    static inline std::vector<int> ignored_;  // fingers refused while multi-touch is off
    static inline Vector2 mousePosition_{0.f};
    static inline uint8_t mouseHeld_ = 0, mouseDown_ = 0, mouseUp_ = 0;
    static inline int mouseFinger_ = -1;  // finger mirrored on button 0
    static inline bool keyHeld_[int(KeyCode::Count)] = {};
    static inline bool keyDown_[int(KeyCode::Count)] = {};
    static inline bool keyUp_[int(KeyCode::Count)] = {};
    static inline int64_t engineFrame_ = -1;
    static inline uint64_t frame_ = 0;
};

// Screen::sleepTimeout values: keep the display on, or leave it to the system's setting.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

struct Screen {
    // A portrait phone by default; the window backend writes its drawable size here.
    static inline int width = 1080;
    static inline int height = 1920;
    static inline float dpi = 420.f;
    static Vector2 size() { return {float(width), float(height)}; }
    // Whether the display may dim and sleep while the game runs; a window backend applies it.
    static inline int sleepTimeout = SleepTimeout::SystemSetting;
};

}  // namespace jd
