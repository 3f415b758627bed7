#pragma once
// The thread an outside client answers on. Work is posted with a delay on the engine's unscaled
// clock; at the input step of the first frame whose clock has reached a job's time, the main thread
// hands the job to the thread and waits until it has run. A job's callbacks post to the main-thread
// queue, so what they carry is seen in that same frame's drain: the frame depends on the clock only,
// never on how fast the thread was. Each release is an outside answer (OutsideAnswers): a recorded run
// notes it by the job's number, a replay releases the job in the frame its recording names. Without an
// engine (tools) a job runs at once. Where there are no threads (the browser), released jobs run on the
// main thread at that same step.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace jd {

class Engine;

class ClientThread {
public:
    explicit ClientThread(std::string name);
    ~ClientThread();
    ClientThread(const ClientThread&) = delete;
    ClientThread& operator=(const ClientThread&) = delete;

    // Any thread. A negative or non-finite delay counts as 0 (the next frame).
    void Post(double delaySeconds, std::function<void()> job);
    // Runs every waiting job now, whatever its time (tests, shutdown).
    void Settle();
    size_t waiting() const;
    // Drops waiting jobs unrun and numbers jobs from 0 again (a test or a run that ends).
    void Clear();
    const std::string& name() const { return name_; }
    // From inside a job: run `fn` on the main thread once the released jobs are done, in the same frame
    // (the trace is written on the main thread only). Elsewhere: run it now.
    void AfterJobsOnMain(std::function<void()> fn);

private:
    struct Job {
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };
    void Install();
    void ReleaseDue(double now, bool all);
    void Run();
    void RunJob(const std::function<void()>& fn);
    void RunReleased();  // without threads: the released jobs, on the caller's thread
    bool OnClientThread() const;

    std::string name_;
    mutable std::mutex m_;
    std::condition_variable work_, done_;
    std::vector<Job> waiting_;
    std::vector<uint64_t> owed_;  // a replay: jobs released in the recording, not posted yet here
    std::deque<std::function<void()>> released_;
    std::vector<std::function<void()>> afterJobs_;
    bool running_ = false;  // the thread is inside a job
    bool inJob_ = false;    // without threads: the main thread is inside a job
    bool stop_ = false;
    uint64_t seq_ = 0;
    std::atomic<bool> hasWaiting_{false};
    std::thread thread_;
    Engine* engine_ = nullptr;
    uint64_t engineSerial_ = 0;
};

}  // namespace jd
