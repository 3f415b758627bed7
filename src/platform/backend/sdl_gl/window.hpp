#pragma once
// The windowed backend: an SDL2 window with OpenGL 3.3, the game between 9:21 and 3:4 inside it, the mouse as
// the finger, keys mirroring the touch controls, sound through SDL, toasts and the haptic flash, F1's
// developer overlay, screenshots. The game itself runs unchanged inside Engine::Frame.
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/input_log.hpp"

namespace jd {
class Engine;
}

namespace jd::sdl_gl {

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Jelly Dash";
    struct Shot {
        double at;  // game-clock seconds (Time::time); after an event: seconds after it
        std::string file;
        std::string after = {};  // a trace event type ("treasure", "finish"): the shot follows its first one
    };
    std::vector<Shot> screenshots;
    std::optional<double> quitAfter;  // game-clock seconds
    std::string dataDir;              // F12 screenshots go here
    std::string fontsDir = "/usr/share/fonts/truetype/dejavu";
    // --record: every input and time step of the run go to this open recorder.
    InputRecorder* recorder = nullptr;
};

// The recording options every windowed program takes: `--quit-after SECONDS` and
// `--screenshot-at SECONDS:FILE.png` (repeatable). The time may also be EVENT+SECONDS (or EVENT): that
// long after the first trace event of that type, so a shot of the treasure offer or the finish does not
// depend on when a level's layout brings it; once every such shot is written the run ends. True when
// argv[i] is one of them; i then points at its value. A bad or missing value leaves a message in `error`.
bool TakeRecordingOption(int& i, int argc, char** argv, WindowOptions& w, std::string& error);

// A display can be opened: DISPLAY or WAYLAND_DISPLAY is set and SDL's video starts.
bool DisplayAvailable();

// Runs frames until the window closes, Application::quitRequested, or quitAfter. Returns the exit code
// (0; 1 when the window or GL could not be made).
int RunWindow(Engine& engine, const WindowOptions& options);

}  // namespace jd::sdl_gl
