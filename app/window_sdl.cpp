// The windowed backend, built when the SDL2/OpenGL backend is (link jd_sdl_gl; leave window_none.cpp out).
#include <filesystem>

#include "platform/backend/sdl_gl/window.hpp"
#include "platform/content/content.hpp"
#include "window_backend.hpp"

namespace jd::app {

bool WindowBackend::Available() { return sdl_gl::DisplayAvailable(); }

int WindowBackend::Run(Engine& engine, const Options& o) {
    sdl_gl::WindowOptions w;
    for (const auto& s : o.screenshots) w.screenshots.push_back({s.at, s.file, s.after});
    w.quitAfter = o.quitAfter;
    w.recorder = o.recorder;
    w.width = o.windowWidth;
    w.height = o.windowHeight;
    w.dataDir = ResolveDataDir(o.data);
    return sdl_gl::RunWindow(engine, w);
}

}  // namespace jd::app
