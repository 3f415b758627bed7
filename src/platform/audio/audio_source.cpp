/*
 * Keeps the voices of one source and their clocks, and tells the current backend what to start,
 * stop, pause and mix. Play and PlayOneShot look a clip up by name and both go through Start,
 * which hands out the id and stores the voice. Update then pushes changed settings, advances the
 * clocks and drops voices that have run out. The voice ids and the record of the last pushed
 * listener state are shared by all sources.
 */
#include "platform/audio/audio_source.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"

namespace jd {

namespace {
VoiceId g_nextVoice = 0;
// The listener state last sent, and to which backend. A newly installed backend differs by
// address, so Sync sends it both values even if neither has changed.
struct Pushed {
    AudioBackend* backend = nullptr;
    bool pause = false;
    float volume = 1.f;
} g_pushed;
}  // namespace

// The game's sound stands still while a full-screen ad pauses the game, as the rest of it does.
void AudioListener::Sync() {
    AudioBackend& b = AudioBackend::Current();
    const Engine* e = Engine::Current();
    const bool paused = pause || (e && e->gamePaused());
    bool fresh = g_pushed.backend != &b;
    if (fresh || g_pushed.pause != paused) b.SetPaused(paused);
    if (fresh || g_pushed.volume != volume) b.SetMasterVolume(volume);
    g_pushed = {&b, paused, volume};
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    GameObject* go = gameObject();
    Log::Warning(Str("audio: ", what, " on the disabled source '", go ? go->path() : std::string("?"), "' is ignored"));
    return false;
}

// The clip must not be null, since it is dereferenced here; both callers return early when the
// lookup fails. Sync runs first so that a new backend knows the pause state and master volume
// before its first voice.
VoiceId AudioSource::Start(std::shared_ptr<AudioClip> c, float scale, bool oneShot) {
    AudioListener::Sync();
    Voice v;
    v.id = ++g_nextVoice;
    v.clip = std::move(c);
    v.volumeScale = scale;
    v.oneShot = oneShot;
    v.loop = !oneShot && loop;
    v.startFrame = Time::frameCount;
    AudioBackend::Current().PlayVoice(v.id, *v.clip, EffectiveVolume(v), v.loop);
    // Reached by a one-shot fired on a paused source: it is held from the start and sounds after
    // UnPause.
    if (paused_) AudioBackend::Current().SetVoicePaused(v.id, true);
    voices_.push_back(std::move(v));
    pushedVolume_ = mute ? 0.f : volume;
    return voices_.back().id;
}

// Play calls this before each Start, so a source holds at most one main voice, which time() relies
// on.
void AudioSource::StopMain() {
    std::erase_if(voices_, [](const Voice& v) {
        if (v.oneShot) return false;
        AudioBackend::Current().StopVoice(v.id);
        return true;
    });
}

void AudioSource::Play() {
    if (clip.empty() || !CanPlay("Play")) return;
    auto c = AudioClips::Find(clip);
    if (!c) {
        Log::Error(Str("audio: no clip named '", clip, "' for '", gameObject()->path(), "'"));
        return;
    }
    StopMain();
    // The old main voice is already gone, so this resumes only one-shots that were held by the
    // pause.
    if (paused_) UnPause();
    Start(std::move(c), 1.f, false);
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    auto c = AudioClips::Find(clipName);
    if (!c) {
        Log::Error(Str("audio: no clip named '", clipName, "' for a one-shot on '", gameObject()->path(), "'"));
        return;
    }
    Start(std::move(c), volumeScale, true);
}

// Clearing the pause here also means that a source disabled while paused is not paused when
// enabled again.
void AudioSource::Stop() {
    for (auto& v : voices_) AudioBackend::Current().StopVoice(v.id);
    voices_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    for (auto& v : voices_) AudioBackend::Current().SetVoicePaused(v.id, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    for (auto& v : voices_) AudioBackend::Current().SetVoicePaused(v.id, false);
}

float AudioSource::time() const {
    for (auto& v : voices_)
        if (!v.oneShot) return v.time;
    return 0.f;
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    AudioListener::Sync();
    AudioBackend& b = AudioBackend::Current();
    float eff = mute ? 0.f : volume;
    if (eff != pushedVolume_) {
        for (auto& v : voices_) b.SetVoiceVolume(v.id, EffectiveVolume(v));
        pushedVolume_ = eff;
    }
    for (auto& v : voices_)
        if (!v.oneShot && v.loop != loop) {
            v.loop = loop;
            b.SetVoiceLoop(v.id, loop);
        }
    // Volume and loop changes above still reach the backend during a pause; only the clocks wait.
    if (paused_ || AudioListener::pause) return;
    const float dt = Time::unscaledDeltaTime;
    std::erase_if(voices_, [&](Voice& v) {
        // A voice started during this frame has not played any of it yet.
        if (v.startFrame == Time::frameCount) return false;
        v.time += dt;
        float len = v.clip->length;
        // Frame times summed in float fall a hair short of round lengths; 0.1 ms is inaudible.
        if (v.time < len - 1e-4f) return false;
        // With a length of 0.5, a time of 0.51 wraps to 0.01, while 0.49995 is within the
        // tolerance and becomes 0. A looping clip of zero length ends instead, which keeps fmod
        // from dividing by zero.
        if (v.loop && len > 0.f) {
            v.time = v.time >= len ? std::fmod(v.time, len) : 0.f;
            return false;
        }
        b.StopVoice(v.id);
        return true;
    });
}

}  // namespace jd
