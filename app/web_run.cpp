// The browser's start of the game. main() reads the page's arguments (its URL switches, web/pre.js) as
// on the desktop and returns; the page then calls jd_web_run. Its window hands the frames to the page and
// leaves by an exception that main's own handlers would turn into an unwinding of the stack the game
// lives on; jd_web_run has none (app/CMakeLists.txt).
#include <emscripten.h>

#include <string>
#include <utility>

#include "options.hpp"
#include "platform/backend/web/browser.hpp"

namespace jd::app {

namespace {
Options g_options;
std::string g_argv0;
bool g_kept = false;
}  // namespace

int KeepForBrowser(const Options& o, const char* argv0) {
    g_options = o;
    g_argv0 = argv0 ? argv0 : "";
    g_kept = true;
    return 0;
}

}  // namespace jd::app

extern "C" EMSCRIPTEN_KEEPALIVE int jd_web_run() {
    using namespace jd::app;
    if (!std::exchange(g_kept, false)) return 2;  // main refused the arguments, or the game ran already
    jd::web::InstallDevice(g_options.deviceMemoryMb.has_value(), g_options.online || g_options.offline);
    return RunGame(g_options, g_argv0.c_str());
}
