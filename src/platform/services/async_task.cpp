/*
 * Runs work on a thread per task and calls its done from a poll in the engine's Input phase. Run
 * adds the task to a list, and Poll takes it out when its due time has come or its finished flag
 * is set, joining the thread before done.
 */
#include "platform/services/async_task.hpp"

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/time.hpp"

namespace jd {

namespace {
struct Task {
    std::thread worker;
    std::atomic<bool> finished{false};
    std::function<void()> done;
    double due = 0;
    bool deterministic = true;
    ~Task() {
        if (worker.joinable()) worker.join();
    }
};

struct Tasks {
    std::vector<std::unique_ptr<Task>> list;  // main thread only
    uint64_t engineSerial = 0;
};
Tasks g;

// Tasks finish in the order they were started when several are due in one frame.
void Poll() {
    for (size_t i = 0; i < g.list.size();) {
        Task& t = *g.list[i];
        // A deterministic task ignores the finished flag, so the frame depends on the clock alone.
        bool take = t.deterministic ? Time::unscaledTime + 1e-9 >= t.due : t.finished.load(std::memory_order_acquire);
        if (!take) {
            ++i;
            continue;
        }
        std::unique_ptr<Task> owned = std::move(g.list[i]);
        // Removed before done runs, because done may call Run or Drop and change the list. A
        // deterministic task it adds with 0 seconds is already due and finishes in this same pass.
        g.list.erase(g.list.begin() + long(i));
        if (owned->worker.joinable()) owned->worker.join();
        if (owned->done) owned->done();
    }
}
}  // namespace

void AsyncTask::Run(std::function<void()> work, std::function<void()> done, double answerSeconds, bool deterministic) {
    auto t = std::make_unique<Task>();
    t->done = std::move(done);
    t->due = Time::unscaledTime + answerSeconds;
    t->deterministic = deterministic;
    // Stays valid when the unique_ptr moves into the list, and ~Task joins before the memory goes.
    Task* raw = t.get();
    t->worker = std::thread([raw, work = std::move(work)] {
        if (work) work();
        raw->finished.store(true, std::memory_order_release);
    });
    Engine* e = Engine::Current();
    if (!e) {
        t->worker.join();
        if (t->done) t->done();
        return;
    }
    // Registers Poll once per engine.
    if (e->serial() != g.engineSerial) {
        g.engineSerial = e->serial();
        e->AddSystem(Phase::Input, [] { Poll(); });
    }
    g.list.push_back(std::move(t));
}

size_t AsyncTask::pending() { return g.list.size(); }

void AsyncTask::Drop() { g.list.clear(); }

}  // namespace jd
