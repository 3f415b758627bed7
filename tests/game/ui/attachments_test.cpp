/*
 * Checks which item Attachments shows for each kind of wearable and what it keeps in PlayerPrefs.
 * Wearer spawns a small test character and reads the active children of a set by name; the last
 * test repeats the idea in the full game scene across a restart. An item is known by its index in
 * its set, and the store has to be filled before Spawn, because the remembered choice is applied
 * as the character starts.
 */
#include <gtest/gtest.h>

#include "game/player/attachments.hpp"
#include "fixtures/panels_fixture.hpp"

using namespace jd;

namespace {
// A character with a remembered hat set (falling back to hat 1) and a weapon set as authored (sword on).
struct Wearer : test::GameWorld {
    Wearer() {
        // The cache is cleared after the root changes, so that "wearer" is loaded from this folder
        // and not reused from an earlier load.
        Content::SetRoot(JD_SOURCE_DIR "/tests/game/ui/assets");
        Resources::ClearCache();
    }
    Attachments* Spawn() {
        GameObject* go = Instantiate(Resources::Load("wearer"));
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load returns
        // null and the callers assert on it.
        EXPECT_TRUE(go);
        Frames(1);
        return go ? go->GetComponent<Attachments>() : nullptr;
    }
    // Two active items come out joined, as "Helmet+Cap", so comparing with a single name also
    // proves that the others are off.
    std::string On(const char* set) {
        std::string on;
        for (GameObject* g : Children(set))
            if (g->activeSelf()) on += (on.empty() ? "" : "+") + g->name;
        return on;
    }
    std::vector<GameObject*> Children(const char* set) {
        std::vector<GameObject*> out;
        GameObject* parent = ui::FindByPath(std::string("Wearer/") + set);
        if (!parent) return out;
        for (size_t i = 0; i < parent->transform()->childCount(); ++i)
            out.push_back(parent->transform()->GetChild(i)->gameObject());
        return out;
    }
};
}  // namespace

TEST(AttachmentsTest, StartRestoresTheRememberedItemOrFallsBackToTheAuthoredOne) {
    struct Case {
        int stored;  // "HeadWear" in the store; -2: absent
        const char* hats;
    };
    // Absent and -1 both fall back to the authored Cap, 0 and 1 pick by index, and 9, past the end
    // of the set, leaves the head bare instead of falling back.
    for (Case c : {Case{-2, "Cap"}, Case{-1, "Cap"}, Case{0, "Helmet"}, Case{1, "Cap"}, Case{9, ""}}) {
        SCOPED_TRACE(c.stored);
        Wearer w;
        if (c.stored != -2) PlayerPrefs::SetInt("HeadWear", c.stored);
        Attachments* a = w.Spawn();
        ASSERT_TRUE(a);
        EXPECT_EQ(w.On("Hats"), c.hats);
        EXPECT_EQ(w.On("Hand"), "Sword");  // a set that neither remembers nor starts with an item
        EXPECT_EQ(a->isWearing(WearableType::HeadWear), *c.hats != 0);
        EXPECT_FALSE(a->isWearing(WearableType::Armor));  // no such set
        EXPECT_FALSE(PlayerPrefs::HasKey("Weapons"));
    }
}

TEST(AttachmentsTest, ChoicesAreRememberedPerKindAndLootEquipsByKind) {
    Wearer w;
    Attachments* a = w.Spawn();
    ASSERT_TRUE(a);
    a->SelectItem(WearableType::HeadWear, 0);
    EXPECT_EQ(w.On("Hats"), "Helmet");
    EXPECT_EQ(PlayerPrefs::GetInt("HeadWear", -5), 0);
    a->SelectItem(WearableType::Weapons, 1);
    EXPECT_EQ(w.On("Hand"), "Hammer");
    // This character's weapon set does not remember, so the hammer is shown but nothing is stored.
    EXPECT_FALSE(PlayerPrefs::HasKey("Weapons"));

    // The treasure takes what is worn; calls pile up in the one list.
    EXPECT_EQ(a->GetAllCurrentWearItems().size(), 2u);
    // The second call adds hat and weapon again behind the first two, giving 2 + 2 = 4, so index 2
    // is the hat once more.
    auto twice = a->GetAllCurrentWearItems();
    ASSERT_EQ(twice.size(), 4u);
    EXPECT_EQ(twice[2].wearableType, WearableType::HeadWear);

    WearableItems loot;
    loot.wearableType = WearableType::Weapons;
    loot.currentItemIndex = 0;
    a->EnableMultipleItems({loot});
    EXPECT_EQ(w.On("Hand"), "Sword");
    EXPECT_EQ(w.On("Hats"), "Helmet");  // other kinds untouched

    a->SelectItem(WearableType::HeadWear, 7);  // no such hat: none
    EXPECT_EQ(w.On("Hats"), "");
    EXPECT_FALSE(a->isWearing(WearableType::HeadWear));
}

TEST(AttachmentsTest, ThePlayersChoiceOfEachKindIsWornAgainAfterARestart) {
    test::GameUIScene g;
    g.Launch(3);
    Attachments* a = GameManager::Instance->playerAttachments.get();
    ASSERT_TRUE(a);
    const std::string torso = "Player/Blob/Body/UpperTorso/_parent/WearTorso/Armor/";
    const std::string head = "Player/Blob/Body/UpperTorso/Head/_parent/WearHead/HeadWear/";
    const std::string hand = "Player/Blob/Body/UpperTorso/RightUpperArm/RightLowerArm/_parent/WearHand/Weapons/";
    EXPECT_FALSE(a->isWearing(WearableType::Armor));  // nothing until the player gets something
    a->SelectItem(WearableType::Armor, 1);
    a->SelectItem(WearableType::HeadWear, 0);
    a->SelectItem(WearableType::Weapons, 0);
    g.Restart(4);
    // Fetched again because the restart brings up a new player; the earlier pointer belongs to the
    // old one.
    a = GameManager::Instance->playerAttachments.get();
    ASSERT_TRUE(a);
    EXPECT_TRUE(g.Shown(torso + "ShoulderPads"));
    EXPECT_FALSE(g.Shown(torso + "ChestPlate"));
    EXPECT_TRUE(g.Shown(head + "VikingHelmet"));
    // Here the weapon does come back, unlike in the small character: remembering is set up per
    // set, not fixed by kind.
    EXPECT_TRUE(g.Shown(hand + "Sword"));
    EXPECT_EQ(g.ErrorLines(), 0u);
}
