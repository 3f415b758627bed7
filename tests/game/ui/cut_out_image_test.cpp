// CutOutImage: drawn, and hit, only where its mask is not; and the HUD's tutorial spotlight built on it.
#include "game/game/game_manager.hpp"
#include "fixtures/game_world.hpp"
#include "game/ui/cut_out_image.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/render/material.hpp"
#include "fixtures/ui_fixture.hpp"

using namespace jd;

namespace {

// Matches a whole object name, not a path or a part of one: "Dim" does not match "DimEdge".
bool Has(const std::vector<std::string>& names, const std::string& n) {
    return std::find(names.begin(), names.end(), n) != names.end();
}

// A button under a 300x300 hole (390..690 x 810..1110) in a full-screen cut-out overlay.
struct Spotlight : test::UIWorld {
    // Creation order matters: the button comes first, so the hole and its dim lie over it. The dim
    // is a child of the hole because the mask it is cut by has to be one of its ancestors. At
    // 4000x4000 around (540, 960) it reaches past all four screen edges.
    Spotlight() {
        button = ButtonAt("Button", {.5f, .5f}, {200, 200});
        button->onClick += [this] { ++clicks; };
        hole = Box("Hole", {.5f, .5f}, {300, 300});
        hole->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
        // The hole covers the button, so as a raycast target it would take the tap itself and the
        // click count would stay at 0.
        hole->raycastTarget = false;
        auto* rt = Node("Dim", {.5f, .5f}, {4000, 4000}, {0, 0}, hole->gameObject());
        dim = rt->gameObject()->AddComponent<CutOutImage>();
        dim->color = Color(0, 0, 0, 0.6f);
    }
    Button* button;
    Image* hole;
    CutOutImage* dim;
    int clicks = 0;
};

}  // namespace

TEST(CutOutImageTest, RendersWithANotEqualCopyOfTheMaskedMaterial) {
    Spotlight w;
    // Asking for the material is also what fills `mat`, so this call has to come before the
    // comparison with it.
    auto drawn = w.dim->materialForRendering();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn, w.dim->mat);
    EXPECT_EQ(drawn->GetInt(stencil::kComp), stencil::NotEqual);
    // The rest of the mask's settings come from the material the image would render with.
    auto masked = w.dim->Image::materialForRendering();
    // Has to be a separate object: writing NotEqual into the masked material itself would turn the
    // test round for whatever else renders with it.
    ASSERT_NE(drawn, masked);
    EXPECT_EQ(drawn->GetInt(stencil::kRef), masked->GetInt(stencil::kRef));
    EXPECT_EQ(drawn->GetInt(stencil::kReadMask), masked->GetInt(stencil::kReadMask));
    // Neither the masked material nor the shared UI default changed.
    EXPECT_EQ(masked->GetInt(stencil::kComp), stencil::Equal);
    EXPECT_EQ(w.dim->baseMaterial()->GetInt(stencil::kComp), stencil::Always);
    EXPECT_EQ(w.button->targetGraphic->materialForRendering()->GetInt(stencil::kComp), stencil::Always);
}

TEST(CutOutImageTest, DrawnAndHitOnlyOutsideItsMask) {
    struct Case {
        const char* what;
        Vector2 p;
        bool dimmed;
        int clicks;  // after a tap there
    };
    // The button spans 440..640 x 860..1060 inside the hole's 390..690 x 810..1110. So x = 395 is
    // in the hole but 45 pixels left of the button, (445, 865) is 5 pixels inside the button's
    // corner, and x = 385 is 5 pixels outside the hole.
    const Case cases[] = {
        {"the hole's centre", {540, 960}, false, 1},
        {"just inside the hole, beside the button", {395, 960}, false, 0},
        {"the button's corner is inside the hole too", {445, 865}, false, 1},
        {"just outside the hole", {385, 960}, true, 0},
        {"far from the hole", {100, 200}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each point, so the click count starts at 0 and no earlier tap adds to
        // it.
        Spotlight w;
        EXPECT_EQ(Has(test::DrawnAt(c.p), "Dim"), c.dimmed);
        EXPECT_EQ(w.TopHit(c.p) == w.dim->gameObject(), c.dimmed);
        w.Tap(c.p);
        EXPECT_EQ(w.clicks, c.clicks);
    }
    {
        SCOPED_TRACE("a button under the overlay but outside the hole gets no click");
        Spotlight w;
        // Moves the button's centre to (540, 560), so it spans y 460..660, wholly below the hole's
        // lower edge at 810.
        w.button->GetComponent<RectTransform>()->SetPoint({.5f, .5f}, {200, 200}, {0, -400});
        w.Tap({540, 560});
        EXPECT_EQ(w.clicks, 0);
        EXPECT_EQ(w.TopHit({540, 560}), w.dim->gameObject());
    }
}

// With no mask above it there is no hole to keep out of, yet the compare is still NotEqual. The
// image then vanishes for drawing and for touch alike; it does not fall back to a full dim.
TEST(CutOutImageTest, WithoutAMaskItDrawsNowhere) {
    test::UIWorld w;
    auto* rt = w.Node("Dim", {.5f, .5f}, {1080, 1920});
    auto* dim = rt->gameObject()->AddComponent<CutOutImage>();
    EXPECT_EQ(dim->materialForRendering()->GetInt(stencil::kComp), stencil::NotEqual);
    EXPECT_FALSE(Has(test::DrawnAt({540, 960}), "Dim"));
    EXPECT_EQ(w.TopHit({540, 960}), nullptr);
}

TEST(CutOutImageTest, HudSpotlightLeavesTheSizeSliderClear) {
    test::GameWorld w;
    Input::Reset();
    Screen::width = 1080;
    Screen::height = 1920;
    Content::SetRoot(JD_SOURCE_DIR "/assets");
    Resources::ClearCache();
    w.Make("EventSystem")->AddComponent<EventSystem>();
    GameObject* root = Instantiate(Resources::Load("ui/hud"));
    ASSERT_NE(root, nullptr);
    w.Frames(1);
    GameObject* spot = ui::FindByPath("Canvas/TutorialSpotlight");
    ASSERT_NE(spot, nullptr);
    EXPECT_FALSE(spot->activeInHierarchy());  // hidden until the tutorial shows it
    Vector2 slider{0.f}, big{0.f}, small{0.f};
    ASSERT_TRUE(ui::ScreenCenterOf("Canvas/ScalePanel/SliderPanel/SizeSlider", slider));
    ASSERT_TRUE(ui::ScreenCenterOf("Canvas/ScalePanel/SliderPanel/SizeSlider/BigIcon", big));
    ASSERT_TRUE(ui::ScreenCenterOf("Canvas/ScalePanel/SliderPanel/SizeSlider/SmallIcon", small));
    const Vector2 open{800, 1500};  // the track, right of the slider column
    // The same point is looked at again once the spotlight is on; clear now and dimmed then shows
    // that the dim comes from the spotlight.
    EXPECT_FALSE(Has(test::DrawnAt(open), "Dim"));

    spot->SetActive(true);
    w.Frames(1);
    // The slider's centre and both end icons are tried, so a hole that fits only the middle of the
    // slider fails.
    for (Vector2 p : {slider, big, small}) {
        SCOPED_TRACE(testing::Message() << "slider part at " << p.x << "," << p.y);
        EXPECT_FALSE(Has(test::DrawnAt(p), "Dim"));
    }
    EXPECT_TRUE(Has(test::DrawnAt(open), "Dim"));
    // The overlay takes no touches: the run still starts from a tap on the dimmed track.
    RaycastResult r;
    // Unlike the dim in the Spotlight fixture, which takes the hit, the HUD's dim has to let it
    // through to the start input underneath.
    ASSERT_TRUE(UITree::RaycastTop(open, r));
    EXPECT_EQ(r.gameObject.get(), ui::FindByPath("Canvas/StartInput"));
    // The streamed front() is evaluated only when the check fails, that is when there is at least
    // one log line.
    EXPECT_TRUE(w.logs.empty()) << w.logs.front();
}
