#include "platform/services/async_task.hpp"

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/outside_answers.hpp"
#include "platform/core/time.hpp"

namespace jd {

namespace {
struct Task {
    std::string source;
    std::thread worker;  // none in a replay
    std::atomic<bool> finished{false};
    HttpResult answer;   // written by the worker before `finished`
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
        if (!ReadHttpResult(*recorded, t.answer)) { t.answer = {}; t.answer.error = "the recording's answer cannot be read"; }
        return true;
    }
    if (!(t.deterministic ? Time::unscaledTime + 1e-9 >= t.due : t.finished.load(std::memory_order_acquire))) return false;
    if (t.worker.joinable()) t.worker.join();
    OutsideAnswers::Took(t.source, WriteHttpResult(t.answer));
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
        if (owned->done) owned->done(owned->answer);
    }
}
}  // namespace

void AsyncTask::Run(std::string source, std::function<HttpResult()> work, std::function<void(const HttpResult&)> done,
                    double answerSeconds, bool deterministic) {
    auto t = std::make_unique<Task>();
    t->source = std::move(source);
    t->done = std::move(done);
    t->due = Time::unscaledTime + answerSeconds;
    t->deterministic = deterministic;
    Engine* e = Engine::Current();
    if (!e || OutsideAnswers::mode() != OutsideAnswers::Mode::Replay) {
        Task* raw = t.get();
        t->worker = std::thread([raw, work = std::move(work)] {
            if (work) raw->answer = work();
            raw->finished.store(true, std::memory_order_release);
        });
    }
    if (!e) {
        if (t->worker.joinable()) t->worker.join();
        if (t->done) t->done(t->answer);
        return;
    }
    if (e->serial() != g.engineSerial) {
        g.engineSerial = e->serial();
        e->AddSystem(Phase::Input, [] { Poll(); });
    }
    g.list.push_back(std::move(t));
}

size_t AsyncTask::pending() { return g.list.size(); }

void AsyncTask::Drop() { g.list.clear(); }

}  // namespace jd
