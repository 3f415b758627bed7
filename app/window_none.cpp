// Built when the window backend is not: the game then always runs headless.
#include "window_backend.hpp"

namespace jd::app {
bool WindowBackend::Available() { return false; }
int WindowBackend::Run(Engine&, const Options&) { return 1; }
}  // namespace jd::app
