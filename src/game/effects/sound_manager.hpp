#pragma once
// The scene-surviving sound service: the sound table, the background loop and the one-shot effects.
#include <functional>
#include <string>
#include <vector>

#include "game/effects/sound_type.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

// One row of the sound table. Several rows may share a type: each cools down on its own, so duplicates
// let a burst of the same sound overlap.
struct SoundClass {
    SoundType Type = SoundType::BG;
    std::string clip;      // clip name; empty rows never sound
    bool canSound = true;  // false for 0.1 s after the row played
};

// Plays every sound: the looping background track and the one-shot effects. Survives scene loads.
class SoundManager : public Component {
public:
    JD_COMPONENT(SoundManager)

    static inline Ref<SoundManager> Instance;

    std::vector<SoundClass> soundData;
    Ref<AudioSource> OneShotSound;
    Ref<AudioSource> BgSound;

    void Awake() override;
    void OnDisable() override;

    // One effect at SoundVolume * vol, unless every matching row is cooling down.
    void PlayOnShot(SoundType type, float vol);
    void PlayBG(SoundType type, float vol);
    void StopBG();
    // Waits 0.1 s of game time, then runs Callback.
    Routine Delay(std::function<void()> Callback);

    // Length of a row's cool-down, seconds.
    static constexpr float CoolDown = 0.1f;
    // The background track's level with sound on: from launch and after every settings change alike.
    static constexpr float kBgVolume = 0.3f;

private:
    void getInstance();
};

}  // namespace jd
