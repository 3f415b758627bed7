#include <gtest/gtest.h>

#include "game/game/game_data.hpp"
#include "game/player/player_reward_control.hpp"
#include "game/shop/shop_items_on_player.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "fixtures/rewards_world.hpp"

using namespace jd;

namespace {
constexpr const char* kAccessory = "Canvas/AccessoryOffer";
constexpr const char* kShieldOffer = "Canvas/ShieldOffer";

void Unlock(std::initializer_list<int> items) {
    for (int i : items) PlayerPrefs::SetInt(GameData::CharacterKey(i), 1);
}
bool Wearing(test::RewardsWorld& w, int item) {
    auto& worn = w.gm->shopItemsOnPlayer->acessoriesObjects;
    return size_t(item) < worn.size() && worn[size_t(item)] && worn[size_t(item)]->activeInHierarchy();
}
}  // namespace

// One item still locked: it is the one offered and its number is stored; the claim closes the offer at
// once, and the ad's reward puts the item on the blob and unlocks it in the shop.
TEST(AccessoryOfferTest, TheOnlyLockedItemIsOfferedAndTheRewardWearsAndUnlocksIt) {
    test::RewardsWorld w;
    Unlock({0, 1, 2, 3, 5, 6});
    ui::FindByPath(kAccessory)->SetActive(true);
    w.Frames(30);
    EXPECT_EQ(PlayerPrefs::GetInt(GameData::AccesoriesnumKey, -1), 4);
    EXPECT_TRUE(w.Shown(std::string(kAccessory) + "/Window/Previews/Item4"));
    EXPECT_FALSE(w.Shown(std::string(kAccessory) + "/Window/Previews/Item2"));

    ASSERT_TRUE(ui::ClickByPath(std::string(kAccessory) + "/Window/ClaimBtn"));
    EXPECT_EQ(w.CountWith("ad", R"("format":"rewarded","placement":"Accessories")"), 1);
    w.Seconds(0.5);
    EXPECT_FALSE(w.Shown(kAccessory)) << "closed whether or not the ad comes";
    EXPECT_FALSE(Wearing(w, 4));
    ASSERT_TRUE(w.Grant());
    w.Frames(1);
    EXPECT_TRUE(Wearing(w, 4));
    EXPECT_GT(PlayerPrefs::GetInt(GameData::CharacterKey(4), 0), 0) << "unlocked";
    EXPECT_EQ(int(GameData::CurrentCharacter), 4);
    EXPECT_EQ(w.CountWith("reward", R"("kind":"accessory","item":4)"), 1);
    for (auto& l : w.Problems()) ADD_FAILURE() << l;
}

// With every item unlocked the accessory offer hands over to the shield offer.
TEST(AccessoryOfferTest, NothingLockedShowsTheShieldOfferInstead) {
    test::RewardsWorld w;
    Unlock({0, 1, 2, 3, 4, 5, 6});
    ui::FindByPath(kAccessory)->SetActive(true);
    w.Frames(5);
    EXPECT_FALSE(w.Shown(kAccessory));
    EXPECT_TRUE(w.Shown(kShieldOffer));
}

// The shield offer shows the start button with it; declining closes it with its animation and keeps the
// button; claiming keeps it open until the reward, which closes it and puts the shield on.
TEST(ShieldOfferTest, DeclineKeepsTheButtonAndOnlyAGrantedClaimCloses) {
    for (bool claim : {false, true}) {
        SCOPED_TRACE(claim ? "claim" : "decline");
        test::RewardsWorld w;
        ASSERT_FALSE(w.Shown("Canvas/StartWithShieldBtn")) << "level 1";
        ui::FindByPath(kShieldOffer)->SetActive(true);
        w.Frames(30);
        EXPECT_TRUE(w.Shown("Canvas/StartWithShieldBtn"));
        ASSERT_TRUE(ui::ClickByPath(std::string(kShieldOffer) + (claim ? "/Window/ClaimBtn" : "/Window/NoThanksBtn")));
        w.Seconds(0.5);
        EXPECT_EQ(w.Shown(kShieldOffer), claim) << "a claim waits for its ad";
        if (claim) {
            ASSERT_TRUE(w.Grant());
            w.Seconds(0.5);
            EXPECT_FALSE(w.Shown(kShieldOffer));
            EXPECT_TRUE(w.reward()->isShieldActive());
        }
        EXPECT_EQ(w.CountWith("uianim", R"("path":"Canvas/ShieldOffer/Window","preset":"Close")"), 1);
        EXPECT_TRUE(w.Shown("Canvas/StartWithShieldBtn"));
    }
}
