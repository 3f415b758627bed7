#pragma once
// Blocking work (an HTTP request, a file read) on a thread of its own, finished on the main thread. In
// deterministic runs (headless, tests) the result is taken in the first frame whose unscaled clock has
// passed the start plus answerSeconds, waiting there for the thread if it is slower; otherwise in the
// first frame after the work is done, and no frame waits. Without an engine it finishes at once.
// Where there are no threads (the browser), `work` runs on the calling thread at once and only `done`
// waits for its frame; work that must not block there (a request) uses Start.
#include <functional>
#include <memory>

namespace jd {

class AsyncTask {
public:
    // `work` runs on the task's thread; `done` on the main thread afterwards. Both may capture shared
    // state: `done` sees everything `work` wrote.
    static void Run(std::function<void()> work, std::function<void()> done, double answerSeconds, bool deterministic);
    // Work that ends by itself later, on the main thread between frames (the browser's fetch): `start`
    // begins it and is handed `finish` to call once it is done; `done` then runs as for Run. A
    // deterministic run takes it in the first frame past answerSeconds in which it has finished.
    using Finish = std::function<void()>;
    static void Start(std::function<void(Finish)> start, std::function<void()> done, double answerSeconds,
                      bool deterministic);
    // Tasks not finished yet.
    static size_t pending();
    // Waits for every task's thread and drops their `done` unrun (the end of a run or a test).
    static void Drop();
};

}  // namespace jd
