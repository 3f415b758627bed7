#pragma once
// A player's run as a file: what it started from (the seed, the machine facts, the settings of the
// outside clients, the script, the content by hash and the stored preferences), what the window fed the
// engine before each frame (pointer, mouse and key input, taps and the key actions on the UI), each
// frame's time step, and every outside answer in the frame the game took it. The window records it
// (--record); a headless run replays it (--replay) and so goes through the same frames with the same
// input and answers, on any machine. Main thread.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/file_text.hpp"
#include "platform/core/outside_answers.hpp"
#include "platform/math/math.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace jd {

// Key actions that act on the UI (slider steps, restart, settings), applied inside the engine's input
// phase like a script's. The window fills one from its keys; a replay from the file.
struct KeyActions {
    // One frame's slider steps (20 cross the whole slider): more only repeats the end.
    static constexpr int kMaxSteps = 1000;
    int sliderSteps = 0;
    bool restart = false;
    bool settings = false;

    void AddSteps(int steps);
    bool empty() const { return sliderSteps == 0 && !restart && !settings; }
    // Acts on the shown UI and clears itself.
    void Apply();
};

struct InputEvent {
    // Focus: the app leaves the foreground (down false) or returns to it, as the window loses or regains it.
    enum class Kind : uint8_t { Down, Move, Up, Cancel, Hover, Button, Key, Tap, Slider, Restart, Settings, Focus };
    Kind kind = Kind::Tap;
    int id = 0;  // pointer id, mouse button, key code or slider steps
    Vector2 pos{0.f};
    bool down = false;  // a button or key pressed; the app in the foreground

    // Posts it to the engine's input (or to `actions` for the key actions).
    void Apply(KeyActions& actions) const;
};

// What a recorded run started from.
struct RecordingHeader {
    uint64_t seed = 0;
    int scene = 0;
    std::optional<int> level;
    bool race = false;
    bool reachable = true;
    int memoryMb = 0;
    bool autoplay = false;
    int maxJsonDepth = 0, maxTemplateDepth = 0;  // content limits in force
    uint64_t maxObjects = 0;
    std::optional<double> adsFill, adsLatency;  // the command line's, over the services file
    std::string consent;                        // the command line's region ("": the services file's)
    std::string remote;                         // the remote settings' source in use
    std::string probe;                          // the ad-blocker probe's address in use
    std::string scriptName, script;             // --script, by its name and its text
    std::vector<FileHash> content;              // the content folder's files
    std::vector<PlayerPrefs::Entry> prefs;      // the stored preferences at the start
};

struct RecordedFrame {
    double dt = 0;
    int width = 0, height = 0;  // the game's screen in pixels during the frame
    std::vector<InputEvent> inputs;  // posted before the frame, in order
};

class InputRecorder {
public:
    ~InputRecorder() { Close(); }
    // Writes the header. False with the reason when the file cannot be written.
    bool Open(const std::string& path, const RecordingHeader& header, std::string& error);
    bool isOpen() const { return out_ != nullptr; }
    void Add(const InputEvent& e);
    // Ends the frame about to run with this time step; flushed, so a crash keeps what led to it.
    void Frame(double dt, int width, int height);
    // An outside answer taken in the frame that runs now (flushed).
    void Answer(const OutsideAnswer& a);
    // Writes the end line. False when any write failed: the file then stops where the failure came.
    bool Close();
    // "'FILE': reason" of the first failed write, and the frame the recording stops before.
    const std::string& failure() const { return failure_; }
    long frames() const { return frame_; }

private:
    bool Write(const std::string& text);
    FILE* out_ = nullptr;
    std::string path_, failure_;
    std::vector<InputEvent> pending_;
    long frame_ = 0;
};

struct Recording {
    // A recording is written by the game: a file beyond this (hours of play) is the wrong file.
    static constexpr size_t kMaxBytes = 256u << 20;

    RecordingHeader header;
    std::vector<RecordedFrame> frames;
    std::vector<OutsideAnswer> answers;  // in the order they were taken
    // Empty when the file ends with its end line; else says what is replayed of a cut one.
    std::string cut;

    // False with "FILE:LINE: reason" for the first bad line (or "FILE: reason"); nothing is kept then.
    bool Load(const std::string& path, std::string& error);
    // Why the recording cannot be replayed over the content `files` ("" when it can).
    std::string ContentDiffers(const std::vector<FileHash>& files) const;
};

}  // namespace jd
