#pragma once
// The settings panel (sound and vibration toggles, privacy link) and the record of one toggle's button and
// sprites. The UI manager opens and closes it; the toggles act at once.
#include <string>

#include "game/effects/sound_manager.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class Image;
class IntPref;

struct BttonsOnOff {
    Ref<Image> btn;
    std::string OnState;   // sprite while the setting is on
    std::string OffState;  // sprite while it is off
};

class SettingsPanel : public Component {
public:
    JD_COMPONENT(SettingsPanel)

    BttonsOnOff _Vibration;
    BttonsOnOff Music;

    // Background volume while sound is on: the sound manager's, so launch and settings agree.
    static constexpr float kBgVolume = SoundManager::kBgVolume;
    static constexpr int kPulseMs = 50;

    void Start() override;

    void Enable();   // shows the panel, then clicks
    void close();    // hides it, then clicks
    void showSettings();
    void VibBtn();
    void SoundBtn();
    void PrivacyPolicyLink();
    // Sprites from the stored settings, background volume from SoundVolume, and one short pulse.
    void UpdateBtns();

    // The button click every settings control plays (silent while sound is off).
    static void Click();
    // Flips a stored setting and says so in the trace.
    static void Flip(const IntPref& setting, const char* panel);
};

}  // namespace jd
