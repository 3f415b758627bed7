#include "game/effects/sound_manager.hpp"

#include "game/game/game_data.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/trace.hpp"

namespace jd {

void SoundManager::getInstance() {
    if (Instance) {
        // The copy in a reloaded scene goes at the end of the frame; the first manager keeps playing.
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void SoundManager::Awake() {
    getInstance();
    PlayBG(SoundType::BG, kBgVolume);
}

// Deactivation drops the cool-down routines; without this the rows they held would stay silent.
void SoundManager::OnDisable() {
    for (auto& row : soundData) row.canSound = true;
}

void SoundManager::PlayOnShot(SoundType type, float vol) {
    for (size_t i = 0; i < soundData.size(); ++i) {
        SoundClass& row = soundData[i];
        if (row.Type != type || !row.canSound || row.clip.empty()) continue;
        if (AudioSource* src = OneShotSound.get()) src->PlayOneShot(row.clip, float(GameData::SoundVolume) * vol);
        TraceEvent("sound").Field("name", SoundTypeName(type));
        row.canSound = false;
        // By index: the table is content and does not change while the game runs.
        StartRoutine(Delay([this, i] {
            if (i < soundData.size()) soundData[i].canSound = true;
        }));
        return;
    }
}

void SoundManager::PlayBG(SoundType type, float vol) {
    for (const SoundClass& row : soundData) {
        if (row.Type != type) continue;
        AudioSource* src = BgSound.get();
        if (!src) return;
        if (src->clip != row.clip) src->clip = row.clip;
        src->volume = float(GameData::SoundVolume) * vol;
        src->loop = true;  // before Play, so the first voice already loops
        src->Play();
        return;
    }
}

void SoundManager::StopBG() {
    if (AudioSource* src = BgSound.get(); src && src->isPlaying()) src->Stop();
}

Routine SoundManager::Delay(std::function<void()> Callback) {
    co_await Seconds{CoolDown};
    if (Callback) Callback();
}

}  // namespace jd
