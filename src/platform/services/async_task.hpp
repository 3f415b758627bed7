#pragma once
// A request outside the game (an HTTP request, a file a setting names) on a thread of its own, answered
// on the main thread. In deterministic runs (headless, tests) the answer is taken in the first frame whose
// unscaled clock has passed the start plus answerSeconds, waiting there for the thread if it is slower;
// otherwise in the first frame after the work is done, and no frame waits. Without an engine it finishes
// at once. Every answer is an outside answer of `source` (OutsideAnswers): a recorded run writes it with
// its frame, and a replay never makes the request: it takes the recorded answer in the recorded frame.
// Where there are no threads (the browser), `work` runs on the calling thread at once and only `done`
// waits for its frame; a request that must not block there is started with Start.
#include <functional>
#include <string>

#include "platform/services/http_client.hpp"

namespace jd {

class AsyncTask {
public:
    // `work` runs on the task's thread; `done` on the main thread with what it returned.
    static void Run(std::string source, std::function<HttpResult()> work, std::function<void(const HttpResult&)> done,
                    double answerSeconds, bool deterministic);
    // A request that answers by itself later, on the main thread between frames (the browser's fetch):
    // `start` makes it and is handed `finish` to call with the answer; `done` then runs as for Run, and a
    // deterministic run takes it in the first frame past answerSeconds in which it has come. A replay
    // does not start it.
    using Finish = std::function<void(HttpResult)>;
    static void Start(std::string source, std::function<void(Finish)> start, std::function<void(const HttpResult&)> done,
                      double answerSeconds, bool deterministic);
    // Tasks not finished yet.
    static size_t pending();
    // Waits for every task's thread and drops their `done` unrun (the end of a run or a test).
    static void Drop();
};

}  // namespace jd
