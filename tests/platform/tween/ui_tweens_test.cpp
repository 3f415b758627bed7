/*
 * Runs UI tweens in a simulated world and checks their halfway values, their exact end values and
 * what happens when the target is gone. The tweens are started first and frames are then stepped
 * by hand, so the results depend on simulated time alone.
 */
#include <gtest/gtest.h>

#include "platform/tween/ui_tweens.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "fixtures/test_world.hpp"

using namespace jd;

namespace {
struct UiTweens : ::testing::Test {
    test::TestWorld w;
    // An eighth of a second is exact in binary, so 4 steps are exactly 0.5 s and 8 are exactly 1
    // s, with no rounding drift.
    void Steps(int n) { w.Frames(n, 0.125); }
};
}  // namespace

TEST_F(UiTweens, FillFadeAndAnchoredPositionReachTheirEnds) {
    auto* go = w.Make("panel");
    auto* image = go->AddComponent<Image>();
    auto* group = w.Make("group")->AddComponent<CanvasGroup>();
    auto* label = w.Make("label")->AddComponent<Text>();
    RectTransform* rect = RectTransform::Of(go);
    rect->anchoredPosition = Vector2(1, 2);
    auto* arrow = RectTransform::Of(w.Make("arrow"));
    arrow->anchoredPosition = Vector2(5, 0);

    Tweens::Fill(image, 0.f, 1.f).SetEase(Ease::Linear);
    Tweens::Fade(group, 0.f, 1.f).SetEase(Ease::Linear);
    Tweens::Fade(label, 0.25f, 1.f).SetEase(Ease::Linear);
    Tweens::AnchorPos(rect, Vector2(9, 10), 1.f).SetEase(Ease::Linear);
    Tweens::AnchorPosY(arrow, 4.f, 1.f).SetEase(Ease::Linear);
    Steps(4);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    // Halfway from the starting alpha of 1 to 0.25: 1 - 0.75 * 0.5 = 0.625.
    EXPECT_FLOAT_EQ(label->color.a, 0.625f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 5.f);
    EXPECT_FLOAT_EQ(arrow->anchoredPosition.y, 2.f);
    Steps(4);
    EXPECT_EQ(image->fillAmount(), 0.f);
    EXPECT_EQ(group->alpha, 0.f);
    EXPECT_EQ(label->color.a, 0.25f);
    EXPECT_EQ(rect->anchoredPosition, Vector2(9, 10));
    EXPECT_EQ(arrow->anchoredPosition, Vector2(5, 4));  // only y moves
    EXPECT_EQ(label->color.r, 1.f);
}

TEST_F(UiTweens, DestroyedWidgetStopsItsTween) {
    auto* image = w.Make("bar")->AddComponent<Image>();
    Tween t = Tweens::Fill(image, 0.f, 1.f);
    Steps(2);
    // Only 0.25 s of the 1 s tween has run, so the target goes away midway.
    DestroyImmediate(image);
    Steps(8);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(Tweens::Fill(nullptr, 1.f, 1.f).IsActive());
    EXPECT_TRUE(w.Logged("tween: a fill tween needs a live target"));
}
