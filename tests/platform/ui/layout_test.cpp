/*
 * Checks the arithmetic that turns anchors, pivots and sizes into screen rectangles, first at
 * scale 1, then under parents, local scale and canvas scale. Screen space has its origin at the
 * bottom left with y pointing up. The tests write plain fields on RectTransform, Canvas and the
 * static Screen and read the rects back without running a frame, so the results must follow the
 * current fields. Offsets and sizes are in canvas units, while the expected world rects are in
 * pixels.
 */
#include "fixtures/ui_fixture.hpp"

using namespace jd;

namespace {

struct LayoutCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    jd::Rect want;  // screen pixels on the 1080x1920 canvas at scale 1
};

// Size is the anchor span plus sizeDelta. The pivot point lies at the pivot's fraction of the
// anchor span, moved by anchoredPosition, and the rect is laid around it. With partial anchors and
// the pivot at max, x spans 270..810, so the width is 540 + 20 = 560, the pivot sits at 810 + 5 =
// 815 and the left edge at 815 - 560 = 255.
const LayoutCase kCases[] = {
    {"centred point anchor", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {0, 0}, {440, 910, 200, 100}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {10, 20, 100, 50}},
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}, {970, 1850, 100, 50}},
    {"stretched to fill", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
    {"stretched with insets", {0, 0}, {1, 1}, {.5f, .5f}, {-100, -200}, {0, 0}, {50, 100, 980, 1720}},
    {"top bar stretched across", {0, 1}, {1, 1}, {.5f, 1}, {-40, 150}, {0, -30}, {20, 1740, 1040, 150}},
    {"off-centre pivot", {.5f, .5f}, {.5f, .5f}, {.25f, .75f}, {200, 100}, {100, 0}, {590, 885, 200, 100}},
    {"partial anchors, pivot at min", {.25f, 0}, {.75f, .5f}, {0, 0}, {20, 10}, {5, 5}, {275, 5, 560, 970}},
    {"partial anchors, pivot at max", {.25f, 0}, {.75f, .5f}, {1, 1}, {20, 10}, {5, 5}, {255, -5, 560, 970}},
};

}  // namespace

TEST(RectLayoutTest, AnchorsPivotSizeAndPositionGiveTheScreenRect) {
    test::UIWorld w;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        auto* rt = w.Node(c.what, {0, 0}, {0, 0});
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->anchoredPosition = c.anchoredPosition;
        test::ExpectRect(rt->GetWorldRect(), c.want);
        // The local rect has its origin at the pivot.
        jd::Rect local = rt->rect();
        // For the off-centre pivot this gives -200 * .25 = -50, and -100 * .75 = -75 for y.
        EXPECT_NEAR(local.x, -c.want.width * c.pivot.x, 1e-3f);
        EXPECT_NEAR(local.y, -c.want.height * c.pivot.y, 1e-3f);
        EXPECT_NEAR(local.width, c.want.width, 1e-3f);
    }
}

TEST(RectLayoutTest, NestedRectsFollowTheirParentsAndItsScale) {
    test::UIWorld w;
    auto* panel = w.Node("Panel", {.5f, .5f}, {200, 100});
    auto* inner = w.Node("Inner", {0, 0}, {0, 0}, {0, 0}, panel->gameObject());
    inner->Stretch(10, 10, 10, 10);
    auto* corner = w.Node("Corner", {1, 0}, {20, 20}, {0, 0}, inner->gameObject());
    test::ExpectRect(panel->GetWorldRect(), {440, 910, 200, 100});
    test::ExpectRect(inner->GetWorldRect(), {450, 920, 180, 80});
    // The inner rect's bottom-right corner is (630, 920). The node ends there and starts at 610,
    // so its pivot matches its anchor.
    test::ExpectRect(corner->GetWorldRect(), {610, 920, 20, 20});

    // Uneven insets move the centre too.
    inner->Stretch(30, 0, 10, 20);
    // The insets go left, bottom, right, top: the panel's 440..640 by 910..1010 shrinks to
    // 470..630 by 910..990.
    test::ExpectRect(inner->GetWorldRect(), {470, 910, 160, 80});

    // Scale applies about the pivot, to the subtree as well.
    panel->transform()->SetLocalScale({2, 2, 1});
    auto* badge = w.Node("Badge", {1, 1}, {20, 10}, {0, 0}, panel->gameObject());
    // The pivot (540, 960) stays put while the size doubles around it.
    test::ExpectRect(panel->GetWorldRect(), {340, 860, 400, 200});
    test::ExpectRect(badge->GetWorldRect(), {700, 1040, 40, 20});
    // And back from the screen to the badge's local space.
    Vector2 local = badge->ScreenToLocal({700, 1040});
    // The badge's pivot is its top-right corner at (740, 1060), and the panel's scale of 2 is
    // divided out: (700 - 740) / 2 = -20 and (1040 - 1060) / 2 = -10.
    EXPECT_NEAR(local.x, -20.f, 1e-4f);
    EXPECT_NEAR(local.y, -10.f, 1e-4f);

    // A plain object without a rect passes its parent's rect through.
    auto* group = w.Make("Group", panel->transform());
    // The child anchors to the panel's bottom-left corner, (340, 860), and its 10 units become 20
    // pixels because the panel's scale passes through the group too.
    auto* child = w.Node("Child", {0, 0}, {10, 10}, {0, 0}, group);
    test::ExpectRect(child->GetWorldRect(), {340, 860, 20, 20});
}

TEST(CanvasScaleTest, ScaleFollowsTheScreenAndTheMatchSetting) {
    struct Case {
        int w, h;
        Canvas::ScreenMatchMode mode;
        // 0 follows the width ratio, 1 the height ratio.
        float match;
        // Screen pixels per canvas unit.
        float scale;
    };
    // The ratios are taken against 1080x1920 and blended as powers: (w / 1080)^(1 - match) * (h /
    // 1920)^match. For 2160x960 at .5 that is sqrt(2 * .5) = 1, where a plain average would give
    // 1.25. Expand takes the smaller ratio and Shrink the larger, so at 1080x2340 they give 1 and
    // 1.21875.
    const Case cases[] = {
        {1080, 1920, Canvas::ScreenMatchMode::MatchWidthOrHeight, 0.f, 1.f},
        {540, 960, Canvas::ScreenMatchMode::MatchWidthOrHeight, 0.f, .5f},
        {540, 960, Canvas::ScreenMatchMode::MatchWidthOrHeight, 1.f, .5f},
        {2160, 3840, Canvas::ScreenMatchMode::MatchWidthOrHeight, .5f, 2.f},
        {1080, 2340, Canvas::ScreenMatchMode::MatchWidthOrHeight, 0.f, 1.f},
        {1080, 2340, Canvas::ScreenMatchMode::MatchWidthOrHeight, 1.f, 1.21875f},
        {1080, 2340, Canvas::ScreenMatchMode::MatchWidthOrHeight, .5f, 1.1039701f},  // sqrt(1.21875)
        {1440, 1920, Canvas::ScreenMatchMode::MatchWidthOrHeight, 0.f, 1.3333334f},
        {1440, 1920, Canvas::ScreenMatchMode::MatchWidthOrHeight, 1.f, 1.f},
        {2160, 960, Canvas::ScreenMatchMode::MatchWidthOrHeight, .5f, 1.f},  // twice as wide, half as tall
        {1080, 2340, Canvas::ScreenMatchMode::Expand, 0.f, 1.f},
        {1080, 2340, Canvas::ScreenMatchMode::Shrink, 0.f, 1.21875f},
        {1080, 1920, Canvas::ScreenMatchMode::MatchWidthOrHeight, 7.f, 1.f},  // match is clamped
    };
    test::UIWorld w;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        Screen::width = c.w;
        Screen::height = c.h;
        w.canvas->screenMatchMode = c.mode;
        w.canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(w.canvas->scaleFactor(), c.scale, 1e-5f);
        // The canvas size is the screen measured in canvas units: 1080 / 1.21875 is about 886 for
        // the tall screen matched on height.
        EXPECT_NEAR(w.canvas->canvasSize().x, c.w / c.scale, 1e-2f);
        // The root canvas always covers the screen exactly.
        test::ExpectRect(RectTransform::Of(w.canvasGo)->GetWorldRect(), {0, 0, float(c.w), float(c.h)}, 1e-2f);
    }
    w.canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    w.canvas->constantScaleFactor = 1.5f;
    // The screen is still 1080x1920 from the last case, which would scale to 1, so 1.5 shows that
    // this mode ignores it.
    EXPECT_FLOAT_EQ(w.canvas->scaleFactor(), 1.5f);
    // Bad settings from content fall back to 1 instead of dividing by zero.
    w.canvas->uiScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    w.canvas->referenceResolution = {0, 1920};
    EXPECT_FLOAT_EQ(w.canvas->scaleFactor(), 1.f);
}

TEST(CanvasScaleTest, ElementsLandWhereTheyShouldOnOtherScreens) {
    test::UIWorld w;
    auto* centre = w.Node("Centre", {.5f, .5f}, {200, 100});
    auto* corner = w.Node("Corner", {1, 1}, {100, 50}, {-10, -20});
    auto* bar = w.Node("Bar", {0, 0}, {0, 0});
    bar->anchorMin = {0, 0};
    bar->anchorMax = {1, 0};
    bar->pivot = {.5f, 0};
    // The anchors already span the full width, so a zero x delta keeps the bar as wide as the
    // canvas.
    bar->sizeDelta = {0, 100};

    // The default 540x960 window: everything at half size.
    Screen::width = 540;
    Screen::height = 960;
    test::ExpectRect(centre->GetWorldRect(), {220, 455, 100, 50});
    // The margins shrink along with the size: 540 - 10 * .5 - 50 = 485 and 960 - 20 * .5 - 25 =
    // 925.
    test::ExpectRect(corner->GetWorldRect(), {485, 925, 50, 25});
    test::ExpectRect(bar->GetWorldRect(), {0, 0, 540, 50});

    // A tall phone matched on height: the canvas is narrower than the reference, corners stay in corners.
    Screen::width = 1080;
    Screen::height = 2340;
    w.canvas->matchWidthOrHeight = 1.f;
    const float s = 1.21875f;
    test::ExpectRect(centre->GetWorldRect(), {540 - 100 * s, 1170 - 50 * s, 200 * s, 100 * s});
    // 110 is the 10-unit margin plus the width of 100, and 70 is the 20-unit margin plus the
    // height of 50.
    test::ExpectRect(corner->GetWorldRect(), {1080 - 110 * s, 2340 - 70 * s, 100 * s, 50 * s});
    test::ExpectRect(bar->GetWorldRect(), {0, 0, 1080, 100 * s});
}

TEST(CanvasScaleTest, NestedCanvasesShareTheRootScaleAndSortOnlyWhenTheyOverride) {
    test::UIWorld w;
    Screen::width = 540;
    Screen::height = 960;
    auto* popup = w.Node("Popup", {.5f, .5f}, {400, 400});
    auto* nested = popup->gameObject()->AddComponent<Canvas>();
    w.canvas->sortingOrder = 3;
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), w.canvas);
    EXPECT_FLOAT_EQ(nested->scaleFactor(), .5f);
    // 400 units at the root's .5 make 200 pixels. Applying the scale again for the nested canvas
    // would give 100.
    test::ExpectRect(popup->GetWorldRect(), {170, 380, 200, 200});
    // Without overrideSorting the nested canvas answers with the root's order.
    EXPECT_EQ(nested->effectiveSortingOrder(), 3);
    nested->overrideSorting = true;
    nested->sortingOrder = 9;
    EXPECT_EQ(nested->effectiveSortingOrder(), 9);
}
