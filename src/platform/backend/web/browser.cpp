#include "platform/backend/web/browser.hpp"

#include <emscripten.h>
#include <sys/file.h>

#include <cerrno>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/device/open_url.hpp"
#include "platform/device/reachability.hpp"
#include "platform/device/system_info.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/rect_transform.hpp"

// The page's side of these (web/library_jellydash.js).
extern "C" {
int jd_web_device_memory_mb();
int jd_web_online();
void jd_web_watch_online();
int jd_web_open(const char* address);
int jd_web_store_writer();
void jd_web_vibrate(double ms);
}

// flock on the page's file system guards nothing by itself: every tab has its own copy of the files. The
// browser build links with --wrap=flock (web/web.cmake), so an exclusive lock is this tab's claim on the
// store that the page settled with the other tabs before the game started: one tab writes, a second one
// is refused as a second desktop instance is, and reads the stored progress.
extern "C" int __wrap_flock(int fd, int operation) {
    if ((operation & LOCK_EX) && !jd_web_store_writer()) {
        errno = EWOULDBLOCK;
        return -1;
    }
    return 0;
}

namespace {
bool (*g_frame)(void*) = nullptr;
void* g_context = nullptr;
}  // namespace

// One frame of the game, called by the page (web/pre.js): the frame rate the game wants next, 0 once the
// run is over.
extern "C" EMSCRIPTEN_KEEPALIVE int jd_web_frame() {
    if (!g_frame) return 0;
    if (!g_frame(g_context)) {
        g_frame = nullptr;
        jd::Log::Info("window: the game has ended");
        return 0;
    }
    return jd::Application::targetFrameRate > 0 ? jd::Application::targetFrameRate : 60;
}

// Called by the page when navigator.onLine changes.
extern "C" EMSCRIPTEN_KEEPALIVE void jd_web_set_online(int online) { jd::Reachability::Force(online != 0); }

// Where a UI object is on the game's screen, for the page's developer tools and its tests, which touch
// buttons where a finger would (Module.jdUiRect in web/pre.js): x, y (from the bottom left), width and
// height in the game screen's pixels, then that screen's width and height. False when no active object
// of that path has a rect.
extern "C" EMSCRIPTEN_KEEPALIVE int jd_web_ui_rect(const char* path, float* out) {
    jd::GameObject* go = path ? jd::GameObject::Find(path) : nullptr;
    jd::RectTransform* rt = go && go->activeInHierarchy() ? go->GetComponent<jd::RectTransform>() : nullptr;
    if (!rt) return 0;
    const jd::Rect r = rt->GetWorldRect();
    const float v[6] = {r.x, r.y, r.width, r.height, float(jd::Screen::width), float(jd::Screen::height)};
    for (int i = 0; i < 6; ++i) out[i] = v[i];
    return 1;
}

namespace jd::web {

void RunFrames(bool (*frame)(void*), void* context) {
    g_frame = frame;
    g_context = context;
    EM_ASM({ Module.jdStartFrames(); });
    // What emscripten_set_main_loop does to simulate its endless loop: leave by a JavaScript exception,
    // which passes the callers' frames without running anything in them (the page's caller catches it).
    emscripten_throw_string("unwind");
    __builtin_unreachable();
}

void Vibrate(int64_t ms) { jd_web_vibrate(double(ms)); }

void InstallDevice(bool forcedMemory, bool forcedNetwork) {
    if (!forcedMemory)
        if (int mb = jd_web_device_memory_mb(); mb > 0) SystemInfo::OverrideMemoryMB(mb);
    if (!forcedNetwork) {
        Reachability::Force(jd_web_online() != 0);
        jd_web_watch_online();
    }
    OpenURL::SetLauncher([](const std::string& address) { return jd_web_open(address.c_str()) != 0; });
}

}  // namespace jd::web
