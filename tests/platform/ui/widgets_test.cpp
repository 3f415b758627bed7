/*
 * Exercises sliders, filled images and toggles through simulated pointer input and through direct
 * setters. Pointer positions are screen pixels and the canvas runs at scale 1, so expected values
 * can be worked out from the track's place on screen. Posted presses and drags take effect when
 * w.Frames(1) runs, while setters act at once. The change lists record what listeners were told,
 * which separates a real change from a repeated or silent one.
 */
#include <cmath>
#include <vector>

#include "fixtures/ui_fixture.hpp"

using namespace jd;

namespace {

// A horizontal slider like the size slider: 800 x 40 in the middle of the screen (x 140..940, y 940..980),
// a stretched fill area and a handle slide area, a 40-unit-wide handle.
struct SliderWorld : test::UIWorld {
    SliderWorld(Vector2 size = {800, 40}) {
        root = Box("Slider", {.5f, .5f}, size);
        auto* fillArea = Node("Fill Area", {0, 0}, {0, 0}, {0, 0}, root->gameObject());
        fillArea->Stretch();
        fill = Box("Fill", {0, 0}, {0, 0}, {0, 0}, fillArea->gameObject());
        // The slider moves the fill's anchors, so any size delta would be added on top of the
        // value's share of the track.
        fill->rectTransform()->sizeDelta = {0, 0};
        auto* handleArea = Node("Handle Slide Area", {0, 0}, {0, 0}, {0, 0}, root->gameObject());
        handleArea->Stretch();
        // Zero height adds nothing to the anchored height, so on a horizontal slider the handle is
        // as tall as the track.
        handle = Box("Handle", {0, 0}, {40, 0}, {0, 0}, handleArea->gameObject());
        // A centred pivot puts the middle of the handle on the value's point on the track.
        handle->rectTransform()->pivot = {.5f, .5f};
        slider = root->gameObject()->AddComponent<Slider>();
        slider->fillRect = fill->rectTransform();
        slider->handleRect = handle->rectTransform();
        // The callback holds this, so a SliderWorld must stay where it was built.
        slider->onValueChanged += [this](float v) { changes.push_back(v); };
        // Places fill and handle for the starting value now that both references are set.
        slider->UpdateVisuals();
    }
    Vector2 At(float x) const { return {x, 960}; }
    Image* root;
    Image* fill;
    Image* handle;
    Slider* slider;
    std::vector<float> changes;
};

}  // namespace

TEST(SliderTest, DraggingMapsThePointerAlongTheTrackWithClamping) {
    SliderWorld w;
    // (340 - 140) / 800 = .25. The handle still sits at x 120..160, so this press lands on the
    // track and the value jumps to it.
    ui::PressAt(w.At(340));  // a quarter of the way along
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.slider->value(), .25f);
    ui::DragTo(w.At(740));
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.slider->value(), .75f);
    // Past the end clamps, and staying clamped raises nothing more.
    ui::DragTo(w.At(2000));
    w.Frames(1);
    ui::DragTo(w.At(3000));
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.slider->value(), 1.f);
    // The finger may leave the slider vertically and keeps dragging.
    ui::DragTo({-100, 200});
    ui::ReleaseAt({-100, 200});
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.slider->value(), 0.f);
    // The drags to 2000 and 3000 both clamp to 1 and leave a single entry.
    EXPECT_EQ(w.changes, (std::vector<float>{.25f, .75f, 1.f, 0.f}));

    // A release does not move it; a drag after release does nothing.
    ui::DragTo(w.At(540));
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.slider->value(), 0.f);
}

TEST(SliderTest, FillAndHandleFollowTheValue) {
    SliderWorld w;
    w.slider->SetValue(.25f);
    // A quarter of 800 is 200, so the fill covers x 140..340 and the 40-wide handle is centred on
    // 340.
    test::ExpectRect(w.fill->rectTransform()->GetWorldRect(), {140, 940, 200, 40});
    test::ExpectRect(w.handle->rectTransform()->GetWorldRect(), {320, 940, 40, 40});
    w.slider->direction = Slider::Direction::RightToLeft;
    // Assigning direction is a plain field write, so the visuals are refreshed by hand before they
    // are read.
    w.slider->UpdateVisuals();
    test::ExpectRect(w.fill->rectTransform()->GetWorldRect(), {740, 940, 200, 40});
    EXPECT_NEAR(w.handle->rectTransform()->GetWorldRect().center().x, 740.f, 1e-3f);

    // A filled image as the fill: its fill amount shows the value, its rect stays whole.
    w.slider->direction = Slider::Direction::LeftToRight;
    w.fill->type = Image::Type::Filled;
    w.fill->fillMethod = Image::FillMethod::Horizontal;
    // The new value refreshes the visuals itself and picks up the direction and image type set
    // just above.
    w.slider->SetValue(.6f);
    EXPECT_FLOAT_EQ(w.fill->fillAmount(), .6f);
    test::ExpectRect(w.fill->rectTransform()->GetWorldRect(), {140, 940, 800, 40});
}

TEST(SliderTest, GrabbingTheHandleKeepsTheValueUntilItMoves) {
    SliderWorld w;
    // The silent setter must move the handle as well, or the press below would miss it.
    w.slider->SetValueWithoutNotify(.5f);  // handle centre at x 540
    ui::PressAt(w.At(550));                // 10 px right of the handle's centre
    w.Frames(1);
    // Taking the pointer position as the value would give (550 - 140) / 800 = .5125. The 10 px
    // between pointer and handle centre is kept for the whole drag instead.
    EXPECT_FLOAT_EQ(w.slider->value(), .5f);
    EXPECT_TRUE(w.changes.empty());
    ui::DragTo(w.At(650));
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.slider->value(), .625f);  // (650 - 140 - 10) / 800
    ui::ReleaseAt(w.At(650));
    w.Frames(1);
}

TEST(SliderTest, SetValueClampsAndNotifiesOnlyOnChange) {
    SliderWorld w;
    w.slider->SetValue(.5f);
    w.slider->SetValue(.5f);
    w.slider->SetValueWithoutNotify(.7f);
    EXPECT_FLOAT_EQ(w.slider->value(), .7f);
    w.slider->SetValue(5.f);
    w.slider->SetValue(-3.f);
    // NaN leaves the value at 0, so nothing is added to the list.
    w.slider->SetValue(NAN);
    EXPECT_FLOAT_EQ(w.slider->value(), 0.f);
    EXPECT_EQ(w.changes, (std::vector<float>{.5f, 1.f, 0.f}));

    // A narrower range set by content pulls the value in (read clamped, no notification).
    w.slider->SetValue(.8f);
    w.slider->maxValue = .5f;
    EXPECT_FLOAT_EQ(w.slider->value(), .5f);
    EXPECT_FLOAT_EQ(w.slider->normalizedValue(), 1.f);
    w.slider->SetValue(.5f);  // what it reads already: no change
    w.slider->minValue = .2f;
    w.slider->SetNormalizedValue(.5f);
    EXPECT_FLOAT_EQ(w.slider->value(), .35f);
    // The three from before plus .8 and .35, the middle of .2.. .5. Narrowing the range and
    // setting .5 again add none.
    EXPECT_EQ(w.changes.size(), 5u);
    // A range given backwards still clamps.
    w.slider->minValue = 1.f;
    w.slider->maxValue = 0.f;
    w.slider->SetValue(3.f);
    EXPECT_FLOAT_EQ(w.slider->value(), 1.f);
}

TEST(SliderTest, WholeNumbersRoundEveryWayTheValueIsSet) {
    SliderWorld w;
    w.slider->maxValue = 10.f;
    w.slider->SetValue(3.6f);
    w.slider->wholeNumbers = true;
    // The 3.6 was stored before wholeNumbers was switched on, so the rounding also has to happen
    // on reading.
    EXPECT_FLOAT_EQ(w.slider->value(), 4.f);
    w.slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(w.slider->value(), 3.f);
    w.changes.clear();
    // At value 3 the handle covers x 360..400 and this press is at 404, just beside it, so no grab
    // offset shifts the positions that follow. 3.3 rounds to the current 3 and raises nothing.
    ui::PressAt(w.At(140 + 800 * .33f));  // 3.3
    ui::DragTo(w.At(140 + 800 * .34f));   // 3.4: the same whole number
    ui::DragTo(w.At(140 + 800 * .76f));   // 7.6
    ui::ReleaseAt(w.At(140 + 800 * .76f));
    w.Frames(1);
    EXPECT_EQ(w.changes, (std::vector<float>{8.f}));
}

TEST(SliderTest, VerticalAndReversedDirections) {
    SliderWorld w({40, 800});  // x 520..560, y 560..1360
    w.slider->direction = Slider::Direction::BottomToTop;
    w.Tap({540, 760});
    EXPECT_FLOAT_EQ(w.slider->value(), .25f);
    w.slider->direction = Slider::Direction::TopToBottom;
    // From the top, y 760 is (1360 - 760) / 800 = .75 of the way. The different x has no effect on
    // a vertical slider.
    w.Tap({530, 760});
    EXPECT_FLOAT_EQ(w.slider->value(), .75f);
    // The fill hangs from the top end, so its lower anchor is 1 - .75.
    EXPECT_FLOAT_EQ(w.fill->rectTransform()->anchorMin.y, .25f);
    EXPECT_FLOAT_EQ(w.fill->rectTransform()->anchorMax.y, 1.f);
}

TEST(SliderTest, ANonInteractableSliderIgnoresThePointer) {
    SliderWorld w;
    w.slider->interactable = false;
    ui::PressAt(w.At(340));
    ui::DragTo(w.At(740));
    ui::ReleaseAt(w.At(740));
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.slider->value(), 0.f);
    // The slider's own flag is on again, so only the group on the canvas above it blocks the
    // pointer now.
    auto* group = w.canvasGo->AddComponent<CanvasGroup>();
    w.slider->interactable = true;
    group->interactable = false;
    w.Tap(w.At(340));
    EXPECT_FLOAT_EQ(w.slider->value(), 0.f);
    EXPECT_TRUE(w.changes.empty());
}

TEST(ImageTest, FillAmountIsClamped) {
    test::UIWorld w;
    auto* img = w.Box("Bar", {.5f, .5f}, {100, 10});
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.f);
    // NaN needs its own care: comparisons with it are false, so a plain std::clamp would let it
    // through.
    const std::pair<float, float> cases[] = {{.3f, .3f}, {1.5f, 1.f}, {-1.f, 0.f}, {NAN, 0.f}, {INFINITY, 1.f}, {0.f, 0.f}};
    for (auto [in, want] : cases) {
        img->SetFillAmount(in);
        EXPECT_FLOAT_EQ(img->fillAmount(), want) << in;
    }
}

TEST(ToggleTest, ClickFlipsItAndShowsTheCheckMark) {
    test::UIWorld w;
    auto* box = w.Box("Toggle", {.5f, .5f}, {100, 100});
    auto* check = w.Box("Check", {.5f, .5f}, {50, 50}, {}, box->gameObject());
    // The check mark covers the tap point, and with this off the tap hits the box that carries the
    // toggle.
    check->raycastTarget = false;
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged += [&](bool on) { seen.push_back(on); };
    // The toggle starts off, and after a frame its check mark is disabled to match.
    w.Frames(1);
    EXPECT_FALSE(check->enabled());
    w.Tap({540, 960});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    w.Tap({540, 960});
    // The silent setter still updates the check mark but calls no listener, so only the two taps
    // are recorded.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(check->enabled());
}
