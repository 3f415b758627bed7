#pragma once
// Whether this build may start threads. The browser build runs on the page's one thread (shared memory for
// web workers needs a cross-origin-isolated page, which a phone opening the game over plain http on its
// network is not): what a thread does on the desktop runs on the main thread there, at the frame step
// where the desktop takes the thread's result.
namespace jd {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

}  // namespace jd
