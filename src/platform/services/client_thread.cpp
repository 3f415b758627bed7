#include "platform/services/client_thread.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/outside_answers.hpp"
#include "platform/core/threads.hpp"
#include "platform/core/time.hpp"

namespace jd {

ClientThread::ClientThread(std::string name) : name_(std::move(name)) {}

ClientThread::~ClientThread() {
    {
        // Set under the lock, so Run cannot miss the wake-up between testing its condition and
        // going to sleep. Jobs not yet started are dropped; the join waits for one in progress.
        std::lock_guard lk(m_);
        stop_ = true;
        waiting_.clear();
    }
    work_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ClientThread::Install() {
    Engine* e = Engine::Current();
    // The serial is compared too, because a new engine can sit at the address of an old one.
    if (e == engine_ && (!e || e->serial() == engineSerial_)) return;
    // An engine that went away took its systems with it; a new one gets its own.
    engine_ = e;
    engineSerial_ = e ? e->serial() : 0;
    // The atomic flag spares frames without waiting jobs the mutex.
    if (e) e->AddSystem(Phase::Input, [this] {
        if (hasWaiting_.load(std::memory_order_acquire)) ReleaseDue(Time::unscaledTime, false);
    });
}

void ClientThread::Post(double delaySeconds, std::function<void()> job) {
    if (!std::isfinite(delaySeconds) || delaySeconds < 0) delaySeconds = 0;
    Install();
    {
        std::lock_guard lk(m_);
        if (kThreads && !thread_.joinable()) thread_ = std::thread([this] { Run(); });
        waiting_.push_back({Time::unscaledTime + delaySeconds, seq_++, std::move(job)});
        hasWaiting_.store(true, std::memory_order_release);
    }
    // A job that posts from the thread itself waits for the next release.
    if (!engine_ && !OnClientThread()) Settle();
}

void ClientThread::Settle() { ReleaseDue(0, true); }

size_t ClientThread::waiting() const {
    std::lock_guard lk(m_);
    return waiting_.size();
}

void ClientThread::Clear() {
    std::lock_guard lk(m_);
    waiting_.clear();
    owed_.clear();
    seq_ = 0;  // the next run numbers its jobs from the start, as its recording does
    hasWaiting_.store(false, std::memory_order_release);
}

// Due jobs go in time order, equal times in posting order; the caller waits until all have run, and
// jobs they post themselves wait for a later frame. Each release is one answer of the client: recorded
// by the job's number, and in a replay released in the frame its recording names instead.
void ClientThread::ReleaseDue(double now, bool all) {
    std::unique_lock lk(m_);
    std::stable_sort(waiting_.begin(), waiting_.end(),
                     [](const Job& a, const Job& b) { return a.due < b.due || (a.due == b.due && a.seq < b.seq); });
    if (!all && OutsideAnswers::mode() == OutsideAnswers::Mode::Replay) {
        while (auto answer = OutsideAnswers::Next(name_)) owed_.push_back(std::strtoull(answer->c_str(), nullptr, 10));
        for (auto seq = owed_.begin(); seq != owed_.end();) {
            auto job = std::find_if(waiting_.begin(), waiting_.end(), [&](const Job& j) { return j.seq == *seq; });
            if (job == waiting_.end()) {
                ++seq;  // not asked for yet in this replay
                continue;
            }
            released_.push_back(std::move(job->fn));
            waiting_.erase(job);
            seq = owed_.erase(seq);
        }
    } else {
        size_t n = 0;
        while (n < waiting_.size() && (all || waiting_[n].due <= now + 1e-9)) ++n;
        for (size_t i = 0; i < n; ++i) {
            if (!all) OutsideAnswers::Took(name_, std::to_string(waiting_[i].seq));
            released_.push_back(std::move(waiting_[i].fn));
        }
        waiting_.erase(waiting_.begin(), waiting_.begin() + long(n));
    }
    hasWaiting_.store(!waiting_.empty(), std::memory_order_release);
    if (released_.empty()) return;
    if (kThreads) {
        work_.notify_all();
        done_.wait(lk, [this] { return (released_.empty() && !running_) || stop_; });
    } else {
        // No thread to hand them to: they run here, as the thread would have run them while we waited.
        lk.unlock();
        RunReleased();
        lk.lock();
    }
    std::vector<std::function<void()>> after = std::move(afterJobs_);
    afterJobs_.clear();
    lk.unlock();
    for (auto& fn : after) fn();
}

bool ClientThread::OnClientThread() const {
    return kThreads ? std::this_thread::get_id() == thread_.get_id() : inJob_;
}

void ClientThread::AfterJobsOnMain(std::function<void()> fn) {
    if (!OnClientThread()) {
        fn();
        return;
    }
    std::lock_guard lk(m_);
    afterJobs_.push_back(std::move(fn));
}

void ClientThread::Run() {
    std::unique_lock lk(m_);
    for (;;) {
        work_.wait(lk, [this] { return stop_ || !released_.empty(); });
        if (stop_) return;
        std::function<void()> fn = std::move(released_.front());
        released_.pop_front();
        running_ = true;
        lk.unlock();
        RunJob(fn);
        lk.lock();
        running_ = false;
        if (released_.empty()) done_.notify_all();
    }
}

void ClientThread::RunJob(const std::function<void()>& fn) {
    try {
        if (fn) fn();
    } catch (const std::exception& e) {
        Log::Error(Str(name_, ": a client callback threw (", e.what(), "); the client goes on"));
    } catch (...) {
        Log::Error(name_ + ": a client callback threw; the client goes on");
    }
}

void ClientThread::RunReleased() {
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard lk(m_);
            if (released_.empty() || stop_) return;
            fn = std::move(released_.front());
            released_.pop_front();
        }
        const bool outer = std::exchange(inJob_, true);  // a job may settle the client itself
        RunJob(fn);
        inJob_ = outer;
    }
}

}  // namespace jd
