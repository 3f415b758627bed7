/*
 * Runs the loot offer: Init fills the slots that match the chest's items, then Claim passes the
 * loot to the reward control or NoThanks declines. answered_ ties them together: Init clears it, a
 * decline or the grant callback sets it, and both buttons do nothing once it is set. The answer
 * goes to the UI manager, which closes the panel through RewardPanels::Close.
 */
#include "game/ui/treasure_hunt_panel.hpp"

#include "game/game/game_manager.hpp"
#include "game/player/player_reward_control.hpp"
#include "game/ui/reward_panels.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/ui/graphic.hpp"

namespace jd {

namespace {
// Bounds check shared by both getters. Negative values are tested before the cast to size_t, which
// would turn -1 into a huge position.
const TreasureItemDetail::Entry* EntryAt(const TreasureItemDetail& d, int Index) {
    if (Index >= 0 && size_t(Index) < d.SpriteData.size()) return &d.SpriteData[size_t(Index)];
    Log::Error(Str("TreasureHuntPanel: no ", WearableTypeName(d.wearableType), " entry ", Index,
                   "; the slot shows no picture"));
    return nullptr;
}
}  // namespace

std::string TreasureItemDetail::GetSprite(int Index) const {
    const Entry* e = EntryAt(*this, Index);
    return e ? e->sprite : "";
}

std::string TreasureItemDetail::GetName(int Index) const {
    const Entry* e = EntryAt(*this, Index);
    return e ? e->Name : "";
}

void TreasureHuntPanel::OnEnable() { RewardPanels::Trace("treasure", "shown"); }

bool TreasureHuntPanel::Open() const { return gameObject()->activeInHierarchy() && !answered_; }

void TreasureHuntPanel::Init(std::vector<WearableItems> a) {
    answered_ = false;
    // Claim grants this same list, so what the slots show and what the player receives come from
    // one source.
    attachments = std::move(a);
    // The loop below only turns slots on, so without this a slot from an earlier chest would stay
    // visible.
    for (TreasureItemDetail& d : Details)
        if (GameObject* p = d.Parent.get()) p->SetActive(false);
    for (const WearableItems& item : attachments)
        for (TreasureItemDetail& d : Details) {
            if (d.wearableType != item.wearableType) continue;
            if (GameObject* p = d.Parent.get()) p->SetActive(true);
            if (Image* img = d.image.get()) img->sprite = d.GetSprite(item.currentItemIndex);
            if (Text* name = d.Name.get()) name->text = d.GetName(item.currentItemIndex);
        }
    TraceEvent("panel").Field("panel", "treasure").Field("action", "loot").Field("items", int(attachments.size()));
}

void TreasureHuntPanel::Claim() {
    GameManager* gm = GameManager::Instance.get();
    PlayerRewardControl* reward = gm ? gm->playerRewardControl.get() : nullptr;
    if (!reward) {
        Log::Error("TreasureHuntPanel: no 'playerRewardControl' on the game manager; no loot");
        return;
    }
    if (answered_) return;
    RewardPanels::Trace("treasure", "claim");
    Ref<TreasureHuntPanel> self(this);
    // answered_ is set in the callback rather than on the press, so a claim whose callback does
    // not run leaves the offer open to another try or a decline.
    reward->GivePlayerAttachments(attachments, [self] {
        if (TreasureHuntPanel* p = self.get()) p->answered_ = true;
        if (UIManager* ui = UIManager::insance.get()) ui->OnTreasureRecieved();
    });
}

void TreasureHuntPanel::NoThanks() {
    // The panel is on its way out: a second press would resume the run twice.
    if (answered_) return;
    answered_ = true;
    RewardPanels::Trace("treasure", "declined");
    if (UIManager* ui = UIManager::insance.get())
        ui->OnTreasureFailed();
    else
        Log::Error("TreasureHuntPanel: no UI manager; the offer stays open");
}

void TreasureHuntPanel::Hide() {
    gameObject()->SetActive(false);
    RewardPanels::Trace("treasure", "closed");
}

}  // namespace jd
