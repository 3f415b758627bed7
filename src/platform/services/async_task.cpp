#include "platform/services/async_task.hpp"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/outside_answers.hpp"
#include "platform/core/threads.hpp"
#include "platform/core/time.hpp"

namespace jd {

namespace {
struct Task {
    std::string source;
    std::thread worker;  // none in a replay, nor for a request started elsewhere (Start)
    // Written by the worker, or by a started request's finish, before `finished`; shared with that finish,
    // which may come after the task was dropped.
    struct Result {
        std::atomic<bool> finished{false};
        HttpResult answer;
    };
    std::shared_ptr<Result> result = std::make_shared<Result>();
    bool started = false;  // by Start: there is no thread to wait for
    std::function<void(const HttpResult&)> done;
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

// The answer if it is to be taken in this frame.
bool Take(Task& t) {
    if (OutsideAnswers::mode() == OutsideAnswers::Mode::Replay) {
        std::optional<std::string> recorded = OutsideAnswers::Next(t.source);
        if (!recorded) return false;
        HttpResult& a = t.result->answer;
        if (!ReadHttpResult(*recorded, a)) { a = {}; a.error = "the recording's answer cannot be read"; }
        return true;
    }
    const bool finished = t.result->finished.load(std::memory_order_acquire);
    // A thread is waited for once the answer is due; a started request cannot be, so it is taken when it
    // has come.
    if (!(t.deterministic ? Time::unscaledTime + 1e-9 >= t.due && (finished || !t.started) : finished)) return false;
    if (t.worker.joinable()) t.worker.join();
    OutsideAnswers::Took(t.source, WriteHttpResult(t.result->answer));
    return true;
}

// Tasks finish in the order they were started when several are due in one frame.
void Poll() {
    for (size_t i = 0; i < g.list.size();) {
        if (!Take(*g.list[i])) {
            ++i;
            continue;
        }
        std::unique_ptr<Task> owned = std::move(g.list[i]);
        g.list.erase(g.list.begin() + long(i));
        if (owned->done) owned->done(owned->result->answer);
    }
}

std::unique_ptr<Task> NewTask(std::string source, std::function<void(const HttpResult&)> done, double answerSeconds,
                              bool deterministic) {
    auto t = std::make_unique<Task>();
    t->source = std::move(source);
    t->done = std::move(done);
    t->due = Time::unscaledTime + answerSeconds;
    t->deterministic = deterministic;
    return t;
}

// The task waits for its frame, or (without an engine) finishes now.
void Queue(std::unique_ptr<Task> t, Engine* e) {
    if (!e) {
        if (t->worker.joinable()) t->worker.join();
        if (t->done) t->done(t->result->answer);
        return;
    }
    if (e->serial() != g.engineSerial) {
        g.engineSerial = e->serial();
        e->AddSystem(Phase::Input, [] { Poll(); });
    }
    g.list.push_back(std::move(t));
}
}  // namespace

void AsyncTask::Run(std::string source, std::function<HttpResult()> work, std::function<void(const HttpResult&)> done,
                    double answerSeconds, bool deterministic) {
    auto t = NewTask(std::move(source), std::move(done), answerSeconds, deterministic);
    Engine* e = Engine::Current();
    if (!e || OutsideAnswers::mode() != OutsideAnswers::Mode::Replay) {
        auto run = [result = t->result, work = std::move(work)] {
            if (work) result->answer = work();
            result->finished.store(true, std::memory_order_release);
        };
        if (kThreads)
            t->worker = std::thread(std::move(run));
        else
            run();
    }
    Queue(std::move(t), e);
}

void AsyncTask::Start(std::string source, std::function<void(Finish)> start, std::function<void(const HttpResult&)> done,
                      double answerSeconds, bool deterministic) {
    auto t = NewTask(std::move(source), std::move(done), answerSeconds, deterministic);
    t->started = true;
    Engine* e = Engine::Current();
    if (!e) {
        // Nothing to wait in: `done` runs when the answer comes.
        std::shared_ptr<Task> owned(std::move(t));
        if (start) start([owned](HttpResult r) { if (owned->done) owned->done(r); });
        return;
    }
    const bool replay = OutsideAnswers::mode() == OutsideAnswers::Mode::Replay;
    std::shared_ptr<Task::Result> result = t->result;
    Queue(std::move(t), e);
    if (!replay && start)
        start([result](HttpResult r) {
            result->answer = std::move(r);
            result->finished.store(true, std::memory_order_release);
        });
}

size_t AsyncTask::pending() { return g.list.size(); }

void AsyncTask::Drop() { g.list.clear(); }

}  // namespace jd
