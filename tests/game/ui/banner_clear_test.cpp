// The banner keeps its strip: on a tall phone, the usual phone and a tablet, every button, slider and
// toggle of the HUD and of every panel and popup the game shows is clear of the banner view the ad
// network draws at the bottom, and on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/monetization/networks/ad_network_base.hpp"
#include "game/game/game_manager.hpp"
#include "game/monetization/services/ad_blocker_detector.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/services/fake_rating.hpp"
#include "game/monetization/startup/internet_panel_manager.hpp"
#include "game/ui/level_failpanel.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/treasure_hunt_panel.hpp"
#include "fixtures/panels_fixture.hpp"
#include "platform/services/ad_network_client.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_tree.hpp"

using namespace jd;

namespace {

// By more than half a pixel: a touch area that ends where the banner starts is clear of it.
bool Overlap(const Rect& a, const Rect& b) {
    constexpr float e = 0.5f;
    return a.xMin() + e < b.xMax() && b.xMin() + e < a.xMax() && a.yMin() + e < b.yMax() && b.yMin() + e < a.yMax();
}

// The ad client's own screens (the banner itself, full-screen ads, the consent form) are not the game's.
bool ClientScreen(const GameObject* go) {
    const std::string root = go->transform()->root()->gameObject()->name;
    return root == "BannerAd" || root == "MrecAd" || root == "AdOverlay" || root == "ConsentForm";
}

struct BannerWorld : test::GameUIScene {
    GameManager* gm() const { return GameManager::Instance.get(); }
    Rect banner;
    std::vector<std::string> checked;  // every control looked at, over all screens

    // What the player can touch now: every control shown, wherever it is.
    void ExpectClearOfTheBanner(const char* screen) {
        SCOPED_TRACE(screen);
        int controls = 0;
        for (Selectable* s : FindObjectsOfType<Selectable>()) {
            GameObject* go = s->gameObject();
            if (ClientScreen(go)) continue;
            auto* rt = RectTransform::On(go);
            if (!rt) continue;
            const Rect r = rt->GetWorldRect();
            if (r.width <= 0.f || r.height <= 0.f) continue;  // still popping in: nothing to touch yet
            ++controls;
            checked.push_back(go->path());
            EXPECT_FALSE(Overlap(r, banner)) << go->path() << " [" << r.xMin() << ".." << r.xMax() << " x " << r.yMin()
                                             << ".." << r.yMax() << "] is under the banner (its top at " << banner.yMax() << ")";
            EXPECT_GE(r.xMin(), -0.5f) << go->path() << " is off the screen's left edge";
            EXPECT_LE(r.xMax(), float(Screen::width) + 0.5f) << go->path() << " is off the screen's right edge";
            EXPECT_LE(r.yMax(), float(Screen::height) + 0.5f) << go->path();
        }
        EXPECT_GT(controls, 0) << "something to touch on this screen";
    }

    // A popup's dim reaches the screen's edge: every translucent layer across the whole width just above
    // the banner's strip goes on over the strip, so the strip is not left bright under the popup.
    void ExpectTheDimCoversTheStrip(const char* screen) {
        SCOPED_TRACE(screen);
        std::vector<UIDrawItem> items;
        UITree::CollectDrawList(items);
        const float w = float(Screen::width);
        const Vector2 above(w * 0.5f, banner.yMax() + 2.f), in(w * 0.5f, banner.yMax() * 0.5f);
        int dims = 0;
        for (const UIDrawItem& d : items) {
            const Graphic* g = d.graphic.get();
            if (!g || ClientScreen(g->gameObject())) continue;
            const Rect& r = d.screenRect;
            if (d.color.a <= 0.01f || d.color.a >= 0.99f || r.width < w - 1.f || !r.Contains(above)) continue;
            ++dims;
            EXPECT_TRUE(r.Contains(in)) << g->gameObject()->path() << " dims the screen down to the banner's strip only";
        }
        EXPECT_GT(dims, 0) << "a popup dims the game behind it";
    }
};

}  // namespace

TEST(BannerClearTest, EveryControlOfEveryScreenKeepsClearOfTheBanner) {
    struct Shape {
        const char* name;
        int w, h;
    } shapes[] = {{"9:21", 1080, 2520}, {"9:16", 1080, 1920}, {"3:4", 1536, 2048}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        BannerWorld g;
        Screen::width = shape.w;
        Screen::height = shape.h;
        g.Launch(2);
        // The banner view as the primary network makes it for the ad layer: full width, at the bottom.
        const int view = AdNetworkClient::Primary().CreateView(AdKind::Banner, "primary-banner", 1, kFullBannerDp, false, {});
        GameObject* frame = AdNetworkClient::Primary().ViewObject(view)->transform()->Find("Frame")->gameObject();
        g.banner = RectTransform::On(frame)->GetWorldRect();
        EXPECT_NEAR(g.banner.yMin(), 0.f, 0.5f);
        EXPECT_NEAR(g.banner.width, float(shape.w), 0.5f) << "the full banner spans the screen";
        EXPECT_NEAR(g.banner.height, SafeArea::Bottom(Screen::size()), 0.5f) << "the strip kept is the banner's";

        UIManager* ui = g.gm()->uiManager.get();
        for (auto& offer : ui->sheildOrAccessories) offer->SetActive(false);
        for (size_t i = 0; i < ui->sheildOrAccessories.size(); ++i) {
            ui->sheildOrAccessories[i]->SetActive(true);
            g.Seconds(0.6);
            const char* offer = i == 0 ? "waiting screen with the accessory offer" : "waiting screen with the shield offer";
            g.ExpectClearOfTheBanner(offer);
            g.ExpectTheDimCoversTheStrip(offer);
            ui->sheildOrAccessories[i]->SetActive(false);
        }
        g.Frames(2);  // the rating popup's turn
        ASSERT_TRUE(FakeRating::instance && FakeRating::instance->Shown());
        g.Seconds(0.6);
        g.ExpectClearOfTheBanner("rating popup");
        g.ExpectTheDimCoversTheStrip("rating popup");
        FakeRating::instance->Close();

        ui->Tutorialpanel->SetActive(true);
        g.Seconds(0.6);
        g.ExpectClearOfTheBanner("first-launch tutorial");
        g.ExpectTheDimCoversTheStrip("first-launch tutorial");
        ui->Tutorialpanel->SetActive(false);

        ASSERT_TRUE(g.Click("Canvas/ShopBtn"));
        g.Seconds(0.6);
        g.ExpectClearOfTheBanner("shop, items");
        g.ExpectTheDimCoversTheStrip("shop, items");
        ASSERT_TRUE(g.Click("Canvas/ShopPanel/Sheet/SkinsTab"));
        ASSERT_TRUE(g.Click("Canvas/ShopPanel/Sheet/Skins/Grid/Skin5/Locked"));
        g.Seconds(0.3);
        g.ExpectClearOfTheBanner("shop, skins, a locked skin tried on");
        ASSERT_TRUE(g.Click("Canvas/ShopPanel/Toggles/Close"));
        g.Seconds(0.6);

        ASSERT_TRUE(g.Click("Canvas/SettingsButton"));
        g.Seconds(0.6);
        g.ExpectClearOfTheBanner("settings");
        g.ExpectTheDimCoversTheStrip("settings");
        ui->HandleSettingsPanel(false);
        g.Seconds(0.6);

        g.gm()->StartGame();
        g.gm()->StartGame();
        g.Seconds(0.5);
        g.ExpectClearOfTheBanner("running HUD");
        ui->EnableTreasurePanelOperation({}, nullptr, nullptr);
        g.Seconds(0.6);
        g.ExpectClearOfTheBanner("treasure offer");
        g.ExpectTheDimCoversTheStrip("treasure offer");
        ui->OnTreasureFailed();
        g.Seconds(0.6);

        g.gm()->LvlFail("All BodyParts Have Removed");
        g.Seconds(5.0);
        g.ExpectClearOfTheBanner("fail panel, revive offer");
        g.ExpectTheDimCoversTheStrip("fail panel, revive offer");
        g.Seconds(5.5);
        g.ExpectClearOfTheBanner("fail panel, skip");
        g.ExpectTheDimCoversTheStrip("fail panel, skip");

        AdsManager* ads = AdsManager::Instance.get();
        ASSERT_TRUE(ads && ads->InternetPanel);
        ads->InternetPanel->Hide(false);
        g.Seconds(0.6);
        ASSERT_TRUE(ads->InternetPanel->Panel) << "the no-internet popup is up";
        g.ExpectClearOfTheBanner("no-internet popup");
        g.ExpectTheDimCoversTheStrip("no-internet popup");
        ads->InternetPanel->Hide(true);
        g.Frames(2);

        AdBlockerDetector* blocker = FindObjectOfType<AdBlockerDetector>();
        ASSERT_TRUE(blocker);
        blocker->ShowPopup(true);
        g.Frames(1);
        g.ExpectClearOfTheBanner("ad-blocker popup");
        g.ExpectTheDimCoversTheStrip("ad-blocker popup");
        blocker->ShowPopup(false);

        for (const char* expected : {"Canvas/StartWithShieldBtn", "Canvas/ShopPanel/Sheet/Skins/Grid/Skin5/SelectedLocked/Ad",
                                     "Canvas/FailPanel/Card/SkipButton", "Canvas/FailPanel/Card/ReviveBtn"}) {
            bool seen = false;
            for (auto& path : g.checked) seen |= path == expected;
            EXPECT_TRUE(seen) << expected << " was looked at";
        }
        AdNetworkClient::Primary().DestroyView(view);
    }
}
