#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/transform.hpp"
#include "platform/tween/tween.hpp"
#include "fixtures/test_world.hpp"

using namespace jd;

namespace {
// 1/8 s frames keep the arithmetic exact; 1/60 s frames are used where only the shape matters.
constexpr double kStep = 0.125;

struct Tweening : ::testing::Test {
    test::TestWorld w;
    TweenManager& tweens = TweenManager::Install(w.engine);
    float value = 0.f;
    int updates = 0, steps = 0, completes = 0;

    Tween ValueTo(float end, float duration, const Object* target = nullptr) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration, target);
    }
    Tween Counted(Tween t) {
        return t.OnUpdate([this] { ++updates; }).OnStepComplete([this] { ++steps; }).OnComplete([this] { ++completes; });
    }
    void Steps(int n) { w.Frames(n, kStep); }
    Transform* MakeTransform(const char* name = "t", Transform* parent = nullptr) { return w.Make(name, parent)->transform(); }
};

void ExpectVec(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct Gauge : Component {
    float v = 0.f;
};
}  // namespace

TEST_F(Tweening, ValueFollowsTheEaseAndEndsExactlyOnce) {
    Tween lin = Counted(ValueTo(10.f, 1.f).SetEase(Ease::Linear));
    Steps(4);
    EXPECT_FLOAT_EQ(value, 5.f);
    EXPECT_TRUE(lin.IsActive());
    EXPECT_TRUE(lin.IsPlaying());
    Steps(4);
    EXPECT_EQ(value, 10.f);
    EXPECT_FALSE(lin.IsActive());
    Steps(8);
    EXPECT_EQ(updates, 8);
    EXPECT_EQ(steps, 1);  // a tween without loops still ends one step
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tweens.Count(), 0u);

    value = 0.f;
    ValueTo(1.f, 1.f);  // the default ease is out-quad
    Steps(4);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(Tweening, OutBackOvershootsTheEndThenSettlesOnIt) {
    float peak = 0.f;
    ValueTo(1.f, 1.f).SetEase(Ease::OutBack).OnUpdate([&] { peak = std::max(peak, value); });
    w.Seconds(1.1);
    EXPECT_GT(peak, 1.09f);
    EXPECT_EQ(value, 1.f);
}

TEST_F(Tweening, CurveEaseIsStretchedOverTheDuration) {
    // A curve over 0..2 that rises to 1 at its middle and falls back: the tween goes out and returns.
    AnimationCurve there{{0.f, 0.f, 1.f, 1.f}, {1.f, 1.f, 1.f, -1.f}, {2.f, 0.f, -1.f, -1.f}};
    ValueTo(8.f, 1.f).SetEase(there);
    Steps(2);
    EXPECT_NEAR(value, 4.f, 1e-4f);  // position 0.25 -> curve time 0.5 -> 0.5 of the way
    Steps(2);
    EXPECT_NEAR(value, 8.f, 1e-4f);
    Steps(4);
    EXPECT_NEAR(value, 0.f, 1e-4f);

    value = 0.f;
    Tween flat = ValueTo(1.f, 1.f).SetEase(AnimationCurve{});
    EXPECT_TRUE(w.Logged("has no keys"));
    Steps(4);
    EXPECT_FLOAT_EQ(value, 0.5f);  // an empty curve eases linearly
    EXPECT_TRUE(flat.IsActive());
}

TEST_F(Tweening, DelayWaitsAndTheStartIsReadWhenTheTweenStarts) {
    Counted(ValueTo(1.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f));
    Steps(2);
    value = 2.f;  // moved during the delay: the tween starts from here
    Steps(2);
    EXPECT_EQ(value, 2.f);
    Steps(2);
    EXPECT_FLOAT_EQ(value, 1.75f);
    Steps(6);
    EXPECT_EQ(value, 1.f);
    EXPECT_EQ(completes, 1);
}

TEST_F(Tweening, LoopsRestartAndRaiseStepCompleteEachTimeAndCompleteOnce) {
    Tween t = Counted(ValueTo(1.f, 0.5f).SetEase(Ease::Linear).SetLoops(3));
    Steps(5);  // 0.625 s: a quarter into the second loop, which restarted from 0
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(t.completedLoops(), 1);
    Steps(7);
    EXPECT_EQ(value, 1.f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    Steps(8);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
}

TEST_F(Tweening, EndlessLoopsNeverComplete) {
    Tween t = Counted(ValueTo(1.f, 0.25f).SetEase(Ease::Linear).SetLoops(-1));
    Steps(80);  // 10 s
    EXPECT_EQ(steps, 40);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t.IsActive());
    t.Kill(true);  // completing an endless tween just stops it
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completes, 0);
}

TEST_F(Tweening, ZeroDurationEndsOnItsFirstAdvanceAndEndlessOnesStepOncePerFrame) {
    Counted(ValueTo(3.f, 0.f));
    Steps(1);
    EXPECT_EQ(value, 3.f);
    EXPECT_EQ(completes, 1);
    int loopsSeen = 0;
    ValueTo(1.f, 0.f).SetLoops(-1).OnStepComplete([&] { ++loopsSeen; });
    Steps(5);
    EXPECT_EQ(loopsSeen, 5);
    ValueTo(1.f, -2.f);
    EXPECT_TRUE(w.Logged("got the duration -2"));
}

TEST_F(Tweening, KillStopsWithoutCompletingUnlessAskedAndOldHandlesStayHarmless) {
    Tween t = Counted(ValueTo(10.f, 1.f).SetEase(Ease::Linear));
    Steps(2);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Steps(10);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_EQ(completes, 0);
    t.Kill(true);  // already dead: nothing
    EXPECT_EQ(completes, 0);

    // The slot is reused by a new tween; the old handle must not reach it.
    Tween next = ValueTo(0.f, 1.f);
    t.Kill();
    t.SetLoops(-1).OnComplete([&] { ADD_FAILURE() << "stale handle reached a new tween"; });
    EXPECT_TRUE(next.IsActive());
    EXPECT_FALSE(t == next);

    next.Kill(true);  // completing: jumps to the end and raises OnComplete once
    EXPECT_EQ(value, 0.f);
    Tween done = Counted(ValueTo(4.f, 1.f).SetDelay(3.f));
    done.Kill(true);
    EXPECT_EQ(value, 4.f);
    EXPECT_EQ(completes, 1);

    Tween none;
    none.Kill();
    EXPECT_FALSE(none.SetEase(Ease::InQuad).IsActive());
}

TEST_F(Tweening, ChangeStartValueRewindsFromTheNewStart) {
    Tween t = Counted(ValueTo(10.f, 1.f).SetEase(Ease::Linear));
    Steps(4);
    EXPECT_FLOAT_EQ(value, 5.f);
    t.ChangeStartValue(20.f);
    EXPECT_EQ(value, 20.f);  // applied at once
    Steps(4);
    EXPECT_FLOAT_EQ(value, 15.f);
    Steps(4);
    EXPECT_EQ(value, 10.f);
    EXPECT_EQ(completes, 1);

    t = ValueTo(1.f, 1.f);
    t.ChangeStartValue(Vector3(1.f));
    EXPECT_TRUE(w.Logged("ChangeStartValue got a Vector3 for a float tween"));
}

TEST_F(Tweening, ChangeStartValueAtTheEndOfEachLoopMovesTheNextSweep) {
    // The tutorial hand: an endless sweep whose next loop starts from wherever the knob is now.
    Transform* hand = MakeTransform("hand");
    float knob = 2.f;
    Tween t = Tweens::Move(hand, Vector3(10, 0, 0), 1.f).SetEase(Ease::Linear).SetLoops(-1);
    t.OnStepComplete([&, t]() mutable { t.ChangeStartValue(Vector3(knob, 0, 0)); });
    Steps(8);
    EXPECT_FLOAT_EQ(hand->position().x, 2.f);
    Steps(4);
    EXPECT_FLOAT_EQ(hand->position().x, 6.f);
    knob = 4.f;
    Steps(4);
    EXPECT_FLOAT_EQ(hand->position().x, 4.f);
    Steps(4);
    EXPECT_FLOAT_EQ(hand->position().x, 7.f);
    EXPECT_TRUE(t.IsActive());
}

TEST_F(Tweening, TransformTweensWorkInTheirOwnSpace) {
    Transform* parent = MakeTransform("parent");
    parent->SetLocalPosition(Vector3(10, 0, 0));
    parent->SetLocalScale(Vector3(2.f));
    Transform* a = MakeTransform("a", parent);
    Transform* b = MakeTransform("b", parent);
    Transform* c = MakeTransform("c", parent);
    Transform* d = MakeTransform("d", parent);
    c->SetPosition(Vector3(14, 1, 6));
    Tweens::Move(a, Vector3(12, 0, 0), 1.f);
    Tweens::MoveLocal(b, Vector3(1, 2, 3), 1.f);
    Tweens::MoveY(c, 5.f, 1.f);
    Tweens::Scale(d, Vector3(3, 2, 1), 1.f);
    Steps(8);
    ExpectVec(a->position(), Vector3(12, 0, 0));
    ExpectVec(a->localPosition(), Vector3(1, 0, 0));
    ExpectVec(b->localPosition(), Vector3(1, 2, 3));
    ExpectVec(c->position(), Vector3(14, 5, 6));
    ExpectVec(d->localScale(), Vector3(3, 2, 1));
    EXPECT_EQ(tweens.Count(), 0u);

    EXPECT_FALSE(Tweens::Move(nullptr, Vector3(1), 1.f).IsActive());
    EXPECT_TRUE(w.Logged("a move tween needs a live transform"));
}

TEST_F(Tweening, RotationTakesTheShortestWay) {
    Transform* t = MakeTransform();
    t->SetEulerAngles(Vector3(0, 350, 0));
    float farthest = 0.f;
    Tweens::Rotate(t, Vector3(0, 10, 0), 1.f).SetEase(Ease::Linear).OnUpdate([&] {
        farthest = std::max(farthest, math::Angle(t->rotation(), math::Identity()));
    });
    Steps(4);
    EXPECT_LT(math::Angle(t->rotation(), math::Identity()), 0.01f);  // halfway is 0, not 180
    Steps(4);
    EXPECT_NEAR(t->eulerAngles().y, 10.f, 1e-3f);
    EXPECT_LE(farthest, 10.01f);

    // Local rotation under a turned parent ends at the local angles; world rotation at the world ones.
    Transform* parent = MakeTransform("parent");
    parent->SetEulerAngles(Vector3(0, 90, 0));
    Transform* l = MakeTransform("l", parent);
    Transform* g = MakeTransform("g", parent);
    Tweens::RotateLocal(l, Vector3(0, 30, 0), 1.f);
    Tweens::Rotate(g, Vector3(0, 30, 0), 1.f);
    Steps(8);
    EXPECT_NEAR(math::Angle(l->localRotation(), math::Euler(0, 30, 0)), 0.f, 0.05f);
    EXPECT_NEAR(math::Angle(g->rotation(), math::Euler(0, 30, 0)), 0.f, 0.05f);
}

TEST_F(Tweening, JumpHopsParabolasOnTopOfTheStraightMove) {
    Transform* one = MakeTransform("one");
    Transform* two = MakeTransform("two");
    Transform* up = MakeTransform("up");
    float peakOne = 0.f;
    Tweens::Jump(one, Vector3(4, 0, 0), 2.f, 1, 1.f).SetEase(Ease::Linear).OnUpdate([&] {
        peakOne = std::max(peakOne, one->position().y);
    });
    Tweens::Jump(two, Vector3(0, 0, 8), 1.f, 2, 1.f).SetEase(Ease::Linear);
    Tweens::Jump(up, Vector3(0, 1, 0), 2.f, 1, 1.f).SetEase(Ease::Linear);
    Steps(2);  // a quarter: the first of two hops peaks; the single hop is 3/4 up
    ExpectVec(one->position(), Vector3(1, 1.5f, 0));
    ExpectVec(two->position(), Vector3(0, 1, 2));
    Steps(2);  // half: the single hop peaks at its height, the double one touches down
    ExpectVec(one->position(), Vector3(2, 2, 0));
    ExpectVec(two->position(), Vector3(0, 0, 4));
    ExpectVec(up->position(), Vector3(0, 2.5f, 0));  // the peak is above the straight path, which rises
    Steps(4);
    ExpectVec(one->position(), Vector3(4, 0, 0), 0.f);
    ExpectVec(two->position(), Vector3(0, 0, 8), 0.f);
    ExpectVec(up->position(), Vector3(0, 1, 0), 0.f);  // lands exactly on the end height
    EXPECT_FLOAT_EQ(peakOne, 2.f);

    // Local jump under a moved parent works in the parent's space.
    Transform* parent = MakeTransform("parent");
    parent->SetLocalPosition(Vector3(0, 5, 0));
    Transform* child = MakeTransform("child", parent);
    Tweens::JumpLocal(child, Vector3(1, 0, 0), 1.f, 1, 1.f).SetEase(Ease::Linear);
    Steps(4);
    ExpectVec(child->position(), Vector3(0.5f, 6, 0));
    Steps(4);
    ExpectVec(child->localPosition(), Vector3(1, 0, 0));
}

TEST_F(Tweening, TimeScaleZeroFreezesTweensAndTheirCallbacks) {
    Counted(ValueTo(1.f, 1.f).SetEase(Ease::Linear).SetDelay(0.25f));
    Steps(4);
    EXPECT_FLOAT_EQ(value, 0.25f);
    const int seen = updates;
    Time::timeScale = 0.f;
    w.Seconds(5);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(updates, seen);
    Time::timeScale = 2.f;  // and faster when the clock runs faster
    Steps(3);
    EXPECT_EQ(value, 1.f);
    EXPECT_EQ(completes, 1);
}

TEST_F(Tweening, PauseHoldsAndPlayResumes) {
    Tween t = ValueTo(1.f, 1.f).SetEase(Ease::Linear);
    Steps(2);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Steps(4);
    EXPECT_FLOAT_EQ(value, 0.25f);
    t.Play();
    Steps(2);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(Tweening, DestroyedTargetStopsTheTweenWithoutTouchingIt) {
    auto* gauge = w.Make("gauge")->AddComponent<Gauge>();
    Ref<Gauge> alive(gauge);
    int writes = 0;
    // The setter goes through a raw pointer on purpose: the target check is what keeps it safe.
    Tween byValue = Tween::To([gauge] { return gauge->v; },
                              [gauge, &writes, alive](float v) {
                                  if (!alive) ADD_FAILURE() << "wrote to a destroyed component";
                                  gauge->v = v;
                                  ++writes;
                              },
                              1.f, 1.f, gauge)
                        .OnComplete([] { ADD_FAILURE() << "completed after its target died"; })
                        .OnUpdate([&] { EXPECT_TRUE(alive); });
    Transform* moved = MakeTransform("moved");
    Tween byMove = Tweens::Move(moved, Vector3(5, 0, 0), 1.f).OnComplete([] { ADD_FAILURE() << "completed"; });
    Steps(2);
    const int before = writes;
    Destroy(gauge->gameObject());       // at the end of this frame
    DestroyImmediate(moved->gameObject());  // at once
    Steps(1);
    EXPECT_EQ(writes, before + 1);  // the frame of the Destroy call still ran the tween
    Steps(10);
    EXPECT_EQ(writes, before + 1);
    EXPECT_FALSE(byValue.IsActive());
    EXPECT_FALSE(byMove.IsActive());
    EXPECT_EQ(tweens.Count(), 0u);

    // A target destroyed before the tween is made gives no tween.
    auto* dead = w.Make("dead")->AddComponent<Gauge>();
    DestroyImmediate(dead->gameObject());
    EXPECT_FALSE(Tween::To([] { return 0.f; }, [](float) {}, 1.f, 1.f, dead).IsActive());
}

TEST_F(Tweening, TweenOnAnInactiveObjectKeepsRunning) {
    Transform* t = MakeTransform();
    t->gameObject()->SetActive(false);
    Tween s = Tweens::Scale(t, Vector3(0.f), 1.f);
    Steps(8);
    EXPECT_FALSE(s.IsActive());
    ExpectVec(t->localScale(), Vector3(0.f));
}

TEST_F(Tweening, CallbacksMayKillTheirOwnTweenAndOthers) {
    Tween self = Counted(ValueTo(1.f, 1.f).SetEase(Ease::Linear));
    self.OnUpdate([&, self]() mutable {
        if (++updates == 3) self.Kill();
    });
    Steps(8);
    EXPECT_EQ(updates, 3);
    EXPECT_FLOAT_EQ(value, 0.375f);  // stopped where its third advance left it
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(self.IsActive());

    // In advance order: `before`, `killer`, `after`. The killer ends on the second frame.
    float before = 0.f, after = 0.f, extra = 0.f;
    auto make = [](float& v) {
        return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 1.f, 1.f).SetEase(Ease::Linear);
    };
    Tween b = make(before);
    Tween killer = ValueTo(5.f, 0.25f);
    Tween a = make(after);
    Tween e = make(extra);
    killer.OnComplete([&, killer]() mutable {
        a.Kill();       // not advanced yet this frame: it stays at its first frame's value
        b.Kill();       // already advanced this frame
        killer.Kill();  // itself, from its own OnComplete
        EXPECT_EQ(Tweens::KillAll(), 1);  // only `e` is left
    });
    Steps(8);
    EXPECT_FLOAT_EQ(before, 0.25f);
    EXPECT_FLOAT_EQ(after, 0.125f);
    EXPECT_FLOAT_EQ(extra, 0.125f);
    EXPECT_FALSE(b.IsActive() || a.IsActive() || e.IsActive() || killer.IsActive());
    EXPECT_EQ(tweens.Count(), 0u);

    // Killing from OnStepComplete of an endless loop, and completing itself from its own OnUpdate.
    int loopsSeen = 0;
    Tween loop = ValueTo(1.f, 0.25f).SetLoops(-1);
    loop.OnStepComplete([&, loop]() mutable {
        if (++loopsSeen == 2) loop.Kill();
    });
    float done = 0.f;
    int selfCompletes = 0;
    Tween finisher = Tween::To([&] { return done; }, [&](float x) { done = x; }, 9.f, 10.f).OnComplete([&] {
        ++selfCompletes;
    });
    finisher.OnUpdate([finisher]() mutable { finisher.Kill(true); });
    Steps(8);
    EXPECT_EQ(loopsSeen, 2);
    EXPECT_FALSE(loop.IsActive());
    EXPECT_EQ(selfCompletes, 1);
    EXPECT_EQ(done, 9.f);
}

TEST_F(Tweening, CallbacksMayStartTweensWhichAdvanceFromTheNextFrame) {
    // A fade in, then a fade out after a pause, chained from the first one's completion.
    float second = -1.f;
    Tween out;
    ValueTo(1.f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        out = ValueTo(0.f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f).OnComplete([&] { second = float(Time::time); });
        out.OnUpdate([&] {});  // a callback replacing callbacks on a tween made inside a callback
    });
    Steps(4);
    EXPECT_EQ(value, 1.f);
    EXPECT_TRUE(out.IsActive());
    Steps(2);
    EXPECT_EQ(value, 1.f);
    Steps(2);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Steps(2);
    EXPECT_EQ(value, 0.f);
    EXPECT_FLOAT_EQ(second, 1.25f);

    // A callback replacing its own callback does not destroy the one that is running.
    int firstCalls = 0, secondCalls = 0;
    Tween swap = ValueTo(1.f, 1.f);
    swap.OnUpdate([&, swap]() mutable {
        ++firstCalls;
        swap.OnUpdate([&] { ++secondCalls; });
    });
    Steps(3);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 2);
}

TEST_F(Tweening, KillByTargetKillsOnlyThatTargetsTweens) {
    Transform* a = MakeTransform("a");
    Transform* b = MakeTransform("b");
    Tween a1 = Tweens::Move(a, Vector3(1), 1.f);
    Tween a2 = Tweens::Scale(a, Vector3(2), 1.f).OnComplete([&] { ++completes; });
    Tween b1 = Tweens::Move(b, Vector3(1), 1.f);
    Tween g = ValueTo(1.f, 1.f, a->gameObject());
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(a1.IsActive() || a2.IsActive());
    EXPECT_TRUE(b1.IsActive());
    EXPECT_TRUE(g.IsActive());  // the game object is a target of its own
    EXPECT_EQ(Tweens::Kill(a->gameObject(), true), 1);
    EXPECT_EQ(value, 1.f);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
    EXPECT_EQ(completes, 0);
}

TEST_F(Tweening, ExceptionsInCallbacksAreLoggedAndTheTweenGoesOn) {
    Tween t = ValueTo(1.f, 0.5f).SetEase(Ease::Linear).OnUpdate([] { throw std::runtime_error("boom"); });
    Steps(4);
    EXPECT_TRUE(w.Logged("tween: exception in OnUpdate of a float tween: boom"));
    EXPECT_EQ(value, 1.f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweening, AdvancesInTheTweenPhaseAndCountsTheFrameItWasCreatedIn) {
    struct Starter : Component {
        float* v;
        float seenLate = -1.f;
        bool started = false;
        explicit Starter(float* p) : v(p) {}
        void Update() override {
            if (started) return;
            started = true;
            Tween::To([this] { return *v; }, [this](float x) { *v = x; }, 1.f, 1.f, this).SetEase(Ease::Linear);
        }
        void LateUpdate() override { seenLate = *v; }
    };
    auto* s = w.Make("s")->AddComponent<Starter>(&value);
    Steps(1);
    EXPECT_FLOAT_EQ(value, 0.125f);
    EXPECT_FLOAT_EQ(s->seenLate, 0.125f);  // LateUpdate sees this frame's tween values
}

TEST(TweenManagerLifetime, HandlesOutliveTheirEngineHarmlessly) {
    Tween t;
    {
        test::TestWorld w;
        float v = 0.f;
        t = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f);  // installs on first use
        EXPECT_TRUE(t.IsActive());
        EXPECT_EQ(&TweenManager::Get(), TweenManager::Find());
    }
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    test::TestWorld again;
    EXPECT_EQ(TweenManager::Find(), nullptr);
    EXPECT_EQ(TweenManager::Get().Count(), 0u);
    EXPECT_EQ(Tweens::KillAll(), 0);
}
