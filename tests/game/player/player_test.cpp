/*
 * Steps a small scene with one runner by hand and checks that the size slider drives the blob's
 * size, running speed and animation speed together. Input goes in through the slider or direct
 * calls on the components, and results are read back from the transform, the physics body, the
 * animator and the captured trace lines. Speeds are checked a frame after the slider moves, while
 * eased size, tweens and physics need many frames first. The later tests cover halts, jumps,
 * trigger volumes and the remembered animation state, whose ids are static and so outlive one
 * test's world.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/time.hpp"
#include "platform/tween/tween.hpp"
#include "fixtures/player_fixture.hpp"

using namespace jd;

namespace {

// Tolerance for values that are set directly; eased sizes, positions and physics results use wider
// ones of their own.
constexpr float kEps = 1e-4f;

// Each test starts one frame after a reset: slider at 0.35, blob scale 1.4, speed 11.5 and the
// runner halted, so a test that needs motion must release it first.
struct Runner : ::testing::Test {
    test::RunnerWorld w;
    void SetUp() override {
        w.Reset();
        w.Frames(1);
    }
    float ScaleX() const { return w.blob->transform()->localScale().x; }
};

// ---- size, speed and animation speed follow the slider ----

TEST_F(Runner, SliderDrivesSpeedAndAnimationSpeedAtOnce) {
    // Speed runs linearly from 15 at slider 0 down to 5 at 1, and animation speed from 2 down to
    // 0.5. At 0.35 that gives 15 - 10 * 0.35 = 11.5 and 2 - 1.5 * 0.35 = 1.475, while the scale is
    // four times the size, 1.4.
    struct Case {
        float slider, speed, animSpeed, targetScale;
    } cases[] = {
        {0.f, 15.f, 2.f, 0.05f * 4.f},  // requested size clamps to 0.05
        {0.35f, 11.5f, 1.475f, 1.4f},
        {1.f, 5.f, 0.5f, 4.f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.slider);
        w.slider->SetValue(c.slider);
        w.Frames(1);
        EXPECT_NEAR(w.move->ForwardSpeed, c.speed, kEps);
        EXPECT_NEAR(w.animator->speed, c.animSpeed, kEps);
        EXPECT_FLOAT_EQ(w.scale->PlayerScale, c.slider);
        // Speed follows within one frame, but the size is eased, so it is given 120 frames to
        // arrive.
        w.Frames(120);
        EXPECT_NEAR(ScaleX(), c.targetScale, 1e-3f);
        // The lower limit applies to the size factor alone: at slider 0 PlayerScale stays 0 while
        // _ScaleFactor is 0.05.
        EXPECT_NEAR(w.scale->_ScaleFactor, std::max(c.slider, 0.05f), kEps);
    }
}

TEST_F(Runner, SpeedUsesTheCurrentBounds) {
    // Each setter replaces both speed bounds. The lower bound is the speed at full size and the
    // upper one at the smallest, so a bigger blob is slower.
    struct Case {
        void (*set)(PlayerMovement&);
        float atFull, atSmallest;
    } cases[] = {
        {[](PlayerMovement& m) { m.ChangeForwardSpeedOnRod(true); }, 3, 6},
        {[](PlayerMovement& m) { m.ChangeForwardSpeedOnRod(false); }, 5, 15},
        {[](PlayerMovement& m) { m.SpeedUpPlayer(); }, 35, 45},
        {[](PlayerMovement& m) { m.SpeedSlow(); }, 2, 3},
    };
    for (auto& c : cases) {
        c.set(*w.move);
        w.slider->SetValue(1.f);
        w.Frames(1);
        EXPECT_NEAR(w.move->ForwardSpeed, c.atFull, kEps);
        w.slider->SetValue(0.f);
        w.Frames(1);
        EXPECT_NEAR(w.move->ForwardSpeed, c.atSmallest, kEps);
    }
    // Out-of-range values clamp.
    w.move->MinMaxSpeed = Vector2(5, 15);
    // Size -1 is treated as 0 and gives the upper bound, 15; size 3 is treated as 1 and gives the
    // lower bound, 5.
    w.move->LerpSpeedBTWMinMax(-1.f);
    EXPECT_FLOAT_EQ(w.move->ForwardSpeed, 15.f);
    w.move->LerpSpeedBTWMinMax(3.f);
    EXPECT_FLOAT_EQ(w.move->ForwardSpeed, 5.f);
}

TEST_F(Runner, ResetAndReviveSetTheSizeAtOnce) {
    w.slider->SetValue(0.9f);
    w.Frames(30);
    // The size has been easing towards 0.9 * 4 = 3.6 for 30 frames; the reset must drop it to 1.4
    // with no frame in between, on z as well as x.
    w.Reset();
    EXPECT_FLOAT_EQ(w.slider->value(), 0.35f);
    EXPECT_NEAR(ScaleX(), 1.4f, kEps);
    EXPECT_NEAR(w.blob->transform()->localScale().z, 1.4f, kEps);
    EXPECT_NEAR(w.move->ForwardSpeed, 11.5f, kEps);
    EXPECT_NEAR(w.animator->speed, 1.475f, kEps);
    EXPECT_TRUE(w.move->TempStop);

    // Failing freezes the size first, so the revive has to lift the freeze as well as apply full
    // size, 1 * 4 = 4.
    w.scale->OnLevelFail();
    w.scale->OnRevive();  // no frame in between: the size is applied in the call
    EXPECT_FLOAT_EQ(w.slider->value(), 1.f);
    EXPECT_NEAR(ScaleX(), 4.f, kEps);
    EXPECT_NEAR(w.move->ForwardSpeed, 5.f, kEps);
    EXPECT_TRUE(w.scale->CanScale);
    EXPECT_TRUE(w.panel->activeSelf());
    // And the slider drives the size again.
    w.slider->SetValue(0.f);
    w.Frames(1);
    EXPECT_NEAR(w.move->ForwardSpeed, 15.f, kEps);
}

// Scale speed 30: a 1/60 s frame closes half the gap; frames of 1/30 s and longer land on the target.
TEST_F(Runner, EasingStepDependsOnFrameTime) {
    // The share of the gap closed per frame is 30 * dt. At 1/60 s it is 0.5, so 1.4 moves to 2.7;
    // at 1/30 s it is 1; at 1/5 s it would be 6 and has to be held at 1, or the size would shoot
    // past 4.
    struct Case {
        double dt;
        float expected;
    } cases[] = {
        {1.0 / 60.0, 1.4f + (4.f - 1.4f) * 0.5f},
        {1.0 / 30.0, 4.f},
        {1.0 / 5.0, 4.f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.dt);
        w.Reset();
        ASSERT_NEAR(ScaleX(), 1.4f, kEps);
        w.slider->SetValue(1.f);
        w.Frames(1, c.dt);
        EXPECT_NEAR(ScaleX(), c.expected, 1e-3f);
    }
    // Two 60 fps frames: three quarters of the gap.
    w.Reset();
    w.slider->SetValue(1.f);
    // The first frame reaches 2.7 and the second closes half of the remaining 1.3, ending at 3.35.
    w.Frames(2);
    EXPECT_NEAR(ScaleX(), 1.4f + 2.6f * 0.75f, 1e-3f);
}

TEST_F(Runner, FrozenSizeIgnoresTheSlider) {
    // Three ways to freeze the size; of these, just the finish line also hides the slider panel.
    struct Case {
        const char* what;
        void (*freeze)(ScaleController&);
        bool panelShown;
    } cases[] = {
        {"fail", [](ScaleController& s) { s.OnLevelFail(); }, true},
        {"finish", [](ScaleController& s) { s.OnFinishLine(); }, false},
        {"treasure", [](ScaleController& s) { s.ChangeCanScale(false); }, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.Reset();
        w.Frames(1);
        c.freeze(*w.scale);
        // The slider is moved while frozen and left there. Size, speed and PlayerScale must all
        // keep their reset values for the 30 frames.
        w.slider->SetValue(1.f);
        w.Frames(30);
        EXPECT_NEAR(ScaleX(), 1.4f, kEps);
        EXPECT_NEAR(w.move->ForwardSpeed, 11.5f, kEps);
        EXPECT_FLOAT_EQ(w.scale->PlayerScale, 0.35f);
        EXPECT_EQ(w.panel->activeSelf(), c.panelShown);
        // Unfreezing picks up the waiting slider value without another change to it: speed drops
        // to 5 on the next frame.
        w.scale->ChangeCanScale(true);
        w.Frames(1);
        EXPECT_NEAR(w.move->ForwardSpeed, 5.f, kEps);
        EXPECT_TRUE(w.panel->activeSelf());
    }
}

TEST_F(Runner, EnemyForcesTheSizeAndGivesItBack) {
    w.scale->ChangeScale(true, 0.8f);
    EXPECT_FALSE(w.panel->activeSelf());
    EXPECT_FLOAT_EQ(w.scale->ScaleSpeed, 5.f);
    w.slider->SetValue(0.1f);  // hidden slider moved anyway: the enemy's size wins
    // At scale speed 5 a 60 fps frame closes just a twelfth of the gap, so the long wait is needed
    // to come within 0.001 of 0.8 * 4 = 3.2.
    w.Frames(120);
    EXPECT_NEAR(ScaleX(), 3.2f, 1e-3f);
    EXPECT_FLOAT_EQ(w.scale->_ScaleFactor, 0.8f);
    w.scale->ResetEnemyHitScale();
    w.scale->ChangeCanScale(true);
    EXPECT_FLOAT_EQ(w.scale->ScaleSpeed, 30.f);
    EXPECT_TRUE(w.panel->activeSelf());
    // The slider still holds the 0.1 set while it was hidden, so the size now eases to 0.1 * 4 =
    // 0.4.
    w.Frames(60);
    EXPECT_NEAR(ScaleX(), 0.4f, 1e-3f);
}

// ---- halting and moving ----

// Ground speed of the runner's body, as the player would see it move.
float GroundSpeed(const Rigidbody& b) {
    // Vertical speed is left out, so falling or jumping does not count as running.
    Vector3 v = b.velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
}

TEST_F(Runner, StandsOnTheFloorAndRunsAtTheSizeSpeed) {
    // Half a second of physics lets the body settle on the floor before its height is measured.
    w.Frames(25, 0.02);
    EXPECT_NEAR(w.runner->transform()->position().y, 0.f, 0.02f) << "a halted runner stands on the floor";
    EXPECT_LT(GroundSpeed(*w.body), kEps);

    w.move->OnStartMove();
    float z0 = w.runner->transform()->position().z;
    w.Frames(50, 0.02);  // one second at the reset size: 11.5 units
    EXPECT_NEAR(w.body->velocity().x, 0.f, kEps);
    EXPECT_NEAR(w.body->velocity().z, 11.5f, kEps);
    EXPECT_NEAR(w.runner->transform()->position().z - z0, 11.5f, 0.3f);
    EXPECT_NEAR(w.runner->transform()->position().y, 0.f, 0.02f) << "running keeps it on the floor";
}

// Every halt brings the body to rest within a few physics steps (it no longer coasts on), and every
// release runs it again at once.
TEST_F(Runner, HaltsBringTheBodyToRestWithinAFewStepsAndReleasesRunAgain) {
    // Lambdas, not member pointers: calls through member pointers here trip UBSan with GCC 12.
    using Op = void (*)(PlayerMovement&);
    struct Halt {
        const char* name;
        Op halt;
    } halts[] = {{"StopPlayer", [](PlayerMovement& m) { m.StopPlayer(); }},
                 {"OnLevelFail", [](PlayerMovement& m) { m.OnLevelFail(); }},
                 {"OnFinishLine", [](PlayerMovement& m) { m.OnFinishLine(); }}};
    const Op releases[] = {[](PlayerMovement& m) { m.ResumePlayer(); }, [](PlayerMovement& m) { m.OnRevive(); }};
    w.Frames(10, 0.02);
    for (const Halt& h : halts) {
        SCOPED_TRACE(h.name);
        for (float size : {0.f, 1.f}) {  // the fastest (15) and the slowest (5) runner
            w.slider->SetValue(size);
            // Undoes the halt left by the previous round; the 60 steps that follow bring the body
            // up to speed. The check against 4.9 leaves a margin under the slowest speed, 5.
            w.move->ResumePlayer();
            w.Frames(60, 0.02);
            ASSERT_GT(GroundSpeed(*w.body), 4.9f);
            h.halt(*w.move);
            float z0 = w.runner->transform()->position().z;
            int steps = 0;
            // The loop waits for a speed of exactly zero, so a body that merely creeps ever slower
            // fails. The cap of 50 steps keeps such a failure from hanging the test.
            while (GroundSpeed(*w.body) > 0.f && steps < 50) {
                w.Frames(1, 0.02);
                ++steps;
            }
            EXPECT_LE(steps, 8) << "came to rest after " << steps << " steps";
            float slid = w.runner->transform()->position().z - z0;
            EXPECT_LT(slid, 0.5f) << "slid " << slid << " units";
            // Half a second more at rest shows that the body has really stopped and does not drift
            // on.
            w.Frames(25, 0.02);
            EXPECT_NEAR(w.runner->transform()->position().z - z0, slid, 1e-3f) << "stays where it stopped";
            EXPECT_NEAR(w.runner->transform()->position().y, 0.f, 0.02f);
        }
        for (Op release : releases) {
            // The halt is repeated before each release, since the previous release left the runner
            // moving. One step after a release the body must already have its full speed.
            h.halt(*w.move);
            w.Frames(10, 0.02);
            release(*w.move);
            w.Frames(1, 0.02);
            EXPECT_NEAR(w.body->velocity().z, w.move->ForwardSpeed, kEps);
        }
    }
}

// A jump lifts the runner to the pad's height and gravity brings it back down onto the floor, where it
// runs on.
TEST_F(Runner, AJumpComesBackDownOntoTheFloor) {
    w.move->OnStartMove();
    w.Frames(10, 0.02);
    w.move->Jump(3.f, 1.f, Ease::Linear);
    float top = 0.f;
    // The rise takes 1 s and the loop covers 60 * 0.02 = 1.2 s, so the peak falls inside it. The
    // height is sampled once per step, hence the wider tolerance.
    for (int i = 0; i < 60; ++i) {
        w.Frames(1, 0.02);
        top = std::max(top, w.runner->transform()->position().y);
    }
    EXPECT_NEAR(top, 3.f, 0.05f);
    w.Frames(60, 0.02);  // a fall of 3 units takes under 0.8 s
    EXPECT_NEAR(w.runner->transform()->position().y, 0.f, 0.02f);
    EXPECT_NEAR(w.body->velocity().z, w.move->ForwardSpeed, kEps) << "runs on after landing";
}

TEST_F(Runner, ResetPlacesTheRunnerAtTheStartAndHalts) {
    w.move->OnStartMove();
    w.Frames(20);
    w.move->SetStartingPos(Vector3(0, 1, 7));
    // The start position has to be set before the reset that uses it. No frame runs afterwards, so
    // gravity has not yet pulled the runner down from y = 1.
    w.move->ResetValues();
    EXPECT_TRUE(w.move->TempStop);
    Vector3 p = w.runner->transform()->position();
    EXPECT_NEAR(p.y, 1.f, kEps);
    EXPECT_NEAR(p.z, 7.f, kEps);
}

// Trigger volumes the runner leaves: "Reset" restores the bounds, "StairExit" halts for a second.
TEST_F(Runner, LeavingTaggedVolumes) {
    // Builds a tagged box, 1 unit deep along the run and centred at z. It is a trigger, so the
    // runner passes through instead of being blocked.
    auto volume = [&](const char* name, const char* tag, float z) {
        auto* go = w.Make(name);
        go->tag = tag;
        go->transform()->SetPosition(Vector3(0, 0, z));
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(Vector3(4, 4, 1));
        c->SetTrigger(true);
        return go;
    };
    auto* reset = volume("ResetZone", "Reset", 1.f);
    auto* stair = volume("StairTop", "StairExit", 6.f);
    (void)reset;
    w.move->SpeedSlow();
    w.move->OnStartMove();
    // Crawl forward through the reset zone at the slow speed, then speed along to the stair top.
    for (int i = 0; i < 600 && w.move->MinMaxSpeed != Vector2(3, 15); ++i) w.Frames(1, 0.02);
    ASSERT_EQ(w.move->MinMaxSpeed, Vector2(3, 15));
    EXPECT_FALSE(w.move->TempStop);
    int frames = 0;
    while (!w.move->TempStop && frames < 600) {
        w.Frames(1, 0.02);
        ++frames;
    }
    ASSERT_TRUE(w.move->TempStop);
    EXPECT_FALSE(stair->activeSelf());
    EXPECT_GT(w.runner->transform()->position().z, 6.f);
    // The checks at 0.9 s and 1.1 s bracket the one-second halt, after which the runner releases
    // itself.
    w.Seconds(0.9, 0.02);
    EXPECT_TRUE(w.move->TempStop);
    w.Seconds(0.2, 0.02);
    EXPECT_FALSE(w.move->TempStop);
}

TEST_F(Runner, FinishTurnsForwardAndHalts) {
    w.runner->transform()->SetEulerAngles(Vector3(0, 90, 0));
    w.move->OnStartMove();
    w.move->OnFinishLine();
    EXPECT_TRUE(w.move->TempStop);
    // Halfway through, the runner must still be visibly turned, which shows a gradual turn and not
    // a snap; by 1.1 s it faces forward.
    w.Seconds(0.5);
    EXPECT_GT(math::Angle(w.runner->transform()->rotation(), math::Identity()), 1.f);
    w.Seconds(0.6);
    EXPECT_NEAR(math::Angle(w.runner->transform()->rotation(), math::Identity()), 0.f, 0.01f);
}

TEST_F(Runner, TracesThePlayersRunnerEveryTenthFrame) {
    auto* ai = w.Make("AIRunner");
    auto* aiMove = ai->AddComponent<PlayerMovement>();
    // The second runner is there to be ignored: if it were traced too, the line count below would
    // be too high.
    aiMove->AIPlayer = true;
    Trace::ClearCaptured();
    int64_t first = Time::frameCount + 1;
    w.Frames(40);
    int expected = 0;
    // Lines are expected on frame numbers divisible by ten, wherever the window starts; 40 frames
    // in a row contain four of them.
    for (int64_t f = first; f < first + 40; ++f) expected += f % 10 == 0;
    auto lines = w.TraceOf("runner");
    ASSERT_EQ(int(lines.size()), expected);
    EXPECT_NE(lines[0].find("\"speed\":11.5"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"size\":0.35"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"TempStop\":true"), std::string::npos) << lines[0];
    for (const char* k : {"\"x\":", "\"y\":", "\"z\":"}) EXPECT_NE(lines[0].find(k), std::string::npos) << k;
}

// ---- animation ----

TEST(AnimationTable, FilledOncePerRunWithDistinctHashes) {
    test::RunnerWorld w;
    ASSERT_TRUE(AnimationType::isAlreadyInitilized);
    // Pairs the address of each static id with its state name, so the loop compares the values the
    // controller has filled in.
    struct Entry {
        int* id;
        const char* name;
    } entries[] = {
        {&AnimationType::idle, "Idle"}, {&AnimationType::Jogging, "Jogging"},
        {&AnimationType::Crawl, "Crawl"}, {&AnimationType::InjuredRunLeft, "InjuredRunLeft"},
        {&AnimationType::InjuredRunRight, "InjuredRunRight"}, {&AnimationType::Kick, "Kick"},
        {&AnimationType::KickLay, "KickLay"}, {&AnimationType::Hit, "Hit"},
        {&AnimationType::CrawlAttack, "CrawlAttack"}, {&AnimationType::Jump, "Jump"},
        {&AnimationType::SwordAttack, "SwordAttack"}, {&AnimationType::Dance, "Dance"},
        {&AnimationType::Balance, "Balance"}, {&AnimationType::Fall, "Fall"},
        {&AnimationType::Stand, "Stand"}, {&AnimationType::Floating, "Floating"},
        {&AnimationType::Fail, "Fail"},
    };
    std::set<int> ids;
    for (auto& e : entries) {
        EXPECT_EQ(*e.id, Animator::StringToHash(e.name)) << e.name;
        ids.insert(*e.id);
    }
    // The set drops duplicates, so the sizes match only if no two names share a hash.
    EXPECT_EQ(ids.size(), std::size(entries));

    // A second controller (the next scene load) does not hash again.
    const int saved = AnimationType::Jogging;
    // A marker value that hashing would overwrite. The ids are static and shared with the tests
    // that follow, so the true one is put back at the end.
    AnimationType::Jogging = 12345;
    auto* again = w.Make("Blob2")->AddComponent<PlayerAnimationController>();
    again->ResetValues();
    EXPECT_EQ(AnimationType::Jogging, 12345);
    AnimationType::Jogging = saved;
}

TEST_F(Runner, TriggersAndTheRememberedState) {
    EXPECT_EQ(w.animator->currentState(), "Idle");
    EXPECT_EQ(w.anim->lastState(), AnimationType::idle);
    w.anim->OnStartMove();
    w.Frames(1);
    EXPECT_EQ(w.animator->currentState(), "Jogging");
    EXPECT_TRUE(w.Logged("SDGAggrter"));

    w.anim->SetAnimationTrigger(AnimationType::Crawl, true);
    // Both triggers are set before the same frame: the later one decides the state shown, while
    // the flag decides which one is remembered, here Crawl.
    w.anim->SetAnimationTrigger(AnimationType::Kick, false);  // an attack keeps the saved state
    w.Frames(1);
    EXPECT_EQ(w.animator->currentState(), "Kick");
    EXPECT_EQ(w.anim->lastState(), AnimationType::Crawl);

    // A jump animates the blob, then returns to the saved state (crawling, not jogging).
    Trace::ClearCaptured();
    w.move->Jump(3.f, 0.5f, Ease::Linear);
    w.Frames(1);
    EXPECT_EQ(w.animator->currentState(), "Jump");
    float top = 0.f;
    // A 0.5 s jump lasts 30 frames at 60 fps; the extra frames leave room for the return to the
    // saved state.
    for (int i = 0; i < 36; ++i) {
        w.Frames(1);
        top = std::max(top, w.runner->transform()->position().y);
    }
    EXPECT_NEAR(top, 3.f, 1e-3f);
    EXPECT_EQ(w.animator->currentState(), "Crawl");
    auto anims = w.TraceOf("anim");
    // The trace was cleared just before the jump, so these two lines are its start and its return,
    // in that order.
    ASSERT_EQ(anims.size(), 2u);
    EXPECT_NE(anims[0].find("\"trigger\":\"Jump\""), std::string::npos) << anims[0];
    EXPECT_NE(anims[1].find("\"trigger\":\"Crawl\""), std::string::npos) << anims[1];

    w.anim->OnFinishLine();
    w.Frames(1);
    EXPECT_EQ(w.animator->currentState(), "Dance");
    EXPECT_EQ(w.anim->lastState(), AnimationType::Dance);
}

TEST(PlayerAnimation, DefaultsToTheAnimatorOnItsObjectAndSurvivesNone) {
    test::GameWorld w;
    auto* go = w.Make("Blob");
    auto* a = go->AddComponent<Animator>();
    auto* ctl = go->AddComponent<PlayerAnimationController>();
    // The controller has found the animator on its own object by the time AddComponent returns,
    // with no frame run.
    EXPECT_EQ(ctl->anim.get(), a);
    ctl->LerpAnimSpeedBTWMinMax(0.35f);
    EXPECT_NEAR(a->speed, 1.475f, 1e-5f);

    // With no animator on the object, both calls must return normally and leave a log message.
    auto* bare = w.Make("Bare")->AddComponent<PlayerAnimationController>();
    bare->ResetValues();
    bare->LerpAnimSpeedBTWMinMax(1.f);
    EXPECT_TRUE(w.Logged("has no animator"));
}

}  // namespace
