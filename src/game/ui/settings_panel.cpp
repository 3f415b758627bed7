/*
 * Binds the sound and vibration buttons to stored settings. Each toggle flips its setting, plays
 * the click and calls UpdateBtns, which reads the stored values back, redraws both buttons, sets
 * the background volume and asks for a pulse. Start runs the same refresh, so the buttons match
 * the stored settings from the beginning.
 */
#include "game/ui/settings_panel.hpp"

#include "game/effects/sound_manager.hpp"
#include "game/effects/vibration.hpp"
#include "game/game/game_data.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/ui/graphic.hpp"

namespace jd {

void SettingsPanel::Click() {
    if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayOnShot(SoundType::ButtonClick, 1.f);
}

// The toggle comes first, so the trace carries the new value.
void SettingsPanel::Flip(const IntPref& setting, const char* panel) {
    GameData::Toggle(setting);
    TraceEvent("setting").Field("key", setting.key()).Field("value", setting.Get()).Field("panel", panel);
}

void SettingsPanel::Start() { UpdateBtns(); }

void SettingsPanel::Enable() {
    gameObject()->SetActive(true);
    Click();
}

void SettingsPanel::close() {
    gameObject()->SetActive(false);
    Click();
}

void SettingsPanel::showSettings() { gameObject()->SetActive(true); }

void SettingsPanel::VibBtn() {
    Flip(GameData::Vibration, "settings");
    Click();
    UpdateBtns();
}

void SettingsPanel::SoundBtn() {
    Flip(GameData::SoundVolume, "settings");
    Click();  // at the new volume: turning sound off is silent
    UpdateBtns();
}

void SettingsPanel::PrivacyPolicyLink() {
    if (AdsManager* ads = AdsManager::Instance.get())
        ads->VisitPrivacyPolicy();
    else
        Log::Error("SettingsPanel: no ad manager to open the privacy policy; the link does nothing");
    Click();
}

namespace {
void Draw(const BttonsOnOff& b, bool on) {
    if (Image* img = b.btn.get()) img->sprite = on ? b.OnState : b.OffState;
}
}  // namespace

// Only a stored 1 counts as on. Both toggles call this after the flip, because the sprites and the
// volume are read from the stored settings; the pulse is therefore also requested on a sound
// toggle and at Start.
void SettingsPanel::UpdateBtns() {
    Draw(_Vibration, GameData::Vibration == 1);
    Draw(Music, GameData::SoundVolume == 1);
    if (SoundManager* sm = SoundManager::Instance.get())
        if (AudioSource* bg = sm->BgSound.get()) bg->volume = GameData::SoundVolume == 1 ? kBgVolume : 0.f;
    Vibration::Cancel();
    Vibration::Vibrate(kPulseMs);  // the vibration gate drops it while vibration is off
}

}  // namespace jd
