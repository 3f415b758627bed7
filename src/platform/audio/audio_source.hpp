#pragma once
// Audio sources and the listener. A source plays one main clip (Play, optionally looping) and any
// number of overlapping one-shots. Playback time is real (unscaled) time and stands still while the
// source or the listener is paused; a non-looping voice ends after its clip's length. Sources are
// quiet in the trace: the game's sound manager traces what it asks for.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

namespace jd {

struct AudioListener {
    // Pauses every source (their clocks stop; isPlaying stays true).
    static inline bool pause = false;
    static inline float volume = 1.f;
    // Pushes pause and volume to the backend if they changed since the last push. Sources call it
    // every frame; backends may too.
    static void Sync();
};

class AudioSource final : public Component {
public:
    std::string_view TypeName() const override { return "AudioSource"; }

    std::string clip;  // name in AudioClips; empty plays nothing
    float volume = 1.f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    // Starts the main clip from the beginning (restarts it if playing; resumes a paused source).
    void Play();
    // Plays a clip once over whatever is playing, at volume * volumeScale.
    void PlayOneShot(std::string_view clipName, float volumeScale = 1.f);
    // Stops the main clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();

    bool isPlaying() const { return !paused_ && !voices_.empty(); }
    bool isPaused() const { return paused_; }
    // Position in the main clip, seconds (0 when it is not playing).
    float time() const;

    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.f;
        float time = 0.f;
        bool oneShot = false;
        bool loop = false;
        int64_t startFrame = 0;
    };
    const std::vector<Voice>& voices() const { return voices_; }
    // Volume the backend is told for a voice right now (mute and volume applied, listener volume not).
    float EffectiveVolume(const Voice& v) const { return (mute ? 0.f : volume) * v.volumeScale; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool CanPlay(const char* what) const;
    VoiceId Start(std::shared_ptr<AudioClip> c, float scale, bool oneShot);
    void StopMain();

    std::vector<Voice> voices_;
    bool paused_ = false;
    float pushedVolume_ = -1.f;
};

}  // namespace jd
