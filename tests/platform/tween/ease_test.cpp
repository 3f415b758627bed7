#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/ease.hpp"

using namespace jd;

namespace {
struct EaseCase {
    Ease ease;
    float quarter, half;  // values at t = 0.25 and t = 0.5, worked out by hand from the formulas
};

// Written out from the closed forms: sin/cos of pi/8 and pi/4, powers of a quarter and a half, and the
// back eases with s = 1.70158 (c3 = 2.70158).
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InSine, 0.0761205f, 0.2928932f},
    {Ease::OutSine, 0.3826834f, 0.7071068f},
    {Ease::InOutSine, 0.1464466f, 0.5f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 0.578125f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InBack, 2.70158f / 64.f - 1.70158f / 16.f, 2.70158f / 8.f - 1.70158f / 4.f},
    {Ease::OutBack, 1.f - 2.70158f * 27.f / 64.f + 1.70158f * 9.f / 16.f, 1.f - 2.70158f / 8.f + 1.70158f / 4.f},
};
}  // namespace

TEST(Ease, EndPointsAndKnownValuesOfEveryEase) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_NEAR(EaseValue(c.ease, 0.f), 0.f, 1e-6f);
        EXPECT_NEAR(EaseValue(c.ease, 1.f), 1.f, 1e-6f);
        EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.quarter, 1e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5f);
        EXPECT_EQ(ParseEase(EaseName(c.ease)), c.ease);  // names round-trip for content
    }
    EXPECT_EQ(ParseEase("outquad"), std::nullopt);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(Ease, BackEasesLeaveTheRangeByAboutTenPercent) {
    float maxOut = 0.f, minIn = 0.f;
    for (int i = 0; i <= 1000; ++i) {
        float t = i / 1000.f;
        maxOut = std::max(maxOut, EaseValue(Ease::OutBack, t));
        minIn = std::min(minIn, EaseValue(Ease::InBack, t));
    }
    EXPECT_NEAR(maxOut, 1.1f, 0.002f);  // the well-known 10 % overshoot of s = 1.70158
    EXPECT_NEAR(minIn, -0.1f, 0.002f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.58f), 1.099f);  // the peak, at 1 - 2s / 3(s + 1)
}

TEST(AnimationCurve, HermiteBetweenKeysUsesTheTangents) {
    // Flat tangents: the classic smoothstep 3s^2 - 2s^3.
    AnimationCurve flat = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
    // Tangents equal to the chord slope give a straight line.
    AnimationCurve line = AnimationCurve::Linear(0.f, 2.f, 2.f, 6.f);
    EXPECT_NEAR(line.Evaluate(0.5f), 3.f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(1.5f), 5.f, 1e-5f);
    // Steep leaving tangent, flat arriving one, on a segment of length 2:
    // h10 * dt * m0 at s = 0.5 is 0.125 * 2 * 4 = 1, plus the 0.5 of the values.
    AnimationCurve steep{{0.f, 0.f, 0.f, 4.f}, {2.f, 1.f, 0.f, 0.f}};
    EXPECT_NEAR(steep.Evaluate(1.f), 1.5f, 1e-5f);
    // Three keys given out of order are sorted; each segment uses its own neighbours.
    AnimationCurve bump{{2.f, 0.f, 0.f, 0.f}, {0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}};
    ASSERT_EQ(bump.length(), 3u);
    EXPECT_EQ(bump[0].time, 0.f);
    EXPECT_NEAR(bump.Evaluate(1.f), 1.f, 1e-6f);
    EXPECT_NEAR(bump.Evaluate(1.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(bump.Evaluate(0.25f), 0.15625f, 1e-6f);
}

TEST(AnimationCurve, ClampsOutsideTheKeysAndHandlesStepsAndEdits) {
    AnimationCurve c{{1.f, 3.f, 0.f, 0.f}, {2.f, 5.f, 0.f, 0.f}};
    EXPECT_EQ(c.Evaluate(-10.f), 3.f);
    EXPECT_EQ(c.Evaluate(1.f), 3.f);
    EXPECT_EQ(c.Evaluate(2.f), 5.f);
    EXPECT_EQ(c.Evaluate(99.f), 5.f);
    EXPECT_EQ(AnimationCurve{}.Evaluate(0.5f), 0.f);
    EXPECT_EQ((AnimationCurve{{0.f, 7.f, 0.f, 0.f}}.Evaluate(3.f)), 7.f);

    AnimationCurve step{{0.f, 1.f, 0.f, INFINITY}, {1.f, 2.f, 0.f, 0.f}};
    EXPECT_EQ(step.Evaluate(0.99f), 1.f);
    EXPECT_EQ(step.Evaluate(1.f), 2.f);

    EXPECT_EQ(c.AddKey(1.5f, 10.f), 1);
    EXPECT_EQ(c.AddKey(1.5f, 11.f), -1);  // same time: refused
    EXPECT_EQ(c.Evaluate(1.5f), 10.f);
    EXPECT_EQ(c.AddKey(0.f, 0.f), 0);
    EXPECT_EQ(c.Evaluate(-1.f), 0.f);
}
