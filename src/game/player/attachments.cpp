/*
 * Shows a character's wearable items, grouped in sets by type, and can remember the choice in
 * PlayerPrefs. Attachments passes requests to the sets of the matching type,
 * WearableItems::EnableItem does the switching, and Start sets up each set through Init.
 */
#include "game/player/attachments.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/trace.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace jd {

// The names are also the preference keys, so changing one loses the remembered choice, and sets of
// the same type share a key.
const char* WearableTypeName(WearableType t) {
    switch (t) {
        case WearableType::HeadWear: return "HeadWear";
        case WearableType::Armor: return "Armor";
        case WearableType::Weapons: return "Weapons";
    }
    return "Unknown";
}

int WearableItems::LastSelectedIndex() const { return PlayerPrefs::GetInt(WearableTypeName(wearableType), -1); }

void WearableItems::SetLastSelectedIndex(int v) const { PlayerPrefs::SetInt(WearableTypeName(wearableType), v); }

void WearableItems::Init() {
    Count = int(Data.size());
    // -1 stands for nothing remembered. A remembered choice wins over ItemIndex: with 2 stored and
    // ItemIndex 0, item 2 is enabled.
    const int last = EnableLastSelected ? LastSelectedIndex() : -1;
    if (EnableLastSelected && last != -1)
        EnableItem(last);
    else if (SetAtStart)
        EnableItem(ItemIndex);
}

// Compares the Index field, not the position in Data. An Index that no item has hides them all and
// leaves currentItemIndex and the stored choice unchanged.
void WearableItems::EnableItem(int Index) {
    for (ItemData& d : Data) {
        GameObject* g = d.obj.get();
        if (d.Index == Index) {
            currentItemIndex = Index;
            if (g) g->SetActive(true);
            if (EnableLastSelected) SetLastSelectedIndex(Index);
        } else if (g) {
            g->SetActive(false);
        }
    }
}

// Leaves currentItemIndex and the stored choice alone, so a later Init can bring the remembered
// item back.
void WearableItems::DisableAll() {
    for (ItemData& d : Data)
        if (GameObject* g = d.obj.get()) g->SetActive(false);
}

bool WearableItems::IsWearingSomething() const {
    for (const ItemData& d : Data)
        if (const GameObject* g = d.obj.get(); g && g->activeSelf()) return true;
    return false;
}

void WearableItems::SetIndex() {
    for (size_t i = 0; i < Data.size(); ++i) Data[i].Index = int(i);
}

void Attachments::Start() {
    Count = int(Items.size());
    for (WearableItems& set : Items) set.Init();
}

void Attachments::SelectItem(WearableType wearableType, int Index) {
    for (WearableItems& set : Items)
        if (set.wearableType == wearableType) set.EnableItem(Index);
    TraceEvent("wear").Field("path", gameObject()->path()).Field("kind", WearableTypeName(wearableType)).Field("item", Index);
}

// The first set of the type decides, whereas SelectItem changes every set of the type.
bool Attachments::isWearing(WearableType wearableType) const {
    for (const WearableItems& set : Items)
        if (set.wearableType == wearableType) return set.IsWearingSomething();
    return false;
}

std::vector<WearableItems> Attachments::GetAllCurrentWearItems() {
    for (const WearableItems& set : Items)
        if (set.IsWearingSomething()) currentWearableItems.push_back(set);
    return currentWearableItems;
}

void Attachments::EnableMultipleItems(const std::vector<WearableItems>& w) {
    PlayerPrefs::Transaction loot;  // every remembered item of one reward, stored as one
    // Only the type and currentItemIndex are taken from w; sets whose type is absent from it keep
    // what they wear.
    for (WearableItems& set : Items)
        for (const WearableItems& e : w)
            if (e.wearableType == set.wearableType) set.EnableItem(e.currentItemIndex);
}

}  // namespace jd
