#pragma once
// The contract of the windowed backend as the app sees it: whether one can open, and running the game in it.
#include "options.hpp"

namespace jd {
class Engine;
}

namespace jd::app {

// The windowed backend when this build has one and there is a display to open it on.
struct WindowBackend {
    static bool Available();
    static int Run(Engine& engine, const Options& o);
};

}  // namespace jd::app
