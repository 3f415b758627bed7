/*
 * Checks the order in which the engine runs component hooks, routines and phase systems within a
 * frame, and what pausing, time scale, activation, batching, destruction and exceptions do to that
 * order. Recorder components and the test's own systems append short strings to one shared log,
 * and the tests compare that log after driving the world by a set number of frames or seconds.
 * Clearing the log between steps leaves just the entries of the part being checked.
 */
#include <gtest/gtest.h>

#include "fixtures/test_world.hpp"

using namespace jd;

namespace {
// Points at the running test's log. Recorder and the component types local to a test body cannot
// reach the fixture's members, so they write through this.
std::vector<std::string>* g_log;

struct Recorder : Component {
    explicit Recorder(std::string i = "") : id(std::move(i)) {}
    std::string id;
    void Awake() override { g_log->push_back(id + ".Awake"); }
    void OnEnable() override { g_log->push_back(id + ".OnEnable"); }
    void Start() override { g_log->push_back(id + ".Start"); }
    void FixedUpdate() override { g_log->push_back(id + ".FixedUpdate"); }
    void Update() override { g_log->push_back(id + ".Update"); }
    void LateUpdate() override { g_log->push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_log->push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log->push_back(id + ".OnDestroy"); }
};

struct FrameOrder : ::testing::Test {
    std::vector<std::string> log;  // outlives the world: teardown hooks still write to it
    test::TestWorld w;
    // Must point at this test's vector before the body adds a component, as Awake already writes
    // to it inside AddComponent.
    void SetUp() override { g_log = &log; }
};
}  // namespace

TEST_F(FrameOrder, OneFrameRunsTheStepsInTheirOrder) {
    auto* go = w.Make("a");
    go->AddComponent<Recorder>("a");
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    log.clear();
    w.engine.AddSystem(Phase::Input, [&] { log.push_back("input"); });
    w.engine.AddSystem(Phase::PhysicsStep, [&] { log.push_back("physics"); });
    w.engine.AddSystem(Phase::PhysicsContacts, [&] { log.push_back("contacts"); });
    w.engine.AddSystem(Phase::Tweens, [&] { log.push_back("tweens"); });
    w.engine.AddSystem(Phase::Overlay, [&] { log.push_back("overlay"); });
    w.engine.AddSystem(Phase::MainThreadQueue, [&] { log.push_back("queue"); });
    w.engine.AddSystem(Phase::Draw, [&] { log.push_back("draw"); });
    struct Waiter : Component {
        Routine Go() {
            for (;;) {
                // The routine has to reach this wait inside StartRoutine; otherwise its first
                // entry would come a frame later than the test expects.
                co_await NextFrame{};
                g_log->push_back("routine");
            }
        }
    };
    auto* waiter = w.Make("b")->AddComponent<Waiter>();
    waiter->StartRoutine(waiter->Go());
    // 0.02 s is exactly one fixed step, so FixedUpdate and the physics phases appear once each.
    w.engine.Frame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"input", "a.Start", "a.FixedUpdate", "physics", "contacts", "a.Update",
                                             "routine", "tweens", "overlay", "a.LateUpdate", "queue", "draw"}));
}

// Under a screen that covers the game only input, the cover's own step, the queue, the end of the frame
// and drawing run: no game time passes, nothing starts, steps, updates, resumes or tweens, and a timed
// call that was due stays due until the game goes on.
TEST_F(FrameOrder, APausedFrameRunsOnlyWhatTheCoverNeeds) {
    struct Waiter : Component {
        int resumed = 0, invoked = 0;
        Routine Go() {
            for (;;) {
                co_await NextFrame{};
                ++resumed;
            }
        }
        void Ping() { ++invoked; }
    };
    w.Make("a")->AddComponent<Recorder>("a");
    auto* waiter = w.Make("b")->AddComponent<Waiter>();
    waiter->StartRoutine(waiter->Go());
    waiter->Invoke(&Waiter::Ping, 0.1f);
    // Drops Awake and OnEnable, so that whatever follows was written by paused frames.
    log.clear();
    // Seven phases get a system but five may log while paused: PhysicsStep and Tweens stay silent.
    // The phase is captured by value because the loop variable is gone by the time the systems
    // run.
    for (Phase p : {Phase::Input, Phase::PhysicsStep, Phase::Tweens, Phase::Overlay, Phase::MainThreadQueue,
                    Phase::EndOfFrame, Phase::Draw})
        w.engine.AddSystem(p, [&, p] { log.push_back("phase " + std::to_string(int(p))); });
    w.engine.SetGamePaused(true);
    // Game time must be found at this same value after the paused frames.
    const double clock = Time::time;
    w.Frames(30);  // half a second: Ping is long due, a fixed step would have run many times
    EXPECT_EQ(Time::time, clock);
    EXPECT_EQ(Time::deltaTime, 0.f);
    EXPECT_NEAR(Time::unscaledDeltaTime, 1.0 / 60.0, 1e-6) << "the frames' own clock goes on";
    EXPECT_EQ(waiter->resumed, 0);
    EXPECT_EQ(waiter->invoked, 0);
    // The first five entries make up one paused frame. The size check below extends this to all 30
    // frames: one extra hook anywhere would push the total past 150.
    std::vector<std::string> oneFrame(log.begin(), log.begin() + 5);
    EXPECT_EQ(oneFrame, (std::vector<std::string>{"phase 0", "phase 4", "phase 5", "phase 6", "phase 7"}));
    EXPECT_EQ(log.size(), 30u * 5u) << "no Start, FixedUpdate, Update or LateUpdate of 'a'";

    w.engine.SetGamePaused(false);
    log.clear();
    w.Frames(1);
    // Game time continues from where it stopped; the half second under the cover is not caught up.
    EXPECT_NEAR(Time::time, clock + 1.0 / 60.0, 1e-6);
    // Index 0 holds the Input system's entry, which comes before any Start.
    EXPECT_EQ(log[1], "a.Start") << "what waited under the cover starts with the first free frame";
    EXPECT_EQ(waiter->resumed, 1);
    EXPECT_EQ(waiter->invoked, 0) << "0.1 s of game time have not passed yet";
    // With the frame above, about 0.117 s of game time have now passed since Invoke, which is
    // beyond its 0.1 s delay.
    w.Seconds(0.1);
    EXPECT_EQ(waiter->invoked, 1);
}

TEST_F(FrameOrder, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    w.Make("a")->AddComponent<Recorder>("a");
    auto count = [&] { return std::count(log.begin(), log.end(), "a.FixedUpdate"); };
    w.Frames(60);  // one second at 60 fps: 50 steps of 0.02 s
    EXPECT_EQ(count(), 50);
    log.clear();
    // Unlike a paused game, a zero time scale stops only the flow of scaled time: no fixed step
    // comes due, yet Update is still called every frame.
    Time::timeScale = 0.f;
    w.Frames(60);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.Update"), 60);  // frames still run
}

TEST_F(FrameOrder, StartComesBeforeTheFirstUpdateEvenForObjectsMadeMidFrame) {
    struct Spawner : Component {
        void Update() override {
            // Spawns once; a second object in the next frame would add its own Awake and OnEnable
            // to the log.
            if (done) return;
            done = true;
            GameObject::Create("late")->AddComponent<Recorder>("late");
        }
        bool done = false;
    };
    w.Make("s")->AddComponent<Spawner>();
    w.Frames(1);
    // Awake and OnEnable run at once inside AddComponent, while Start and Update wait for the next
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    // The short frame keeps FixedUpdate out of the log. The first frame left 0.0167 s, and 0.001 s
    // more stays under the 0.02 s step; a normal frame would reach 0.033 s and put a FixedUpdate
    // between Start and Update.
    w.Frames(1, 0.001);
    EXPECT_EQ(log[2], "late.Start");
    EXPECT_EQ(log[3], "late.Update");
}

TEST_F(FrameOrder, InactiveObjectsWakeOnFirstActivationAndDisableWithTheirParent) {
    auto* parent = w.Make("p");
    parent->SetActive(false);
    // The child is active itself but has an inactive parent, so its Awake is held back until the
    // parent is activated.
    auto* child = w.Make("c", parent->transform());
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(log.back(), "c.OnDisable");
    EXPECT_FALSE(child->activeInHierarchy());
    // Hiding the parent leaves the child's own flag alone, which is why activating the parent can
    // bring it back.
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(FrameOrder, BatchWakesAfterEveryObjectExists) {
    struct Peer : Component {
        std::string other;
        bool sawOther = false;
        void Awake() override { sawOther = GameObject::Find(other) != nullptr; }
    };
    // Without the batch, Awake would run inside AddComponent, before the name to look for is set
    // and before 'b' exists.
    w.engine.BeginBatch();
    auto* a = w.Make("a")->AddComponent<Peer>();
    a->other = "b";
    w.Make("b");
    EXPECT_FALSE(a->sawOther);
    w.engine.EndBatch();
    EXPECT_TRUE(a->sawOther);
}

TEST_F(FrameOrder, DestroyWaitsForTheEndOfTheFrameAndImmediateDoesNot) {
    auto* go = w.Make("a");
    go->AddComponent<Recorder>("a");
    Ref<GameObject> ref(go);
    w.Frames(1);
    log.clear();
    struct Killer : Component {
        Ref<GameObject> target;
        void Update() override {
            // Update comes round each frame, so the reference is tested to avoid destroying an
            // object that is already gone.
            if (target) Destroy(target.get());
        }
    };
    w.Make("k")->AddComponent<Killer>()->target = ref;
    w.Frames(1);  // the killer starts and destroys during Update; a still runs its LateUpdate
    EXPECT_FALSE(ref);
    // Two frames of 1/60 s add up to 0.033 s, so the first fixed step falls in this second frame.
    // OnDisable and OnDestroy come after LateUpdate because Destroy only marks the object until
    // the frame ends.
    EXPECT_EQ(log, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));

    auto* b = w.Make("b");
    Ref<GameObject> bref(b);
    DestroyImmediate(b);
    // No frame has run since the call, so the reference must already test false.
    EXPECT_FALSE(bref);
}

TEST_F(FrameOrder, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    w.Make("t")->AddComponent<Thrower>();
    w.Make("a")->AddComponent<Recorder>("a");
    w.Frames(1);
    // The message names the hook and the object, and the Update of 'a' must still run in the same
    // frame.
    EXPECT_TRUE(w.Logged("exception in Component.Update on 't': boom"));
    EXPECT_NE(std::find(log.begin(), log.end(), "a.Update"), log.end());
}
