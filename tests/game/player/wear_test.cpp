// What the player sees worn on the blob in the real game scene: one item per place on the body, the
// covered one back in view once the place is free.
#include <gtest/gtest.h>

#include "game/player/attachments.hpp"
#include "fixtures/game_scene.hpp"
#include "platform/render/renderer.hpp"

using namespace jd;

namespace {

const std::string kHead = "Player/Blob/Body/UpperTorso/Head/_parent/WearHead/";
const std::string kTorso = "Player/Blob/Body/UpperTorso/_parent/WearTorso/";

// Hidden objects too (the shop's items start switched off).
GameObject* Item(const test::GameScene& g, const std::string& path) {
    const size_t slash = path.find('/');
    GameObject* player = g.At(path.substr(0, slash));
    Transform* t = player ? player->transform()->Find(path.substr(slash + 1)) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// How many of the item's meshes are drawn; -1 when it has none at all.
int DrawnMeshes(const test::GameScene& g, const std::string& path) {
    GameObject* item = Item(g, path);
    if (!item) return -1;
    std::vector<MeshRenderer*> rs;
    item->GetComponentsInChildren(rs, true);
    if (rs.empty()) return -1;
    int n = 0;
    for (MeshRenderer* r : rs) n += r->gameObject()->activeInHierarchy() && r->enabled();
    return n;
}
bool Drawn(const test::GameScene& g, const std::string& path) { return DrawnMeshes(g, path) > 0; }
bool Hidden(const test::GameScene& g, const std::string& path) { return DrawnMeshes(g, path) == 0; }

}  // namespace

TEST(WearSlotsTest, OneItemPerPlaceOnTheBody) {
    struct Case {
        const char* what;
        WearableType loot;  // the treasure's piece, through the player's Attachments (-1 index: none)
        int lootIndex;
        std::vector<std::string> chosen;  // the shop's accessory and the skin, as the shop switches them on
        std::vector<std::string> drawn, covered;
    } const cases[] = {
        {"looted cap over the shop's top hat", WearableType::HeadWear, 1, {kHead + "Accessories/TopHat"},
         {kHead + "HeadWear/Cap"}, {kHead + "Accessories/TopHat"}},
        {"looted helmet over the crown", WearableType::HeadWear, 0, {kHead + "Accessories/Crown"},
         {kHead + "HeadWear/VikingHelmet"}, {kHead + "Accessories/Crown"}},
        {"the shop's crown over the pirate's bandana; the eye patch stays", WearableType::HeadWear, -1,
         {kHead + "Accessories/Crown", kHead + "Skins/Pirate"},
         {kHead + "Accessories/Crown", kHead + "Skins/Pirate/Eye"}, {kHead + "Skins/Pirate/Top"}},
        {"shades over the eye patch; the bandana stays", WearableType::HeadWear, -1,
         {kHead + "Accessories/Shades", kHead + "Skins/Pirate"},
         {kHead + "Accessories/Shades", kHead + "Skins/Pirate/Top"}, {kHead + "Skins/Pirate/Eye"}},
        {"headphones and the clown's wig", WearableType::HeadWear, -1,
         {kHead + "Accessories/Headphones", kHead + "Skins/Clown"}, {kHead + "Accessories/Headphones"},
         {kHead + "Skins/Clown/Top"}},
        {"looted chest plate over the tuxedo", WearableType::Armor, 0, {kTorso + "Skins/Tuxedo"},
         {kTorso + "Armor/ChestPlate"}, {kTorso + "Skins/Tuxedo"}},
        {"shoulder pads beside the tuxedo", WearableType::Armor, 1, {kTorso + "Skins/Tuxedo"},
         {kTorso + "Armor/ShoulderPads", kTorso + "Skins/Tuxedo"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::GameScene g(2);
        Attachments* worn = g.gm()->playerAttachments.get();
        ASSERT_NE(worn, nullptr);
        for (const std::string& p : c.chosen) {
            ASSERT_NE(Item(g, p), nullptr) << p;
            Item(g, p)->SetActive(true);
        }
        if (c.lootIndex >= 0) worn->SelectItem(c.loot, c.lootIndex);
        g.Frames(2);
        for (const std::string& p : c.drawn) EXPECT_TRUE(Drawn(g, p)) << p << " is not drawn";
        for (const std::string& p : c.covered) EXPECT_TRUE(Hidden(g, p)) << p << " shows through";
        // Still worn as far as the game knows: a covered item is only out of sight.
        for (const std::string& p : c.covered) EXPECT_TRUE(Item(g, p)->activeInHierarchy()) << p;

        // Taking the loot off frees the place: what it covered is drawn again.
        if (c.lootIndex >= 0) {
            worn->SelectItem(c.loot, -1);
            g.Frames(2);
            for (const std::string& p : c.covered) EXPECT_TRUE(Drawn(g, p)) << p << " stays hidden";
        }
    }
}
