// The F1 overlay among the real HUD: wherever it goes, it covers nothing the HUD draws in that screen.
#include <gtest/gtest.h>

#include "fixtures/game_world.hpp"
#include "fixtures/real_hud.hpp"
#include "platform/backend/sdl_gl/dev_overlay.hpp"

using namespace jd;

namespace {
// Strict comparisons let rectangles share an edge without counting as overlapping. Items that are
// all but transparent are skipped, and so are those larger than half the screen (over 259200
// square units at 540x960): a full-screen backdrop would otherwise make every spot count as
// covered.
bool Covers(const Rect& r, const std::vector<gfx::UIPaintItem>& items, Vector2 screen) {
    for (auto& it : items) {
        if (it.color.a <= 0.02f || it.rect.width * it.rect.height > 0.5f * screen.x * screen.y) continue;
        const Rect& o = it.rect;
        if (r.xMin() < o.xMax() && o.xMin() < r.xMax() && r.yMin() < o.yMax() && o.yMin() < r.yMax()) return true;
    }
    return false;
}
}  // namespace

TEST(DevOverlayTest, SitsWhereTheHudDrawsNothing) {
    struct Shape {
        int w, h;
    } shapes[] = {{540, 960}, {540, 1170}, {720, 960}};
    for (auto [w, h] : shapes) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        test::GameWorld world;
        ASSERT_NE(test::BuildRealHud(w, h), nullptr);
        UIManager* ui = UIManager::insance.get();
        ASSERT_NE(ui, nullptr);
        const Vector2 screen{float(w), float(h)}, size{230.f, 130.f};
        std::vector<gfx::UIPaintItem> items;
        std::vector<UIDrawItem> scratch;
        // Handed to both Place calls, so the second one knows which spot the first one chose and
        // can keep it.
        int spot = -1;

        // Waiting, with every waiting-screen button up (a level 2 or later).
        world.Frames(2);
        ui->HandleShieldBtn(true);
        ui->ShopBtn->SetActive(true);
        // Both buttons are switched on before this frame and the collecting, so the placement has
        // to avoid them too.
        world.Frames(1);
        gfx::CollectUI(items, scratch);
        Rect waiting = DevOverlay::Place(size, screen, items, spot);
        EXPECT_FALSE(Covers(waiting, items, screen)) << "waiting, spot " << spot;

        // Running: the restart button comes up, the prompts go.
        ui->OnGameStart();
        world.Frames(1);
        gfx::CollectUI(items, scratch);
        const int before = spot;
        Rect running = DevOverlay::Place(size, screen, items, spot);
        EXPECT_FALSE(Covers(running, items, screen)) << "running, spot " << spot;
        EXPECT_EQ(spot, before) << "a spot that stays free is kept";
        // Covers looks only at overlaps, so a rectangle pushed off the screen would pass it; these
        // bounds rule that out.
        EXPECT_GE(running.xMin(), 0.f);
        EXPECT_GE(running.yMin(), 0.f);
        EXPECT_LE(running.xMax(), screen.x);
        EXPECT_LE(running.yMax(), screen.y);
    }
}
