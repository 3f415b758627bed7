// The HUD's pieces on the screen shapes the game is played on: tall phones, the usual phone, tablets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/game_world.hpp"
#include "fixtures/real_hud.hpp"
#include "platform/services/ad_network_client.hpp"

using namespace jd;

namespace {

using test::Footprint;
using test::Overlap;

Rect Hull(const std::vector<Rect>& rs) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Rect& r : rs) {
        x0 = std::min(x0, r.xMin());
        y0 = std::min(y0, r.yMin());
        x1 = std::max(x1, r.xMax());
        y1 = std::max(y1, r.yMax());
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

const char* const kHandle = "Canvas/ScalePanel/SliderPanel/SizeSlider/HandleArea/Handle";
// Shown on the waiting screen only: a run hides them.
const std::string kWaitingOnly[] = {"Canvas/SettingsButton", "Canvas/ShopBtn", "Canvas/StartWithShieldBtn",
                                    "Canvas/HandTutorial"};

}  // namespace

TEST(HudLayoutTest, NoTwoItemsOverlapAndAllStayOnScreen) {
    struct Shape {
        const char* name;
        int w, h;
    } shapes[] = {{"9:16", 1080, 1920}, {"9:19.5", 1080, 2340}, {"9:21", 1080, 2520}, {"3:4", 1536, 2048}, {"small 9:16", 540, 960}};
    // With the ad layer the HUD keeps clear of the banner's strip at the bottom: less room, no overlap.
    for (bool banner : {false, true})
    for (const Shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.name << (banner ? " above the banner" : ""));
        test::GameWorld w;
        SafeArea::bottom = banner ? &AdNetworkClient::BannerStripPixels : nullptr;
        ASSERT_NE(test::BuildRealHud(s.w, s.h), nullptr);
        const float floor = banner ? AdNetworkClient::BannerStripPixels(Vector2(float(s.w), float(s.h))) : 0.f;
        // The slider's grow and shrink cues show only while a hazard holds a running blob, when the
        // waiting screen's items are gone: they are checked against what a run shows.
        std::vector<Rect> cues;
        for (const char* cue : {"GrowCue", "ShrinkCue"})
            for (const Rect& r : Footprint(ui::FindByPath(std::string(kHandle) + "/" + cue))) cues.push_back(r);
        ASSERT_FALSE(cues.empty());
        std::vector<std::pair<std::string, std::vector<Rect>>> rects;
        for (const char* path : test::kHudItems) {
            GameObject* go = ui::FindByPath(path);
            ASSERT_NE(go, nullptr) << path;
            std::vector<Rect> parts = Footprint(go);
            std::erase_if(parts, [&](const Rect& r) {
                return std::any_of(cues.begin(), cues.end(), [&](const Rect& c) { return c == r; });
            });
            ASSERT_FALSE(parts.empty()) << path;
            Rect r = Hull(parts);
            EXPECT_GE(r.xMin(), 0.f) << path;
            EXPECT_GE(r.yMin(), floor - 0.5f) << path;
            EXPECT_LE(r.xMax(), float(s.w)) << path;
            EXPECT_LE(r.yMax(), float(s.h)) << path;
            rects.emplace_back(path, parts);
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                for (const Rect& a : rects[i].second)
                    for (const Rect& b : rects[j].second)
                        EXPECT_FALSE(Overlap(a, b)) << rects[i].first << " [" << a.xMin() << ".." << a.xMax() << " x "
                                            << a.yMin() << ".." << a.yMax() << "] and " << rects[j].first << " ["
                                            << b.xMin() << ".." << b.xMax() << " x " << b.yMin() << ".." << b.yMax()
                                            << "]";
            }
        for (auto& [path, parts] : rects) {
            if (std::find(std::begin(kWaitingOnly), std::end(kWaitingOnly), path) != std::end(kWaitingOnly)) continue;
            for (const Rect& a : cues)
                for (const Rect& b : parts) EXPECT_FALSE(Overlap(a, b)) << "a size cue and " << path;
        }
        SafeArea::bottom = nullptr;
    }
}

// The top bar leaves the upper part of the view, where the track ahead and the finish chest are, free:
// it ends within the top eighth of the screen on every shape.
TEST(HudLayoutTest, TheTopBarStaysInTheTopEighth) {
    for (auto [w, h] : {std::pair{1080, 1920}, {1080, 2340}, {1536, 2048}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        test::GameWorld world;
        ASSERT_NE(test::BuildRealHud(w, h), nullptr);
        for (const char* path : {"Canvas/TopBar/LevelBadge", "Canvas/TopBar/ProgressionRow", "Canvas/TopBar/DistanceBar"}) {
            Rect r = Hull(Footprint(ui::FindByPath(path)));
            EXPECT_GE(r.yMin(), float(h) * 7.f / 8.f) << path;
        }
    }
}
