#include "game/ui/ui_manager.hpp"

#include "game/effects/sound_manager.hpp"
#include "game/game/extentions.hpp"
#include "game/game/game_manager.hpp"
#include "game/player/attachments.hpp"
#include "game/player/player_reward_control.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/services/fake_rating.hpp"
#include "game/ui/level_failpanel.hpp"
#include "game/ui/progression_handler.hpp"
#include "game/ui/reward_panels.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/shield_panel.hpp"
#include "game/ui/shield_timer.hpp"
#include "game/ui/treasure_hunt_panel.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/ui/input.hpp"

namespace jd {

namespace {
// Panels the scene did not wire are simply left alone: a HUD may lack some of them.
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

void UIManager::Awake() {
    if (!insance) insance = this;
}

void UIManager::_Reset() {
    const int level = GameData::VisibleLevelId;
    Show(RestartBtn, false);
    Show(SettingsBtn, true);
    Show(StartWithShieldBtn, level > 1);
    // The rating popup outlives the scene: one left up by the last attempt goes with it.
    if (FakeRating* rating = FakeRating::instance.get()) rating->Close();
    if (level >= 2) {
        // Level 2 asks for a rating, but only once nothing else is on screen (Update).
        ratingWaits_ = level == 2;
        Show(ShopBtn, true);
        // One of the two pre-run offers on even levels, never before a race.
        if (level % 2 == 0 && ProgressionHandler::count != 4 && !sheildOrAccessories.empty()) {
            int r = Random::Range(0, 2);
            if (size_t(r) < sheildOrAccessories.size() && sheildOrAccessories[size_t(r)])
                sheildOrAccessories[size_t(r)]->SetActive(true);
            else
                Log::Error(Str("UIManager: pre-run offer ", r, " is not set in the scene"));
        }
    }
    Show(Tutorialpanel, IsFirstTimeTutorial == -1);
    IsFirstTimeTutorial = 0;
    Show(HandTutorial, true);
}

void UIManager::OnGameStart() {
    // Never over the track: a rating not given by now waits for the next time level 2 asks.
    ratingWaits_ = false;
    if (FakeRating* rating = FakeRating::instance.get()) rating->Close();
    Show(RestartBtn, true);
    Show(SettingsBtn, false);
    Show(ShopBtn, false);
    Show(StartWithShieldBtn, false);
    Show(HandTutorial, false);
    // However the run started (a tap on the card, the start input, the bot), the how-to-play card goes.
    CloseTutorial();
}

void UIManager::OnlevelFail(std::string Reason) {
    Show(ScalePanel, false);
    if (LevelFailpanel* panel = levelFailpanel.get())
        panel->OnLevelFail(Reason);
    else
        Log::Error("UIManager: no fail panel in this scene; the failed run shows nothing");
}

bool UIManager::ScreenFree() const {
    if (GameManager* gm = GameManager::Instance.get(); gm && gm->isGameStarted) return false;
    for (const Ref<GameObject>& offer : sheildOrAccessories)
        if (offer && offer->activeInHierarchy()) return false;
    for (const GameObject* panel : {settingsPanel ? settingsPanel->gameObject() : nullptr, ShopPanel.get(), Tutorialpanel.get(),
                                    levelFailpanel ? levelFailpanel->gameObject() : nullptr,
                                    treasureHuntPanel ? treasureHuntPanel->gameObject() : nullptr})
        if (panel && panel->activeInHierarchy()) return false;
    if (FakeRating* rating = FakeRating::instance.get(); rating && rating->Shown()) return false;
    return !AdsManager::PopupOnScreen();
}

void UIManager::Update() {
    if (ratingWaits_ && ScreenFree()) {
        ratingWaits_ = false;
        if (FakeRating* rating = FakeRating::instance.get()) rating->ShowFakeRatingPanel();
    }
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // The back key answers the popup on top first: "not now" for the rating.
    if (FakeRating* rating = FakeRating::instance.get(); rating && rating->Shown()) {
        rating->Close();
        return;
    }
    SettingsPanel* panel = settingsPanel.get();
    if (!panel) return;
    // Only where the button would open it; an open panel closes itself on the key, with its animation.
    if (!panel->gameObject()->activeSelf() && SettingsBtn && SettingsBtn->activeInHierarchy())
        HandleSettingsPanel(true);  // refused while the shop is open: the key closes the shop instead
}

void UIManager::HandleSettingsPanel(bool b) {
    SettingsPanel* panel = settingsPanel.get();
    if (!panel) {
        Log::Warning("UIManager: no settings panel in this scene");
        return;
    }
    // One full panel at a time: the shop covers the settings button, and settings opened under it
    // (the window's Escape clicks the button by name) would be left behind when the shop closes.
    if (b && ShopPanel && ShopPanel->activeSelf()) return;
    if (b)
        panel->Enable();
    else
        panel->close();
}

void UIManager::OnRevive() { Show(ScalePanel, true); }

void UIManager::HandleShieldBtn(bool b) { Show(StartWithShieldBtn, b); }

void UIManager::ShieldBtn() {
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayOnShot(SoundType::ButtonClick, 1.f);
    GameManager* gm = GameManager::Instance.get();
    PlayerRewardControl* reward = gm ? gm->playerRewardControl.get() : nullptr;
    if (!reward) {
        Log::Error("UIManager: no 'playerRewardControl' on the game manager; the shield button does nothing");
        return;
    }
    Ref<UIManager> self(this);
    reward->GiveShield(kShieldBtnSeconds, [self] {
        if (UIManager* ui = self.get()) Show(ui->StartWithShieldBtn, false);
    });
}

void UIManager::StartShiledTimer(std::function<void()> action, float time) {
    if (ShieldTimer* timer = shieldTimer.get()) {
        timer->StartTimer(std::move(action), time);
        return;
    }
    // Without the bar the shield still ends on time.
    Log::Error("UIManager: 'shieldTimer' is not set in the scene; the shield ends without a countdown");
    StartRoutine(Extentions::DelayAction(this, std::move(action), time));
}

void UIManager::EnableTreasurePanelOperation(std::vector<WearableItems> attachments,
                                             std::function<void()> onTreasureReceived,
                                             std::function<void()> OnTreasureFailed) {
    OnAttachmentsRecieved = std::move(onTreasureReceived);
    OnAttachmentsFailed = std::move(OnTreasureFailed);
    Show(ScalePanel, false);
    TreasureHuntPanel* panel = treasureHuntPanel.get();
    if (!panel) {
        // Nobody could answer the offer: decline it so the run goes on.
        Log::Error("UIManager: 'treasureHuntPanel' is not set in the scene; the treasure is passed by");
        this->OnTreasureFailed();
        return;
    }
    panel->gameObject()->SetActive(true);
    panel->Init(std::move(attachments));
}

void UIManager::OnTreasureRecieved() {
    if (OnAttachmentsRecieved) OnAttachmentsRecieved();
    if (TreasureHuntPanel* panel = treasureHuntPanel.get()) RewardPanels::Close(panel->gameObject());
    Show(ScalePanel, true);
}

void UIManager::OnTreasureFailed() {
    if (OnAttachmentsFailed) OnAttachmentsFailed();
    Show(ScalePanel, true);
    if (TreasureHuntPanel* panel = treasureHuntPanel.get()) RewardPanels::Close(panel->gameObject());
}

void UIManager::CloseTutorial() {
    if (GameObject* panel = Tutorialpanel.get()) RewardPanels::Close(panel);
}

void UIManager::EnableShop() {
    if (!ShopPanel) {
        Log::Warning("UIManager: no shop panel in this scene");
        return;
    }
    ShopPanel->SetActive(true);
}

}  // namespace jd
