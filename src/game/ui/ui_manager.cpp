#include "game/ui/ui_manager.hpp"

#include "game/monetization/fake_rating.hpp"
#include "game/ui/level_failpanel.hpp"
#include "game/ui/progression_handler.hpp"
#include "game/ui/settings_panel.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/ui/input.hpp"

namespace jd {

JD_REGISTER_COMPONENT(UIManager) {
    t.Field("sheildOrAccessories", &UIManager::sheildOrAccessories);
    t.Field("SettingsBtn", &UIManager::SettingsBtn);
    t.Field("ShopBtn", &UIManager::ShopBtn);
    t.Field("RestartBtn", &UIManager::RestartBtn);
    t.Field("StartWithShieldBtn", &UIManager::StartWithShieldBtn);
    t.Field("HandTutorial", &UIManager::HandTutorial);
    t.Field("ScalePanel", &UIManager::ScalePanel);
    t.Field("Tutorialpanel", &UIManager::Tutorialpanel);
    t.Field("ShopPanel", &UIManager::ShopPanel);
    t.Field("levelFailpanel", &UIManager::levelFailpanel);
    t.Field("beatopponentText", &UIManager::beatopponentText);
    t.Field("settingsPanel", &UIManager::settingsPanel);
    t.Method("HandleSettingsPanel", &UIManager::HandleSettingsPanel);
    t.Method("OnGameStart", &UIManager::OnGameStart);
    t.Method("OnRevive", &UIManager::OnRevive);
    t.Method("HandleShieldBtn", &UIManager::HandleShieldBtn);
    t.Method("EnableShop", &UIManager::EnableShop);
}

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
    if (level >= 2) {
        if (level == 2)
            if (FakeRating* rating = FakeRating::instance.get()) rating->ShowFakeRatingPanel();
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
    Show(RestartBtn, true);
    Show(SettingsBtn, false);
    Show(ShopBtn, false);
    Show(StartWithShieldBtn, false);
    Show(HandTutorial, false);
}

void UIManager::OnlevelFail(std::string Reason) {
    Show(ScalePanel, false);
    if (LevelFailpanel* panel = levelFailpanel.get())
        panel->OnLevelFail(Reason);
    else
        Log::Error("UIManager: no fail panel in this scene; the failed run shows nothing");
}

void UIManager::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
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

void UIManager::EnableShop() {
    if (!ShopPanel) {
        Log::Warning("UIManager: no shop panel in this scene");
        return;
    }
    ShopPanel->SetActive(true);
}

}  // namespace jd
