#include <gtest/gtest.h>

#include <string>

#include "game/game/game_manager.hpp"
#include "game/shop/shop_item.hpp"
#include "game/shop/shop_manager.hpp"
#include "game/shop/shop_system.hpp"
#include "fixtures/panels_fixture.hpp"
#include "platform/ui/selectable.hpp"

using namespace jd;

namespace {
constexpr const char* kShopBtn = "Canvas/ShopBtn";
constexpr const char* kShopPanel = "Canvas/ShopPanel";
constexpr const char* kShopClose = "Canvas/ShopPanel/Toggles/Close";
constexpr const char* kSkinsTab = "Canvas/ShopPanel/Sheet/SkinsTab";
constexpr const char* kWorn = "Player/Blob/Body/UpperTorso/Head/_parent/WearHead/Accessories/";
const char* kItems[] = {"None", "TopHat", "Crown", "Shades", "Headphones", "Halo", "PartyHat"};
constexpr const char* kHead = "Player/Blob/Body/UpperTorso/Head/_parent/WearHead/Skins/";
constexpr const char* kTorso = "Player/Blob/Body/UpperTorso/_parent/WearTorso/Skins/";

std::string Item(int i) { return "Canvas/ShopPanel/Sheet/Items/Grid/Item" + std::to_string(i); }
std::string Skin(int i) { return "Canvas/ShopPanel/Sheet/Skins/Grid/Skin" + std::to_string(i); }
std::string SkinModel(int i) {
    const char* names[] = {"Plain", "Tuxedo", "Hero", "Pirate", "Explorer", "Clown"};
    return std::string(i == 3 || i == 5 ? kHead : kTorso) + names[i];
}
int Pref(const std::string& key) { return PlayerPrefs::GetInt(key, -99); }

std::string ItemFrame(test::GameUIScene& g, int i) { return g.Frame(Item(i), {"Selected", "Unlocked", "Locked"}); }
std::string SkinFrame(test::GameUIScene& g, int i) {
    return g.Frame(Skin(i), {"Selected", "Unlocked", "SelectedLocked", "Locked"});
}
// Which worn item of the character shop the player's character shows ("" none, "+" several).
std::string Wearing(test::GameUIScene& g) {
    std::string on;
    for (const char* n : kItems)
        if (g.Shown(std::string(kWorn) + n)) on = on.empty() ? n : "+";
    return on;
}
int SkinShown(test::GameUIScene& g) {
    int shown = -1;
    for (int i = 0; i < 6; ++i)
        if (g.Shown(SkinModel(i))) shown = shown == -1 ? i : 99;
    return shown;
}
bool Clickable(test::GameUIScene& g, int item) {
    Button* b = g.At(Item(item))->GetComponent<Button>();
    return b && b->IsInteractable();
}
void OpenShop(test::GameUIScene& g) {
    ASSERT_TRUE(g.Click(kShopBtn));
    g.Seconds(0.4);  // popped in
}
void CloseShop(test::GameUIScene& g) {
    ASSERT_TRUE(g.Click(kShopClose));
    g.Seconds(0.3);
    ASSERT_FALSE(g.Shown(kShopPanel));
}
// Opens the skins, tries skin i on and watches its ad to the reward.
void BuySkin(test::GameUIScene& g, int i) {
    OpenShop(g);
    ASSERT_TRUE(g.Click(kSkinsTab));
    ASSERT_TRUE(g.Click(Skin(i) + "/Locked"));
    ASSERT_TRUE(g.Click(Skin(i) + "/SelectedLocked/Ad"));
    EXPECT_EQ(g.LastAdPlacement(), "Shop_Skin_" + std::to_string(i));
    g.GrantReward();
}
}  // namespace

TEST(CharacterShopTest, FreshInstallOffersTheFirstItemAndLocksTheRest) {
    test::GameUIScene g;
    g.Launch(3);
    EXPECT_EQ(Wearing(g), "");  // nothing worn, and no shop yet
    OpenShop(g);
    EXPECT_EQ(Pref(GameData::CharacterKey(0)), 1);
    EXPECT_EQ(ItemFrame(g, 0), "Unlocked");
    EXPECT_TRUE(Clickable(g, 0));
    for (int i = 1; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ItemFrame(g, i), "Locked");
        EXPECT_FALSE(Clickable(g, i));
        EXPECT_EQ(Pref(GameData::CharacterKey(i)), 0);
    }
    EXPECT_EQ(Wearing(g), "None");  // item 0 is "nothing on"
    EXPECT_EQ(g.ErrorLines(), 0u);
}

// Unlocking by ad, worn at once and in the next run of the program; owned items switch back without an
// ad; a preview never outlives the shop.
TEST(CharacterShopTest, UnlockedItemIsStoredWornAndRestoredAfterARestart) {
    test::GameUIScene g;
    g.Launch(3);
    OpenShop(g);
    ASSERT_TRUE(g.Click(Item(2) + "/Locked/Preview"));  // try the crown on
    EXPECT_EQ(Wearing(g), "Crown");
    EXPECT_EQ(ItemFrame(g, 2), "Locked");

    ASSERT_TRUE(g.Click(Item(3) + "/Locked/Ad"));
    EXPECT_EQ(g.LastAdPlacement(), "Shop_Unlock");
    EXPECT_EQ(Pref(GameData::CharacterKey(3)), 0);  // nothing before the reward
    g.GrantReward();
    EXPECT_EQ(Pref("LastCharacter"), 0);
    EXPECT_EQ(Pref("CurrentCharacter"), 3);
    EXPECT_EQ(Pref(GameData::CharacterKey(0)), 1);
    EXPECT_EQ(Pref(GameData::CharacterKey(3)), 2);
    EXPECT_EQ(ItemFrame(g, 3), "Selected");
    EXPECT_EQ(ItemFrame(g, 0), "Unlocked");
    EXPECT_FALSE(Clickable(g, 3));
    EXPECT_EQ(Wearing(g), "Shades");
    EXPECT_EQ(g.TraceOf("shop").back().find("\"action\":\"unlock\""), g.TraceOf("shop").back().find("\"action\""));

    // The same reward again changes nothing visible.
    GameManager::Instance->ShopManager->Unlocker(3);
    g.Frames(1);
    EXPECT_EQ(ItemFrame(g, 3), "Selected");
    EXPECT_EQ(Wearing(g), "Shades");

    ASSERT_TRUE(g.Click(Item(5) + "/Locked/Preview"));
    EXPECT_EQ(Wearing(g), "Halo");
    CloseShop(g);
    EXPECT_EQ(Wearing(g), "Shades");  // the preview went with the shop

    g.Restart(5);  // an odd level: no pre-run offer over the shop button
    EXPECT_EQ(Wearing(g), "Shades");  // worn in the next run before any shop opens
    OpenShop(g);
    EXPECT_EQ(ItemFrame(g, 3), "Selected");
    EXPECT_EQ(ItemFrame(g, 0), "Unlocked");
    EXPECT_EQ(ItemFrame(g, 5), "Locked");

    ASSERT_TRUE(g.Click(Item(0)));  // an owned item is put on again without an ad
    EXPECT_EQ(Pref("CurrentCharacter"), 0);
    EXPECT_EQ(Pref(GameData::CharacterKey(3)), 1);
    EXPECT_EQ(ItemFrame(g, 3), "Unlocked");
    EXPECT_EQ(ItemFrame(g, 0), "Selected");
    EXPECT_EQ(Wearing(g), "None");
    EXPECT_EQ(g.ErrorLines(), 0u);
}

TEST(CharacterShopTest, WithoutAnAdOrWithADamagedStateNothingChanges) {
    test::GameUIScene g;
    PlayerPrefs::SetInt(GameData::CharacterKey(4), 7);  // not a state
    g.Launch(3);
    OpenShop(g);
    EXPECT_EQ(ItemFrame(g, 4), "");  // left as the scene has it
    EXPECT_EQ(g.At(Item(4))->GetComponent<ShopItem>()->ItemState, ShopItem::State::Locked);

    Reachability::Force(false);
    ASSERT_TRUE(g.Click(Item(3) + "/Locked/Ad"));
    g.Seconds(1.0);
    EXPECT_FALSE(AdsManager::Instance->OnRewardComplete);
    EXPECT_EQ(g.TraceOf("toast").size(), 1u);
    EXPECT_EQ(Pref(GameData::CharacterKey(3)), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("CurrentCharacter"));
    EXPECT_EQ(ItemFrame(g, 3), "Locked");
}

TEST(CharacterShopTest, OpensByItselfBeforeEveryFifthLevel) {
    for (auto [level, opens] : {std::pair{4, true}, {9, true}, {5, false}, {3, false}, {14, true}}) {
        SCOPED_TRACE(level);
        test::GameUIScene g;
        g.Launch(level);
        GameManager::Instance->ShopManager->OpenShopAuto();
        g.Frames(1);
        EXPECT_EQ(g.Shown(kShopPanel), opens);
        EXPECT_EQ(g.Shown("Canvas/ShopPanel/Sheet/Items"), opens);
    }
}

TEST(SkinShopTest, FreshInstallSelectsTheFreeSkinAndPreviewsTappedLockedOnes) {
    test::GameUIScene g;
    g.Launch(3);
    EXPECT_EQ(SkinShown(g), 0);
    OpenShop(g);
    ASSERT_TRUE(g.Click(kSkinsTab));
    EXPECT_FALSE(g.Shown("Canvas/ShopPanel/Sheet/Items"));
    EXPECT_EQ(Pref(GameData::SkinKey(0)), 1);
    EXPECT_EQ(SkinFrame(g, 0), "Selected");
    for (int i = 1; i < 6; ++i) EXPECT_EQ(SkinFrame(g, i), "Locked") << i;

    ASSERT_TRUE(g.Click(Skin(3) + "/Locked"));
    ASSERT_TRUE(g.Click(Skin(5) + "/Locked"));
    EXPECT_EQ(SkinFrame(g, 3), "Locked");
    EXPECT_EQ(SkinFrame(g, 5), "SelectedLocked");
    EXPECT_EQ(SkinFrame(g, 0), "Selected");
    EXPECT_EQ(SkinShown(g), 5);
    EXPECT_EQ(ShopSystem::SelectedItem(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(GameData::SkinKey(5)));

    // No reward came: leaving and coming back drops the preview.
    ASSERT_TRUE(g.Click(Skin(5) + "/SelectedLocked/Ad"));
    EXPECT_EQ(g.LastAdPlacement(), "Shop_Skin_5");
    CloseShop(g);
    EXPECT_EQ(SkinShown(g), 0);
    OpenShop(g);
    ASSERT_TRUE(g.Click(kSkinsTab));
    EXPECT_EQ(SkinFrame(g, 5), "Locked");
    EXPECT_EQ(SkinShown(g), 0);
    EXPECT_EQ(g.ErrorLines(), 0u);
}

TEST(SkinShopTest, BoughtSkinIsSelectedAfterTheShortDelayAndWornInTheNextRun) {
    test::GameUIScene g;
    g.Launch(3);
    BuySkin(g, 5);
    EXPECT_EQ(SkinFrame(g, 5), "SelectedLocked");  // the reward waits 0.2 s
    g.Seconds(0.25);
    EXPECT_EQ(Pref(GameData::SkinKey(5)), 1);
    EXPECT_EQ(ShopSystem::SelectedItem(), 5);
    EXPECT_EQ(SkinFrame(g, 5), "Selected");
    EXPECT_EQ(SkinFrame(g, 0), "Unlocked");
    EXPECT_EQ(SkinShown(g), 5);
    auto analytics = g.TraceOf("analytics");
    size_t shopEvents = 0;
    for (auto& l : analytics) shopEvents += l.find("Shop") != std::string::npos && l.find("Skin_5") != std::string::npos;
    EXPECT_EQ(shopEvents, 1u);
    // The trace tells the purchase once: asked, unlocked, selected; setting up re-selects nothing.
    std::vector<std::string> actions;
    for (auto& l : g.TraceOf("shop"))
        if (l.find("\"shop\":\"skin\"") != std::string::npos) actions.push_back(l.substr(l.find("\"action\"")));
    EXPECT_EQ(actions, (std::vector<std::string>{R"("action":"preview","item":5})", R"("action":"ad","item":5})",
                                                 R"("action":"select","item":5})", R"("action":"unlock","item":5})"}));

    // And an item in the other shop, so both are found worn after the restart.
    ASSERT_TRUE(g.Click("Canvas/ShopPanel/Sheet/ItemsTab"));
    ASSERT_TRUE(g.Click(Item(1) + "/Locked/Ad"));
    g.GrantReward();
    CloseShop(g);

    g.Restart(5);  // an odd level: no pre-run offer over the shop button
    EXPECT_EQ(SkinShown(g), 5);
    EXPECT_EQ(Wearing(g), "TopHat");
    OpenShop(g);
    ASSERT_TRUE(g.Click(kSkinsTab));
    EXPECT_EQ(SkinFrame(g, 5), "Selected");
    EXPECT_EQ(SkinFrame(g, 0), "Unlocked");
    ASSERT_TRUE(g.Click(Skin(0) + "/Unlocked"));  // back to the free one, no ad
    EXPECT_EQ(ShopSystem::SelectedItem(), 0);
    EXPECT_EQ(SkinShown(g), 0);
    EXPECT_EQ(g.ErrorLines(), 0u);
}

TEST(SkinShopTest, RewardArrivingAfterTheShopClosedIsStillGranted) {
    test::GameUIScene g;
    g.Launch(3);
    BuySkin(g, 2);
    ASSERT_TRUE(g.Click(kShopClose));  // gone before the short delay ends
    g.Seconds(0.5);
    EXPECT_EQ(Pref(GameData::SkinKey(2)), 1);
    EXPECT_EQ(ShopSystem::SelectedItem(), 2);
    EXPECT_EQ(SkinShown(g), 2);
}

TEST(ShopPanelTest, EscapeClosesTheShopWithoutOpeningTheSettings) {
    test::GameUIScene g;
    g.Launch(3);
    OpenShop(g);
    g.Click("Canvas/SettingsButton");  // under the shop's top bar; the window's Escape clicks it by name
    EXPECT_FALSE(g.Shown("Canvas/SettingsPanel"));
    g.Key(KeyCode::Escape);
    g.Seconds(0.3);
    EXPECT_FALSE(g.Shown(kShopPanel));
    EXPECT_FALSE(g.Shown("Canvas/SettingsPanel"));
    g.Key(KeyCode::Escape);  // with the shop gone the key opens the settings
    g.Seconds(0.5);
    EXPECT_TRUE(g.Shown("Canvas/SettingsPanel"));  // and the same press does not close them again
}

// The size slider would float over the outfit being tried on: it is put away while the shop is up,
// however the shop closes, and comes back for the run.
TEST(ShopPanelTest, TheSliderIsPutAwayWhileTheShopIsUp) {
    const char* slider = "Canvas/ScalePanel";
    test::GameUIScene g;
    g.Launch(3);
    ASSERT_TRUE(g.Shown(slider));
    OpenShop(g);
    EXPECT_FALSE(g.Shown(slider));
    CloseShop(g);
    EXPECT_TRUE(g.Shown(slider));
    OpenShop(g);
    g.Key(KeyCode::Escape);
    g.Seconds(0.3);
    ASSERT_FALSE(g.Shown(kShopPanel));
    EXPECT_TRUE(g.Shown(slider));
}

TEST(ShopPanelTest, ShownAndClosedPanelsAndTabsAreTraced) {
    test::GameUIScene g;
    g.Launch(3);
    Trace::ClearCaptured();
    OpenShop(g);
    ASSERT_TRUE(g.Click(kSkinsTab));
    CloseShop(g);
    std::vector<std::string> seen;
    for (auto& l : g.TraceOf("ui")) {
        size_t p = l.find("\"path\":\"Canvas/ShopPanel");
        if (p == std::string::npos) continue;
        size_t s = l.find("\"shown\":");
        seen.push_back(l.substr(p + 8, l.find('"', p + 8) - p - 8) + (l[s + 8] == 't' ? " +" : " -"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Canvas/ShopPanel +", "Canvas/ShopPanel/Sheet/Items +",
                                              "Canvas/ShopPanel/Sheet/Items -", "Canvas/ShopPanel/Sheet/Skins +",
                                              "Canvas/ShopPanel -", "Canvas/ShopPanel/Sheet/Skins -"}));
}
