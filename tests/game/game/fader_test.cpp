/*
 * Runs the scene fader and the delayed action frame by frame and checks when their callbacks fire.
 * The fader is watched through the alpha of its image and the "fade" trace lines, and it has to
 * run one frame before it is registered as the instance. Both advance with game time, so the tests
 * drive them by running frames or seconds.
 */
#include <gtest/gtest.h>

#include "game/game/extentions.hpp"
#include "game/game/scene_fader.hpp"
#include "fixtures/game_world.hpp"
#include "platform/ui/image.hpp"

using namespace jd;

namespace {
struct FaderWorld : test::GameWorld {
    SceneFader* MakeFader(const std::string& name = "Fader") {
        GameObject* go = Make(name);
        auto* img = go->AddComponent<Image>();
        auto* f = go->AddComponent<SceneFader>();
        f->fadeImage = img;
        return f;
    }
    float Alpha(SceneFader* f) { return f->fadeImage->color.a; }
};

// Does nothing itself: the coroutines of the delay tests need a component to run on.
struct Host : Component {};
}  // namespace

TEST(FaderTest, FadeOutTakesAboutOneSecondAndCallsBackOneFrameAfterTheLastChange) {
    FaderWorld w;
    SceneFader* f = w.MakeFader();
    w.Frames(1);  // Start registers
    ASSERT_EQ(SceneFader::Instance.get(), f);
    int calledAtFrame = -1;
    int lastChangeFrame = -1;
    float lastAlpha = 0;
    f->FadeBeforeAction([&] { calledAtFrame = int(Time::frameCount); });
    // Capped at 120 frames, twice the expected fade, so a callback that never comes ends in a
    // failed assertion and not in an endless loop.
    for (int i = 0; i < 120 && calledAtFrame < 0; ++i) {
        w.Frames(1);
        if (w.Alpha(f) != lastAlpha) {
            lastAlpha = w.Alpha(f);
            lastChangeFrame = int(Time::frameCount);
        }
    }
    ASSERT_GT(calledAtFrame, 0);
    EXPECT_EQ(calledAtFrame, lastChangeFrame + 1);
    // 60 colour changes of 1/60 each, started in frame 1 (within FadeBeforeAction: alpha starts at dt/1).
    EXPECT_NEAR(lastChangeFrame - 1, 60, 1);
    EXPECT_GE(lastAlpha, 1.f);
}

TEST(FaderTest, FadesStandStillAtTimeScaleZero) {
    FaderWorld w;
    SceneFader* f = w.MakeFader();
    w.Frames(1);
    bool done = false;
    f->FadeBeforeAction([&] { done = true; });
    w.Frames(10);
    float a = w.Alpha(f);
    Time::timeScale = 0.f;
    // Two seconds of frames, twice a whole fade, so a fade that ignored the time scale would have
    // finished by now.
    w.Frames(120);
    EXPECT_FLOAT_EQ(w.Alpha(f), a);
    EXPECT_FALSE(done);
    Time::timeScale = 1.f;
    w.Seconds(1.1);
    EXPECT_TRUE(done);
}

TEST(FaderTest, SceneChangeAlwaysFadesInAndASecondFaderDestroysItself) {
    FaderWorld w;
    SceneFader* first = nullptr;
    // A Ref, since this fader is destroyed during the test and the Ref then turns false.
    Ref<SceneFader> second;
    w.engine.SetSceneBuilder(
        [&](int index, Scene& s) {
            s.name = "s" + std::to_string(index);
            SceneFader* f = w.MakeFader("Fader" + std::to_string(index));
            if (!first)
                first = f;
            else
                second = f;
            return true;
        },
        2);
    ASSERT_TRUE(w.engine.LoadSceneNow(0));
    w.Frames(1);
    ASSERT_EQ(SceneFader::Instance.get(), first);
    SceneManager::LoadScene(1);  // no fade-out before it
    w.Frames(1);
    EXPECT_TRUE(second);
    EXPECT_GT(w.Alpha(first), 0.9f);  // the fade-in started from black at the scene change
    w.Frames(1);
    EXPECT_FALSE(second);  // destroyed itself before doing anything
    EXPECT_EQ(SceneFader::Instance.get(), first);
    w.Seconds(1.2);
    EXPECT_LE(w.Alpha(first), 0.f);
    // One fade in all, a start and an end: neither the first load nor the second fader added
    // another.
    auto fades = w.TraceOf("fade");
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_NE(fades[0].find("\"direction\":\"in\",\"phase\":\"start\""), std::string::npos);
    EXPECT_NE(fades[1].find("\"direction\":\"in\",\"phase\":\"end\""), std::string::npos);
}

TEST(DelayActionTest, ZeroDelayRunsAtTheNextResumptionNotAtOnce) {
    test::GameWorld w;
    auto* host = w.Make("h")->AddComponent<Host>();
    int runs = 0;
    host->StartRoutine(Extentions::DelayAction(host, [&] { ++runs; }, 0.f));
    EXPECT_EQ(runs, 0);
    w.Frames(1);
    EXPECT_EQ(runs, 1);
    w.Frames(5);
    EXPECT_EQ(runs, 1);
}

TEST(DelayActionTest, RunsAfterGameTimeAndDiesWithItsObject) {
    test::GameWorld w;
    auto* host = w.Make("h")->AddComponent<Host>();
    int runs = 0;
    host->StartRoutine(Extentions::DelayAction(host, [&] { ++runs; }, 5.f));
    w.Seconds(4.9);
    EXPECT_EQ(runs, 0);
    w.Seconds(0.2);
    EXPECT_EQ(runs, 1);
    host->StartRoutine(Extentions::DelayAction(host, [&] { ++runs; }, 1.f));
    // The action is due in one second. Destroying its host first ends the coroutine, so waiting
    // two seconds leaves the count at 1.
    Destroy(host->gameObject());
    w.Seconds(2);
    EXPECT_EQ(runs, 1);
}
