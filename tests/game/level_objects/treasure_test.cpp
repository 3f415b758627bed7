#include <gtest/gtest.h>

#include "game/level_objects/treasure.hpp"
#include "game/player/attachments.hpp"
#include "game/player/player_animation_controller.hpp"
#include "game/player/player_reward_control.hpp"
#include "game/ui/treasure_hunt_panel.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/time.hpp"
#include "fixtures/rewards_world.hpp"

using namespace jd;

namespace {
constexpr float kChestAt = 20.f;
constexpr const char* kPanel = "Canvas/TreasurePanel";

// A straight track with the real chest on it, the blob already cut, run into the chest's offer.
struct AtTheChest : test::RewardsWorld {
    explicit AtTheChest(float size = 0.35f) {
        Track(200.f);
        chest = Spawn("rewards/treasure_chest", Vector3(0.f, 0.f, kChestAt));
        slicer()->SliceObject(BodyPartType::LeftLowerArm);
        slicer()->SliceObject(BodyPartType::RightLowerLeg);
        Size(size);
        Run();
        for (int i = 0; i < 600 && !Shown(kPanel); ++i) Frames(1);
        Frames(30);  // the panel has popped in
    }
    Treasure* treasure() const { return chest->GetComponent<Treasure>(); }
    bool Wears(WearableType kind, int index) const {
        for (const WearableItems& set : gm->playerAttachments->items())
            if (set.wearableType == kind)
                for (auto& d : set.Data)
                    if (d.Index == index) return d.obj && d.obj->activeSelf();
        return false;
    }
    bool Running() const { return !Halted() && gm->playerAnimationController->anim->enabled(); }
    GameObject* chest = nullptr;
};
}  // namespace

// Reaching the chest: the blob stops in front of it, its pose freezes, the chest camera takes over, the
// in-run HUD gives way to the loot panel with one slot per kind the chest holds.
TEST(TreasureTest, TheOfferStopsTheRunAndShowsTheChestsLoot) {
    AtTheChest w;
    ASSERT_NE(w.chest, nullptr);
    ASSERT_TRUE(w.Shown(kPanel));
    EXPECT_TRUE(w.Halted());
    const float z = w.z();
    EXPECT_LT(z, kChestAt + 1.f);
    w.Seconds(2.0);
    EXPECT_NEAR(w.z(), z, 0.05f) << "the blob stands at the chest";
    EXPECT_FALSE(w.gm->playerAnimationController->anim->enabled());
    EXPECT_FALSE(w.gm->scaleController->CanScale);
    EXPECT_TRUE(w.treasure()->Cam->activeInHierarchy());
    EXPECT_FALSE(w.ui()->ScalePanel->activeSelf());
    EXPECT_EQ(w.treasure()->a.size(), 3u);
    for (const char* slot : {"HeadWear", "Armor", "Weapons"})
        EXPECT_TRUE(w.Shown(std::string(kPanel) + "/Window/Slots/" + slot)) << slot;
    EXPECT_EQ(w.ui()->treasureHuntPanel->Details[0].Name->text, "CAP");
    EXPECT_EQ(w.CountWith("panel", R"("panel":"treasure","action":"shown")"), 1);
    for (auto& l : w.Problems()) ADD_FAILURE() << l;
}

// A big blob declines and shrinks at once, in the same frame or the next few, at the frame rates of slow
// and fast phones: the shrunk blob leaves and re-enters the chest's volume, yet no second offer opens
// (it would close with the first panel and leave the run halted with no panel and no slider).
TEST(TreasureTest, ShrinkingRightAfterDecliningRunsOnWithoutASecondOffer) {
    for (double fps : {30.0, 50.0, 60.0}) {
        for (int framesAfter : {0, 1, 3}) {
            SCOPED_TRACE(testing::Message() << fps << " fps, shrunk " << framesAfter << " frames after No thanks");
            AtTheChest w(0.8f);
            ASSERT_TRUE(w.Shown(kPanel));
            ASSERT_TRUE(ui::ClickByPath(std::string(kPanel) + "/Window/NoThanksBtn"));
            w.Frames(framesAfter, 1.0 / fps);
            ASSERT_TRUE(ui::SetSliderByPath("Canvas/ScalePanel/SliderPanel/SizeSlider", 0.1f));
            const float z = w.z();
            w.Seconds(3.0, 1.0 / fps);
            EXPECT_GT(w.z(), z + 10.f) << "the blob runs on";
            EXPECT_FALSE(w.Halted());
            EXPECT_TRUE(w.ui()->ScalePanel->activeInHierarchy()) << "the slider is back";
            EXPECT_FALSE(w.Shown(kPanel));
            EXPECT_EQ(w.CountWith("treasure", R"("action":"offer")"), 1);
        }
    }
}

// Declining runs on in the same frame, with nothing opened and no ad asked for.
TEST(TreasureTest, DecliningResumesTheRunAtOnce) {
    AtTheChest w;
    ASSERT_TRUE(ui::ClickByPath(std::string(kPanel) + "/Window/NoThanksBtn"));
    EXPECT_TRUE(w.Running());
    EXPECT_TRUE(w.gm->scaleController->CanScale);
    EXPECT_FALSE(w.treasure()->Cam->activeInHierarchy());
    EXPECT_TRUE(w.ui()->ScalePanel->activeSelf());
    EXPECT_FALSE(w.Pending());
    const float z = w.z();
    w.Seconds(1.0);
    EXPECT_GT(w.z(), z + 3.f);
    EXPECT_FALSE(w.Shown(kPanel));
    EXPECT_EQ(w.slicer()->SlicedCount(), 2) << "nothing restored";
    EXPECT_EQ(w.CountWith("panel", R"("panel":"treasure","action":"closed")"), 1);
}

// Looting: no ad watched, nothing happens; watched, the chest opens at once, the loot goes on the blob
// and every cut part comes back 1.5 s after the reward, and the run goes on 3 s after it.
TEST(TreasureTest, LootingRestoresThePartsAndWearsTheItemsThenRunsOn) {
    AtTheChest w;
    ASSERT_TRUE(ui::ClickByPath(std::string(kPanel) + "/Window/ClaimBtn"));
    EXPECT_EQ(w.CountWith("ad", R"("format":"rewarded","placement":"LootTreasure")"), 1);
    w.Frames(30);
    EXPECT_TRUE(w.Shown(kPanel)) << "stays open while no reward came";
    EXPECT_TRUE(w.Halted());

    ASSERT_TRUE(w.Grant());
    const double grantedAt = Time::time;
    EXPECT_TRUE(w.treasure()->anim->enabled()) << "the chest opens";
    EXPECT_EQ(w.CountWith("sound", "ChestOpen"), 1);
    EXPECT_TRUE(w.ui()->ScalePanel->activeSelf());
    w.Seconds(0.5);
    EXPECT_FALSE(w.Shown(kPanel));

    while (Time::time < grantedAt + 1.45) w.Frames(1);
    EXPECT_EQ(w.slicer()->SlicedCount(), 2);
    EXPECT_FALSE(w.Wears(WearableType::HeadWear, 1));
    while (Time::time < grantedAt + 1.55) w.Frames(1);
    EXPECT_EQ(w.slicer()->SlicedCount(), 0) << "every cut part back";
    EXPECT_TRUE(w.Wears(WearableType::HeadWear, 1)) << "the cap";
    EXPECT_TRUE(w.Wears(WearableType::Armor, 0)) << "the chest plate";
    EXPECT_TRUE(w.Wears(WearableType::Weapons, 0)) << "the sword";
    EXPECT_EQ(w.CountWith("reward", R"("kind":"loot","worn":true)"), 1);

    while (Time::time < grantedAt + 2.95) w.Frames(1);
    EXPECT_TRUE(w.Halted());
    while (Time::time < grantedAt + 3.05) w.Frames(1);
    EXPECT_TRUE(w.Running());
    EXPECT_FALSE(w.treasure()->Cam->activeInHierarchy());
    for (auto& l : w.Problems()) ADD_FAILURE() << l;
}

// The loot panel's slots: one per kind, the later of two items of one kind, none for a kind missing
// from the loot, and none at all for a chest whose loot was never filled.
TEST(TreasureTest, TheLootPanelFillsOneSlotPerKind) {
    test::RewardsWorld w;
    TreasureHuntPanel* panel = w.ui()->treasureHuntPanel.get();
    ASSERT_NE(panel, nullptr);
    auto item = [](WearableType kind, int index) {
        WearableItems s;
        s.wearableType = kind;
        s.currentItemIndex = index;
        return s;
    };
    struct Case {
        const char* name;
        std::vector<WearableItems> loot;
        const char* head;  // "" when the slot is hidden
        const char* armor;
    } cases[] = {
        {"two hats", {item(WearableType::HeadWear, 0), item(WearableType::HeadWear, 1)}, "CAP", ""},
        {"armour only", {item(WearableType::Armor, 1)}, "", "SHOULDER PADS"},
        {"nothing", {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->gameObject()->SetActive(true);
        panel->Init(c.loot);
        const TreasureItemDetail& head = panel->Details[0];
        const TreasureItemDetail& armor = panel->Details[1];
        EXPECT_EQ(head.Parent->activeSelf(), *c.head != 0);
        if (*c.head) {
            EXPECT_EQ(head.Name->text, c.head);
        }
        EXPECT_EQ(armor.Parent->activeSelf(), *c.armor != 0);
        if (*c.armor) {
            EXPECT_EQ(armor.Name->text, c.armor);
        }
        EXPECT_FALSE(panel->Details[2].Parent->activeSelf());
    }
}
