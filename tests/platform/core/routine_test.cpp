/*
 * Runs coroutine routines and timed calls on components inside a simulated world and checks at
 * which point each one resumes. A routine writes to the log of the component that owns it, so the
 * order of the entries shows which wait ended first. The tests move time themselves through the
 * world's Frames and Seconds, then read the log. The time scale is global state, so the test that
 * stops it also sets it back before going on.
 */
#include <gtest/gtest.h>

#include "fixtures/test_world.hpp"

using namespace jd;

namespace {
struct Host : Component {
    std::vector<std::string> log;
    Routine Wait(float s) {
        log.push_back("begin");
        co_await Seconds{s};
        log.push_back("end");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) co_await NextFrame{};
        log.push_back("frames");
    }
    Routine Outer() {
        log.push_back("outer");
        // Awaiting another routine suspends this one until the inner one has finished, so "outer
        // done" can only follow the inner "end".
        co_await Wait(0.1f);
        log.push_back("outer done");
    }
    void Tick() { log.push_back("tick"); }
};

struct Routines : ::testing::Test {
    test::TestWorld w;
    Host* host = w.Make("host")->AddComponent<Host>();
};
}  // namespace

TEST_F(Routines, RunsAtOnceUpToTheFirstWaitAndZeroSecondsWaitsForTheNextResumption) {
    host->StartRoutine(host->Wait(0.f));
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
    w.Frames(1);
    EXPECT_EQ(host->log.back(), "end");
}

TEST_F(Routines, ScaledSecondsStandStillAtTimeScaleZeroButRealSecondsDoNot) {
    host->StartRoutine(host->Wait(0.5f));
    Time::timeScale = 0.f;
    w.Seconds(2);
    // Two seconds are four times the wait, yet the log holds just "begin": the wait counts scaled
    // time, and that stood still.
    EXPECT_EQ(host->log.size(), 1u);
    Time::timeScale = 1.f;
    w.Seconds(0.5);
    EXPECT_EQ(host->log.back(), "end");
}

TEST_F(Routines, NestedRoutineResumesItsCaller) {
    host->StartRoutine(host->Outer());
    // Both bodies ran inside StartRoutine: the outer one up to its await, then the inner one up to
    // its own wait.
    EXPECT_EQ(host->log, (std::vector<std::string>{"outer", "begin"}));
    w.Seconds(0.2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"outer", "begin", "end", "outer done"}));
}

TEST_F(Routines, DroppedWithItsObjectAndNotStartedOnAnInactiveOne) {
    host->StartRoutine(host->Frames(3));
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    // Five frames are more than the three the routine waits for, so an empty log means it is gone
    // and not merely late.
    w.Frames(5);
    EXPECT_TRUE(host->log.empty());  // deactivation dropped it for good
    host->gameObject()->SetActive(false);
    // An id of 0 means that no routine was started.
    EXPECT_EQ(host->StartRoutine(host->Frames(1)), 0u);
    EXPECT_TRUE(w.Logged("because the object is inactive"));

    host->gameObject()->SetActive(true);
    host->StartRoutine(host->Wait(0.1f));
    Ref<Host> ref(host);
    Destroy(host->gameObject());
    w.Seconds(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.engine.routines().Count(), 0u);
}

TEST_F(Routines, UntilAndAsyncOperation) {
    bool go = false;
    auto op = std::make_shared<AsyncOperation>();
    struct H : Component {
        int stage = 0;
        Routine Run(bool* flag, std::shared_ptr<AsyncOperation> op) {
            // The condition reads the test's local variable through a pointer, so that variable
            // has to outlive the routine.
            co_await Until{[flag] { return *flag; }};
            stage = 1;
            co_await Await{op};
            stage = 2;
        }
    };
    auto* h = w.Make("h")->AddComponent<H>();
    h->StartRoutine(h->Run(&go, op));
    w.Frames(3);
    EXPECT_EQ(h->stage, 0);
    go = true;
    w.Frames(1);
    EXPECT_EQ(h->stage, 1);
    op->Complete();
    w.Frames(1);
    EXPECT_EQ(h->stage, 2);
}

TEST_F(Routines, ARoutineThatStopsOrDestroysItselfIsSafe) {
    struct Self : Component {
        Routine Run() {
            // This wait moves the destruction below into a later resumption, out of the
            // StartRoutine call.
            co_await NextFrame{};
            DestroyImmediate(gameObject());
            co_await NextFrame{};
            ADD_FAILURE() << "resumed after its object was destroyed";
        }
    };
    auto* s = w.Make("s")->AddComponent<Self>();
    s->StartRoutine(s->Run());
    w.Frames(3);
    EXPECT_EQ(w.engine.routines().Count(), 0u);
}

TEST_F(Routines, TimedCallsRunOnceOrRepeatAndAreCancelledWithTheirComponent) {
    host->Invoke(&Host::Tick, 0.5f);
    EXPECT_TRUE(host->IsInvoking(&Host::Tick));
    // 0.45 s falls short of the 0.5 s delay; the 0.1 s that follows carries the clock past it to
    // 0.55 s.
    w.Seconds(0.45);
    EXPECT_TRUE(host->log.empty());
    w.Seconds(0.1);
    EXPECT_EQ(host->log.size(), 1u);
    host->log.clear();
    host->InvokeRepeating(&Host::Tick, 0.f, 0.25f);
    w.Seconds(1.01);
    EXPECT_EQ(host->log.size(), 5u);  // 0, 0.25, 0.5, 0.75, 1.0
    host->CancelInvoke(&Host::Tick);
    w.Seconds(1);
    EXPECT_EQ(host->log.size(), 5u);
    host->InvokeRepeating(&Host::Tick, 0.f, 0.1f);
    DestroyImmediate(host);
    w.Seconds(1);
    EXPECT_FALSE(w.engine.routines().IsInvoking(host, nullptr));
}
