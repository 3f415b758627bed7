#include <gtest/gtest.h>

#include "game/game/game_data.hpp"
#include "game/ui/tutorial_hand.hpp"
#include "game/ui/tutorial_point.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/rect_transform.hpp"
#include "fixtures/rewards_world.hpp"

using namespace jd;

namespace {
constexpr float kPointAt = 20.f;

// A tutorial point of the given kind on a straight track, the blob run into it at `size`.
struct AtThePoint : test::RewardsWorld {
    AtThePoint(TutorialPoint::TutorialTargetPos kind, float target, float size) {
        Track(200.f);
        GameObject* p = Spawn("rewards/tutorial_point", Vector3(0.f, 0.f, kPointAt));
        point = p->AddComponent<TutorialPoint>();
        point->tutorialTargetPos = kind;
        point->DesiredValue = target;
        Size(size);
        Run();
        Seconds(4.0);
    }
    bool HandShown() const { return Shown("Canvas/TutorialHand"); }
    TutorialHand* hand() const { return gm->tutorialHand.get(); }
    TutorialPoint* point = nullptr;
};
}  // namespace

// Which arrivals halt: the wrong size on levels 1 and 2 only; a size exactly on the target counts as
// reached for both kinds.
TEST(TutorialTest, OnlyAWrongSizeOnTheFirstTwoLevelsHaltsTheRun) {
    using K = TutorialPoint::TutorialTargetPos;
    struct Case {
        int level;
        K kind;
        float size;
        bool halts;
    } cases[] = {
        {1, K::Max, 0.35f, true},  {2, K::Max, 0.35f, true},  {3, K::Max, 0.35f, false},
        {1, K::Max, 0.6f, false},  {1, K::Min, 0.35f, true},  {1, K::Min, 0.3f, false},
        {1, K::Min, 0.2f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.kind == K::Max ? " grow to 0.6" : " shrink to 0.3") +
                     " at " + std::to_string(c.size));
        GameData::VisibleLevelId = c.level;
        AtThePoint w(c.kind, c.kind == K::Max ? 0.6f : 0.3f, c.size);
        EXPECT_EQ(w.Halted(), c.halts);
        EXPECT_EQ(w.HandShown(), c.halts);
        if (c.halts) {
            EXPECT_LT(w.z(), kPointAt + 1.f);
        } else {
            EXPECT_GT(w.z(), kPointAt + 5.f);
        }
        EXPECT_FALSE(w.point->GetComponent<Collider>()->enabled()) << "each point fires once";
    }
}

// While halted the hand sweeps from the knob toward the slider's big end, each sweep from where the knob
// is now; in the first frame the size passes the target the hand goes and the blob runs on.
TEST(TutorialTest, TheHandFollowsTheKnobAndGoesTheFrameTheTargetIsPassed) {
    AtThePoint w(TutorialPoint::TutorialTargetPos::Max, 0.6f, 0.35f);
    ASSERT_TRUE(w.Halted());
    ASSERT_TRUE(w.HandShown());
    EXPECT_TRUE(w.Shown("Canvas/TutorialSpotlight"));
    RectTransform* hand = w.hand()->Hand.get();
    RectTransform* knob = w.hand()->SliderBtn.get();
    RectTransform* end = w.hand()->MaxPos.get();
    const float span = TutorialHand::ScreenPos(end).y - TutorialHand::ScreenPos(knob).y;
    ASSERT_GT(span, 50.f) << "the big end is above the knob";

    // A new sweep shows as the hand jumping back down; at most one sweep (2 s) away.
    auto nextSweep = [&] {
        float prev = TutorialHand::ScreenPos(hand).y;
        for (int i = 0; i < 150; ++i) {
            w.Frames(1);
            const float y = TutorialHand::ScreenPos(hand).y;
            if (y < prev - span * 0.3f) return true;
            prev = y;
        }
        return false;
    };
    ASSERT_TRUE(nextSweep());
    EXPECT_NEAR(TutorialHand::ScreenPos(hand).y, TutorialHand::ScreenPos(knob).y, span * 0.05f);
    w.Seconds(1.9);
    EXPECT_GT(TutorialHand::ScreenPos(hand).y, TutorialHand::ScreenPos(knob).y + span * 0.8f);

    // The player drags a little (still short of the target): the next sweep starts at the new knob.
    w.scale()->_ScaleSlider->SetValue(0.5f);
    w.Frames(1);
    ASSERT_TRUE(w.Halted());
    ASSERT_TRUE(nextSweep());
    EXPECT_NEAR(TutorialHand::ScreenPos(hand).y, TutorialHand::ScreenPos(knob).y, span * 0.05f);

    w.scale()->_ScaleSlider->SetValue(0.61f);
    w.Frames(1);
    EXPECT_FALSE(w.Halted()) << "released in the frame the size passed";
    EXPECT_FALSE(w.HandShown());
    EXPECT_FALSE(w.Shown("Canvas/TutorialSpotlight"));
    EXPECT_FALSE(w.hand()->tween.IsActive());
    const float z = w.z();
    w.Seconds(1.0);
    EXPECT_GT(w.z(), z + 3.f);
    for (auto& l : w.Problems()) ADD_FAILURE() << l;
}
