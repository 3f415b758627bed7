/*
 * Checks that closures queued with ThreadDispatcher::Enqueue, from the test's own thread or from
 * others, run when the world steps a frame. DispatcherWorld sets the dispatcher up before anything
 * is posted. Actions write to locals captured by reference, so a test must drain them before it
 * returns. Error checks compare MetricsClient's count before and after, because only the
 * difference belongs to the test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "game/monetization/services/safe_callback.hpp"
#include "game/monetization/services/thread_dispatcher.hpp"
#include "fixtures/game_world.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/metrics.hpp"

using namespace jd;

namespace {
struct DispatcherWorld : test::GameWorld {
    DispatcherWorld() {
        ThreadDispatcher::Initialize();
        Frames(1);
    }
};
}  // namespace

TEST(ThreadDispatcherTest, ActionsFromABackgroundThreadRunInTheNextDrainInPostingOrder) {
    DispatcherWorld w;
    std::vector<int> ran;
    std::thread t([&] {
        for (int i = 0; i < 10; ++i) ThreadDispatcher::Enqueue([&ran, i] { ran.push_back(i); });
    });
    t.join();
    // The poster has finished but no frame has passed, so an empty list shows that Enqueue only
    // queues. Joining first also means this read cannot race with the thread.
    EXPECT_TRUE(ran.empty());
    w.Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(ThreadDispatcherTest, AThrowingActionDoesNotStopTheOnesBehindItAndIsReportedOnce) {
    DispatcherWorld w;
    int after = 0;
    int before = MetricsClient::errorCount();
    ThreadDispatcher::Enqueue([] { throw std::runtime_error("network gone"); });
    ThreadDispatcher::Enqueue([&] { ++after; });
    w.Frames(1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(MetricsClient::errorCount(), before + 1);
    auto reports = w.TraceOf("metrics");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("\"id\":\"Dispatcher\""), std::string::npos);
    EXPECT_FALSE(w.Logged("Dispatcher : Message"));  // logs off: nothing in the native log
}

TEST(ThreadDispatcherTest, AnActionPostedFromTheMainThreadDuringTheDrainRunsInTheSameDrain) {
    DispatcherWorld w;
    std::vector<int> ran;
    ThreadDispatcher::Enqueue([&] {
        ran.push_back(1);
        // Queued while the outer action is still running, so one frame giving {1, 2} shows that
        // the drain also picks up late arrivals.
        ThreadDispatcher::Enqueue([&] { ran.push_back(2); });
    });
    w.Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(ThreadDispatcherTest, InitializeTwiceMakesOneDispatcher) {
    DispatcherWorld w;
    ThreadDispatcher::Initialize();
    w.Frames(1);
    int n = 0;
    for (auto& o : w.engine.objects()) n += o->GetComponent<ThreadDispatcher>() != nullptr;
    EXPECT_EQ(n, 1);
}

TEST(ThreadDispatcherTest, EightThreadsPostingAHundredThousandEachLoseNone) {
    DispatcherWorld w;
    constexpr int kThreads = 8, kEach = 100000;
    // A plain integer is enough because the increments run inside the drain, on the thread that
    // steps the frames; only finished is shared between threads.
    long long sum = 0;
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&finished, &sum] {
            for (int i = 0; i < kEach; ++i) ThreadDispatcher::Enqueue([&sum] { ++sum; });
            ++finished;
        });
    while (finished < kThreads) w.Frames(1);  // drain while they post
    for (auto& t : threads) t.join();
    // The last posts can land after the loop's final drain, so one more frame empties the queue
    // before the sum is compared with 8 * 100000 = 800000.
    w.Frames(1);
    EXPECT_EQ(sum, (long long)kThreads * kEach);
}

TEST(SafeCallbackTest, RunsTheActionAndReportsAnException) {
    test::GameWorld w;
    int ran = 0;
    SafeCallback::Execute([&] { ++ran; });
    SafeCallback::Execute(nullptr);
    // Read after the null action, so the expected +1 comes from the throwing one alone.
    int before = MetricsClient::errorCount();
    SafeCallback::Execute([] { throw std::runtime_error("x"); });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(MetricsClient::errorCount(), before + 1);
}

TEST(ThreadDispatcherTest, WithLogsOnAnExceptionGoesToTheNativeLogAsTwoErrorLines) {
    DispatcherWorld w;
    PlayerPrefs::SetInt("UseLogs", 1);
    int before = MetricsClient::errorCount();
    ThreadDispatcher::Enqueue([] { throw std::runtime_error("bad callback"); });
    w.Frames(1);
    EXPECT_EQ(MetricsClient::errorCount(), before);
    EXPECT_TRUE(w.Logged("error: [native] Dispatcher : Message = bad callback"));
    EXPECT_TRUE(w.Logged("error: [native] bad callback"));
}
