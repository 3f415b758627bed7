#pragma once
// The browser build's own pieces of the window backend: the page's frame loop and its facts about the
// device (memory, network, opening an address). The rest of the browser side (the loading screen, the
// store in IndexedDB, the developer's URL switches, fetch) is the page's script: web/pre.js and
// web/library_jellydash.js.
#include <cstdint>

namespace jd::web {

// Gives the page back to the browser, which from then on calls `frame(context)` at its animation frames
// (at most Application::targetFrameRate a second; while the page is hidden, once more and then not until
// it is shown again) until it returns false. Does not return: the caller's stack stays as it is, so
// `context` may live on it, and so must everything the frames use (the caller and its callers are
// compiled without exception cleanups, which would run as the browser's unwinding passes them).
[[noreturn]] void RunFrames(bool (*frame)(void* context), void* context);

// A pulse of the phone's vibrator (navigator.vibrate), 0 to stop one; nothing where there is none.
void Vibrate(int64_t ms);

// What the device layer asks the machine for, answered by the page: memory (navigator.deviceMemory),
// reachability (navigator.onLine, kept up to date unless `forcedNetwork`), and opening an address (a new
// tab). Once, before the game starts.
void InstallDevice(bool forcedMemory, bool forcedNetwork);

}  // namespace jd::web
