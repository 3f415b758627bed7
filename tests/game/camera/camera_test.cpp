/*
 * Sets a size value, steps a test world frame by frame and reads back the virtual camera's follow
 * offset, checking which band is chosen and how the offset travels there. The FollowCamera tests
 * share a RunnerWorld that is reset and run for one frame before each of them; the last test
 * builds its own world and feeds a CameraMovement directly. Frames must run between setting a size
 * and reading the offset, because the offset glides to its band.
 */
#include <gtest/gtest.h>

#include "game/camera/camera_movement.hpp"
#include "fixtures/player_fixture.hpp"

using namespace jd;

namespace {

struct FollowCamera : ::testing::Test {
    test::RunnerWorld w;
    void SetUp() override {
        w.Reset();
        w.Frames(1);
    }
};

TEST_F(FollowCamera, SizePicksTheBand) {
    using W = test::RunnerWorld;
    // Pairs such as 0.19 and 0.2, or 0.79 and 0.8, pin a threshold: the edge value itself belongs
    // to the higher band.
    struct Case {
        float v;
        Vector3 band;
    } cases[] = {
        {0.f, W::kDown},   {0.19f, W::kDown}, {0.2f, W::kMid},  {0.5f, W::kMid},
        {0.55f, W::kMidUp}, {0.79f, W::kMidUp}, {0.8f, W::kUp}, {1.f, W::kUp},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.v);
        w.slider->SetValue(c.v);
        // One frame is enough for the new band to be chosen, so it is compared exactly; the offset
        // gets 240 more frames to settle and a tolerance.
        w.Frames(1);
        EXPECT_EQ(w.camFollow->desiredOffset(), c.band);
        w.Frames(240);
        Vector3 off = w.vcam->followOffset;
        EXPECT_NEAR(off.y, c.band.y, 1e-3f);
        EXPECT_NEAR(off.z, c.band.z, 1e-3f);
    }
}

// From every band to every other: each axis moves monotonically toward the target and never past it.
TEST_F(FollowCamera, GlidesWithoutOvershoot) {
    using W = test::RunnerWorld;
    // Each value lies inside the band at the same index of the next array, so 0.7 goes with
    // kMidUp.
    const float values[] = {0.1f, 0.3f, 0.7f, 0.9f};
    const Vector3 bands[] = {W::kDown, W::kMid, W::kMidUp, W::kUp};
    for (int from = 0; from < 4; ++from)
        for (int to = 0; to < 4; ++to) {
            if (from == to) continue;
            SCOPED_TRACE(testing::Message() << from << " -> " << to);
            w.slider->SetValue(values[from]);
            // Settles on the starting band, so that motion left from the previous pair does not
            // leak into this one.
            w.Frames(400);
            w.slider->SetValue(values[to]);
            Vector3 target = bands[to];
            Vector3 prev = w.vcam->followOffset;
            for (int i = 0; i < 300; ++i) {
                // 43 of the 300 frames last 0.1 s and the rest 1/60 s, about 8.6 s of glide in
                // all.
                w.Frames(1, i % 7 == 0 ? 0.1 : 1.0 / 60.0);  // uneven frames too
                Vector3 cur = w.vcam->followOffset;
                for (int a = 0; a < 3; ++a) {
                    // The direction is taken afresh from the previous frame for each axis. An axis
                    // already exactly on its target skips both branches and is covered by the
                    // final distance check.
                    float dir = target[a] - prev[a];
                    if (dir > 0) {
                        EXPECT_GE(cur[a], prev[a] - 1e-5f);
                        EXPECT_LE(cur[a], target[a] + 1e-5f);
                    } else if (dir < 0) {
                        EXPECT_LE(cur[a], prev[a] + 1e-5f);
                        EXPECT_GE(cur[a], target[a] - 1e-5f);
                    }
                }
                prev = cur;
            }
            EXPECT_NEAR(glm::length(w.vcam->followOffset - target), 0.f, 1e-3f);
        }
}

// The size changes mid-glide, with the camera moving fast toward a band it is about to reach: the
// carried velocity must not carry it past the new band.
TEST_F(FollowCamera, NoOvershootWhenTheBandChangesMidGlide) {
    using W = test::RunnerWorld;
    // The size changes after k frames of 0.05 s, so from 0.05 s to 2 s into the glide.
    for (int k = 1; k <= 40; ++k) {
        SCOPED_TRACE(k);
        w.slider->SetValue(0.1f);
        w.Frames(400);
        w.slider->SetValue(0.9f);  // toward the high band
        w.Frames(k, 0.05);
        float y = w.vcam->followOffset.y;
        // Already past the middle-high band on an axis: nothing left to overshoot.
        if (y >= W::kMidUp.y || w.vcam->followOffset.z <= W::kMidUp.z) continue;
        w.slider->SetValue(0.7f);
        for (int i = 0; i < 200; ++i) {
            w.Frames(1, 0.05);
            // Toward the high band y rises and z falls, hence the opposite comparisons on the two
            // axes.
            ASSERT_LE(w.vcam->followOffset.y, W::kMidUp.y + 1e-5f);
            ASSERT_GE(w.vcam->followOffset.z, W::kMidUp.z - 1e-5f);
        }
        EXPECT_NEAR(w.vcam->followOffset.y, W::kMidUp.y, 1e-3f);
    }
}

TEST_F(FollowCamera, FinishBehaviourStopsTheGlideAndSwapsCameras) {
    auto* runCam = w.Make("RunCam");
    runCam->transform()->SetPosition(Vector3(0, 7, 0));
    auto* finishCam = w.Make("FinishCam");
    finishCam->transform()->SetPosition(Vector3(1, 2, 3));
    finishCam->SetActive(false);
    w.camFollow->cam = runCam->transform();
    w.camFollow->newCam = finishCam->transform();

    w.camFollow->OnFinishLine();
    EXPECT_FALSE(runCam->activeSelf());
    EXPECT_TRUE(finishCam->activeSelf());
    Vector3 p = finishCam->transform()->position();
    // The finish camera keeps its own x of 1, takes the run camera's height of 7, and ends 2
    // beyond its own z of 3.
    EXPECT_NEAR(p.x, 1.f, 1e-5f);
    EXPECT_NEAR(p.y, 7.f, 1e-5f);
    EXPECT_NEAR(p.z, 5.f, 1e-5f);

    Vector3 before = w.vcam->followOffset;
    w.slider->SetValue(1.f);
    w.Frames(60);
    // Exact equality: a full slider would otherwise pull the offset toward the high band during
    // those 60 frames.
    EXPECT_EQ(w.vcam->followOffset, before);
}

TEST_F(FollowCamera, FollowKeepsTheOffsetFromTheTarget) {
    w.camFollow->Target = w.runner->transform();
    w.camFollow->offset = Vector3(0, 2, -4);
    w.runner->transform()->SetPosition(Vector3(1, 0, 10));
    // Called directly with no frame run, so one call must land on the sum: (1, 0, 10) + (0, 2, -4)
    // = (1, 2, 6).
    w.camFollow->follow();
    EXPECT_EQ(w.camFollow->desirPos, Vector3(1, 2, 6));
    EXPECT_EQ(w.camFollow->transform()->localPosition(), Vector3(1, 2, 6));
}

TEST_F(FollowCamera, ComesBackWhenTheSizeIsApplied) {
    w.camFollow->gameObject()->SetActive(false);
    w.scale->OnRevive();
    EXPECT_TRUE(w.camFollow->gameObject()->activeSelf());
}

TEST(CameraMovementTest, ThreeBandsAndLooksAtThePlayer) {
    test::GameWorld w;
    auto* player = w.Make("Player");
    player->transform()->SetPosition(Vector3(0, 0, 20));
    auto* go = w.Make("Follower");
    auto* vc = go->AddComponent<VirtualCamera>();
    auto* cm = go->AddComponent<CameraMovement>();
    cm->Player = player->transform();
    cm->offset = Vector3(0, 4, -8);
    cm->_virtualCamera = vc;
    // Here 0.55 still belongs to the middle band and 0.56 to the upper one, whereas the follow
    // camera already leaves its middle band at 0.55.
    struct Case {
        float v;
        Vector3 band;
    } cases[] = {{0.05f, cm->scaleDownffsetValueSet}, {0.1f, cm->scaleMidffsetValueSet},
                 {0.55f, cm->scaleMidffsetValueSet}, {0.56f, cm->scaleUpffsetValueSet}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.v);
        for (int i = 0; i < 300; ++i) {
            cm->LerpBTWMinMax(c.v);
            w.Frames(1);
        }
        EXPECT_EQ(cm->desiredOffset(), c.band);
        EXPECT_NEAR(glm::length(vc->followOffset - c.band), 0.f, 1e-3f);
    }
    w.Frames(1);
    // The player at z 20 plus the offset (0, 4, -8) gives (0, 4, 12); from there the player lies
    // along (0, -4, 8), the direction expected below.
    EXPECT_NEAR(glm::length(go->transform()->position() - Vector3(0, 4, 12)), 0.f, 1e-4f);
    Vector3 fwd = go->transform()->forward();
    Vector3 want = glm::normalize(Vector3(0, -4, 8));
    EXPECT_NEAR(glm::dot(fwd, want), 1.f, 1e-4f);
}

}  // namespace
