#pragma once
// A player's run as a file: what the window fed the engine before each frame (pointer, mouse and key
// input, taps and the key actions on the UI) and each frame's time step, with the seed and the machine
// facts the run depended on. The window records it (--record); a headless run replays it (--replay) and
// so goes through the same frames with the same input. Main thread.
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/math.hpp"

namespace jd {

// Key actions that act on the UI (slider steps, restart, settings), applied inside the engine's input
// phase like a script's. The window fills one from its keys; a replay from the file.
struct KeyActions {
    int sliderSteps = 0;
    bool restart = false;
    bool settings = false;

    bool empty() const { return sliderSteps == 0 && !restart && !settings; }
    // Acts on the shown UI and clears itself.
    void Apply();
};

struct InputEvent {
    enum class Kind : uint8_t { Down, Move, Up, Cancel, Hover, Button, Key, Tap, Slider, Restart, Settings };
    Kind kind = Kind::Tap;
    int id = 0;  // pointer id, mouse button, key code or slider steps
    Vector2 pos{0.f};
    bool down = false;

    // Posts it to the engine's input (or to `actions` for the key actions).
    void Apply(KeyActions& actions) const;
};

struct RecordingHeader {
    uint64_t seed = 0;
    int scene = 0;
    std::optional<int> level;
    bool race = false;
    bool reachable = true;
    int memoryMb = 0;
};

struct RecordedFrame {
    double dt = 0;
    int width = 0, height = 0;  // the game's screen in pixels during the frame
    std::vector<InputEvent> inputs;  // posted before the frame, in order
};

class InputRecorder {
public:
    // False with the reason when the file cannot be written.
    bool Open(const std::string& path, const RecordingHeader& header, std::string& error);
    bool isOpen() const { return out_.is_open(); }
    void Add(const InputEvent& e);
    // Ends the frame about to run with this time step; flushed, so a crash keeps what led to it.
    void Frame(double dt, int width, int height);
    void Close();

private:
    std::ofstream out_;
    std::vector<InputEvent> pending_;
    long frame_ = 0;
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedFrame> frames;
    // False with "FILE:LINE: reason" for the first bad line; nothing is kept then.
    bool Load(const std::string& path, std::string& error);
};

}  // namespace jd
