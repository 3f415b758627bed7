// Masks in the UI model: the draw list carries the stencil settings that clip a mask's children, and the
// hit test answers with what that stencil lets through.
#include <string>
#include <vector>

#include "platform/render/material.hpp"
#include "fixtures/ui_fixture.hpp"

using namespace jd;

namespace {

// The topmost visible graphic at `p`, as drawn.
std::string DrawnAt(const std::vector<UIDrawItem>& list, Vector2 p) {
    auto seen = test::DrawnAt(list, p);
    return seen.empty() ? "" : seen.back();
}

// Ground over the whole screen; a 400x400 mask in the middle (340..740 x 760..1160) with a panel twice
// its size; then a sibling of the mask beside it, over where the panel would reach.
struct MaskedPanel : test::UIWorld {
    MaskedPanel() {
        ground = Box("Ground", {.5f, .5f}, {1080, 1920});
        maskImage = Box("Mask", {.5f, .5f}, {400, 400});
        mask = maskImage->gameObject()->AddComponent<Mask>();
        panel = Box("Panel", {.5f, .5f}, {800, 800}, {0, 0}, maskImage->gameObject());
        after = Box("After", {.5f, .5f}, {100, 100}, {300, 0});  // 790..890 x 910..1010
    }
    std::string HitAt(Vector2 p) {
        GameObject* go = TopHit(p);
        return go ? go->name : "";
    }
    std::string Drawn(Vector2 p) {
        std::vector<UIDrawItem> list;
        UITree::CollectDrawList(list);
        return DrawnAt(list, p);
    }
    Image *ground, *maskImage, *panel, *after;
    Mask* mask;
};

}  // namespace

TEST(Mask, DrawListClipsChildrenAndClearsAfterThem) {
    MaskedPanel w;
    std::vector<UIDrawItem> list;
    UITree::CollectDrawList(list);
    ASSERT_EQ(list.size(), 5u);
    std::vector<std::string> order;
    for (auto& d : list) order.push_back(d.graphic->name() + (d.unmask ? " (unmask)" : ""));
    EXPECT_EQ(order, (std::vector<std::string>{"Ground", "Mask", "Panel", "Mask (unmask)", "After"}));
    EXPECT_TRUE(list[1].stencil.writes());
    EXPECT_EQ(list[2].stencil.comp, stencil::Equal);
    EXPECT_FALSE(list[2].stencil.writes());
    EXPECT_EQ(list[3].stencil.colorMask, 0);
    EXPECT_FALSE(list[3].raycast);
    EXPECT_EQ(list[4].stencil.comp, stencil::Always);
    EXPECT_TRUE(w.logs.empty());
}

TEST(Mask, WhatIsDrawnIsWhatIsHit) {
    struct Case {
        const char* what;
        Vector2 p;
        const char* want;
    };
    const Case cases[] = {
        {"inside the mask", {540, 960}, "Panel"},
        {"panel left of the mask: clipped", {200, 960}, "Ground"},
        {"panel above the mask: clipped", {540, 1300}, "Ground"},
        {"just inside the mask's corner", {341, 761}, "Panel"},
        {"just outside the mask's corner", {339, 759}, "Ground"},
        {"the sibling after the mask is not clipped", {840, 960}, "After"},
    };
    MaskedPanel w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(w.Drawn(c.p), c.want);
        EXPECT_EQ(w.HitAt(c.p), c.want);
    }
    // The toolkit's events follow: a press outside the mask reaches the ground, not the panel.
    std::vector<RaycastResult> hits;
    UITree::RaycastAll({200, 960}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name, "Ground");
}

TEST(Mask, SwitchedOffOrHiddenMask) {
    {
        SCOPED_TRACE("a disabled mask clips nothing");
        MaskedPanel w;
        w.mask->SetEnabled(false);
        EXPECT_EQ(w.Drawn({200, 960}), "Panel");
        EXPECT_EQ(w.HitAt({200, 960}), "Panel");
    }
    {
        SCOPED_TRACE("a mask whose graphic is off clips nothing");
        MaskedPanel w;
        w.maskImage->SetEnabled(false);
        EXPECT_EQ(w.HitAt({200, 960}), "Panel");
    }
    {
        SCOPED_TRACE("a mask with no graphic at all clips nothing and says so");
        test::UIWorld w;
        RectTransform* bare = w.Node("Bare", {.5f, .5f}, {100, 100});
        bare->gameObject()->AddComponent<Mask>();
        w.Box("Child", {.5f, .5f}, {400, 400}, {0, 0}, bare->gameObject());
        w.Frames(1);
        EXPECT_EQ(w.TopHit({540, 1100})->name, "Child");
        EXPECT_TRUE(w.Logged("'Canvas/Bare' has no image or text on its object; it clips nothing"));
    }
    {
        SCOPED_TRACE("a hidden mask graphic still clips and still takes hits where nothing covers it");
        MaskedPanel w;
        w.mask->showMaskGraphic = false;
        w.panel->raycastTarget = false;
        EXPECT_EQ(w.Drawn({540, 960}), "Panel");
        EXPECT_EQ(w.Drawn({200, 960}), "Ground");
        EXPECT_EQ(w.HitAt({540, 960}), "Mask");
    }
    {
        SCOPED_TRACE("a transparent mask graphic still marks its shape");
        MaskedPanel w;
        w.maskImage->color.a = 0.f;
        std::vector<UIDrawItem> list;
        UITree::CollectDrawList(list);
        EXPECT_EQ(DrawnAt(list, {540, 960}), "Panel");
    }
}

TEST(Mask, NestedMaskClipsToBoth) {
    test::UIWorld w;
    Image* outer = w.Box("Outer", {.5f, .5f}, {400, 400});                          // 340..740 x 760..1160
    outer->gameObject()->AddComponent<Mask>();
    Image* inner = w.Box("Inner", {.5f, .5f}, {400, 400}, {200, 0}, outer->gameObject());  // 540..940
    inner->gameObject()->AddComponent<Mask>();
    w.Box("Deep", {.5f, .5f}, {1000, 1000}, {0, 0}, inner->gameObject());
    Image* later = w.Box("Later", {.5f, .5f}, {1000, 1000}, {0, 0}, outer->gameObject());  // in the outer only
    EXPECT_EQ(inner->stencilDepth(), 1);
    struct Case {
        const char* what;
        Vector2 p;
        const char* want;
    };
    // Later is drawn after Deep, inside the outer mask only: it covers everything the outer mask shows.
    later->SetEnabled(false);
    const Case deep[] = {
        {"inside both", {640, 960}, "Deep"},
        {"inside the outer only", {400, 960}, "Outer"},
        {"inside the inner only: the outer clips it", {800, 960}, ""},
    };
    for (const Case& c : deep) {
        SCOPED_TRACE(c.what);
        std::string hit = w.TopHit(c.p) ? w.TopHit(c.p)->name : "";
        EXPECT_EQ(hit, c.want);
    }
    later->SetEnabled(true);
    // The inner mask cleared its bit again: its sibling inside the outer mask is not clipped by it.
    EXPECT_EQ(w.TopHit({400, 960})->name, "Later");
    EXPECT_EQ(w.TopHit({640, 960})->name, "Later");
    EXPECT_EQ(w.TopHit({800, 960}), nullptr);
    EXPECT_TRUE(w.logs.empty());
}

TEST(Mask, DeeperThanTheStencilHoldsIsReportedOnce) {
    test::UIWorld w;
    GameObject* parent = w.canvasGo;
    for (int i = 0; i < stencil::kMaxDepth + 1; ++i) {
        Image* m = w.Box("M" + std::to_string(i), {.5f, .5f}, {400, 400}, {0, 0}, parent);
        m->gameObject()->AddComponent<Mask>();
        parent = m->gameObject();
    }
    w.Box("Leaf", {.5f, .5f}, {100, 100}, {0, 0}, parent);
    EXPECT_EQ(w.TopHit({540, 960})->name, "Leaf");  // the eight outer masks still clip; the ninth is ignored
    EXPECT_EQ(w.TopHit({540, 960})->name, "Leaf");
    int reported = 0;
    for (auto& l : w.logs) reported += l.find("more than the stencil holds") != std::string::npos;
    EXPECT_EQ(reported, 1);
}

TEST(Mask, MaskedChildRendersWithACopyOfItsMaterial) {
    MaskedPanel w;
    auto custom = std::make_shared<Material>("Glow");
    custom->color = Color(1, 0.5f, 0);
    w.panel->material = custom;
    auto drawn = w.panel->materialForRendering();
    ASSERT_NE(drawn, custom);
    EXPECT_EQ(drawn->color, custom->color);
    EXPECT_EQ(drawn->GetInt(stencil::kComp), stencil::Equal);
    EXPECT_FALSE(custom->HasProperty(stencil::kComp));
    // The shared default stays as it is for every unmasked graphic.
    EXPECT_EQ(w.after->materialForRendering()->GetInt(stencil::kComp), stencil::Always);
}

TEST(Mask, ALaterMaskStartsFromAClearStencil) {
    MaskedPanel w;
    // A second mask low on the screen whose child would reach over the first mask's shape.
    Image* second = w.Box("Second", {.5f, .5f}, {200, 200}, {0, -600});  // 440..640 x 260..460
    second->gameObject()->AddComponent<Mask>();
    w.Box("Reach", {.5f, .5f}, {1000, 2000}, {0, 0}, second->gameObject());
    EXPECT_EQ(w.Drawn({540, 360}), "Reach");
    EXPECT_EQ(w.Drawn({540, 960}), "Panel");  // the first mask's mark is gone: Reach does not show here
    EXPECT_EQ(w.HitAt({540, 960}), "Panel");
    EXPECT_EQ(w.HitAt({540, 600}), "Ground");
}
