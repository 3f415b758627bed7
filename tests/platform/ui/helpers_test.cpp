/*
 * Builds a small level screen and drives its button and slider by object path. A reachable widget
 * reacts as it would to a finger; otherwise the call returns false, changes nothing and logs the
 * reason. Callbacks in the shared fixture count clicks and keep the last slider value, so the
 * tests see what the widgets reported.
 */
#include "fixtures/ui_fixture.hpp"

using namespace jd;

namespace {

// Canvas/FailPanel/Revive and Canvas/HUD/Size, as a level screen has them.
struct Screens : test::UIWorld {
    // The callbacks capture this, so a Screens must stay where it was built: a copy's widgets
    // would still report to the first object.
    Screens() {
        panel = Node("FailPanel", {.5f, .5f}, {800, 800})->gameObject();
        revive = ButtonAt("Revive", {.5f, .5f}, {300, 120}, {0, -200}, panel);
        revive->onClick += [this] { ++clicks; };
        hud = Node("HUD", {.5f, .5f}, {1080, 300})->gameObject();
        auto* track = Box("Size", {.5f, .5f}, {800, 40}, {}, hud);
        slider = track->gameObject()->AddComponent<Slider>();
        slider->onValueChanged += [this](float v) { last = v; };
    }
    GameObject* panel;
    Button* revive;
    GameObject* hud;
    Slider* slider;
    int clicks = 0;
    // Starts outside the slider's 0 to 1 range, so a callback that never ran shows up as -1.
    float last = -1;
};

}  // namespace

TEST(ClickByPathTest, ClicksAReachableButton) {
    Screens w;
    EXPECT_TRUE(ui::ClickByPath("Canvas/FailPanel/Revive"));
    EXPECT_TRUE(ui::ClickByPath("/Canvas/FailPanel/Revive"));
    EXPECT_EQ(w.clicks, 2);
    Vector2 c;
    ASSERT_TRUE(ui::ScreenCenterOf("Canvas/FailPanel/Revive", c));
    // The panel is centred at (540, 960) and the button is offset from that by (0, -200): 960 -
    // 200 = 760.
    EXPECT_EQ(c, Vector2(540, 760));
    // The same button, tapped where it is on screen.
    w.Tap(c);
    EXPECT_EQ(w.clicks, 3);
}

TEST(ClickByPathTest, RefusesWhatAPlayerCouldNotClickAndSaysWhy) {
    struct Case {
        const char* what;
        std::function<void(Screens&)> setup;
        const char* path;
        const char* reason;
    };
    // When an ancestor is at fault the reason names it; an object switched off itself gets the
    // plain text.
    const Case cases[] = {
        {"missing", [](Screens&) {}, "Canvas/FailPanel/Retry", "there is no such object"},
        {"hidden parent", [](Screens& s) { s.panel->SetActive(false); }, "Canvas/FailPanel/Revive",
         "it is inactive (hidden by 'Canvas/FailPanel')"},
        {"hidden itself", [](Screens& s) { s.revive->gameObject()->SetActive(false); }, "Canvas/FailPanel/Revive",
         "it is inactive"},
        {"not a button", [](Screens&) {}, "Canvas/FailPanel", "it has no button"},
        {"not interactable", [](Screens& s) { s.revive->interactable = false; }, "Canvas/FailPanel/Revive",
         "its button is not interactable"},
        {"button disabled", [](Screens& s) { s.revive->SetEnabled(false); }, "Canvas/FailPanel/Revive",
         "its button is disabled"},
        {"group locked", [](Screens& s) { s.panel->AddComponent<CanvasGroup>()->interactable = false; },
         "Canvas/FailPanel/Revive", "the canvas group on 'Canvas/FailPanel' is not interactable"},
        {"group see-through", [](Screens& s) { s.panel->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         "Canvas/FailPanel/Revive", "the canvas group on 'Canvas/FailPanel' lets pointers through"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new world, because its setup hides or locks things and nothing puts
        // them back.
        Screens w;
        c.setup(w);
        EXPECT_FALSE(ui::ClickByPath(c.path));
        EXPECT_EQ(w.clicks, 0);
        EXPECT_TRUE(w.Logged(std::string("ui: cannot click '") + c.path + "': " + c.reason)) << w.logs.back();
    }
}

TEST(SetSliderByPathTest, SetsAReachableSliderAndRefusesOtherwise) {
    Screens w;
    EXPECT_TRUE(ui::SetSliderByPath("Canvas/HUD/Size", .8f));
    EXPECT_FLOAT_EQ(w.slider->value(), .8f);
    EXPECT_FLOAT_EQ(w.last, .8f);
    EXPECT_TRUE(ui::SetSliderByPath("Canvas/HUD/Size", 7.f));  // clamped like a drag
    EXPECT_FLOAT_EQ(w.slider->value(), 1.f);

    // NaN compares false with both ends of a range, so it is refused and not clamped.
    EXPECT_FALSE(ui::SetSliderByPath("Canvas/HUD/Size", NAN));
    EXPECT_TRUE(w.Logged("the value is not a number"));
    EXPECT_FALSE(ui::SetSliderByPath("Canvas/FailPanel/Revive", .2f));
    EXPECT_TRUE(w.Logged("ui: cannot set slider 'Canvas/FailPanel/Revive': it has no slider"));
    w.hud->SetActive(false);
    EXPECT_FALSE(ui::SetSliderByPath("Canvas/HUD/Size", .2f));
    EXPECT_TRUE(w.Logged("hidden by 'Canvas/HUD'"));
    // Still the 1 from the clamped call: the refused calls did not change it.
    EXPECT_FLOAT_EQ(w.slider->value(), 1.f);
}
