#include "platform/services/async_task.hpp"

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/threads.hpp"
#include "platform/core/time.hpp"

namespace jd {

namespace {
struct Task {
    std::thread worker;
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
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
        const bool finished = t.finished->load(std::memory_order_acquire);
        // A thread is waited for when it is due; work started elsewhere (Start) cannot be.
        bool take = t.deterministic ? Time::unscaledTime + 1e-9 >= t.due && (finished || t.worker.joinable())
                                    : finished;
        if (!take) {
            ++i;
            continue;
        }
        std::unique_ptr<Task> owned = std::move(g.list[i]);
        g.list.erase(g.list.begin() + long(i));
        if (owned->worker.joinable()) owned->worker.join();
        if (owned->done) owned->done();
    }
}

std::unique_ptr<Task> NewTask(std::function<void()> done, double answerSeconds, bool deterministic) {
    auto t = std::make_unique<Task>();
    t->done = std::move(done);
    t->due = Time::unscaledTime + answerSeconds;
    t->deterministic = deterministic;
    return t;
}

// The task waits for its frame, or (without an engine) finishes now.
void Queue(std::unique_ptr<Task> t) {
    Engine* e = Engine::Current();
    if (!e) {
        if (t->worker.joinable()) t->worker.join();
        if (t->done) t->done();
        return;
    }
    if (e->serial() != g.engineSerial) {
        g.engineSerial = e->serial();
        e->AddSystem(Phase::Input, [] { Poll(); });
    }
    g.list.push_back(std::move(t));
}
}  // namespace

void AsyncTask::Run(std::function<void()> work, std::function<void()> done, double answerSeconds, bool deterministic) {
    auto t = NewTask(std::move(done), answerSeconds, deterministic);
    if (kThreads) {
        t->worker = std::thread([finished = t->finished, work = std::move(work)] {
            if (work) work();
            finished->store(true, std::memory_order_release);
        });
    } else {
        if (work) work();
        t->finished->store(true, std::memory_order_release);
    }
    Queue(std::move(t));
}

void AsyncTask::Start(std::function<void(Finish)> start, std::function<void()> done, double answerSeconds,
                      bool deterministic) {
    auto t = NewTask(std::move(done), answerSeconds, deterministic);
    std::shared_ptr<std::atomic<bool>> finished = t->finished;
    Engine* e = Engine::Current();
    if (!e) {
        // Nothing to wait in: `done` runs when the work says it has finished.
        std::shared_ptr<Task> owned(std::move(t));
        if (start) start([owned] { if (owned->done) owned->done(); });
        return;
    }
    Queue(std::move(t));
    if (start) start([finished] { finished->store(true, std::memory_order_release); });
}

size_t AsyncTask::pending() { return g.list.size(); }

void AsyncTask::Drop() { g.list.clear(); }

}  // namespace jd
