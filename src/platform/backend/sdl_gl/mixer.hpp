#pragma once
// The software mixer behind the window's audio device: overlapping voices of synthesised clips, loops,
// per-voice and master volume, the global pause. Game code talks to it through AudioBackend on the
// main thread; the device's thread pulls samples with Mix(). No SDL here, so tests can listen.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_backend.hpp"

namespace jd::synth {
struct Pcm;
}

namespace jd::sdl_gl {

class Mixer final : public AudioBackend {
public:
    void PlayVoice(VoiceId id, const AudioClip& clip, float volume, bool loop) override;
    void StopVoice(VoiceId id) override;
    void SetVoicePaused(VoiceId id, bool paused) override;
    void SetVoiceVolume(VoiceId id, float volume) override;
    void SetVoiceLoop(VoiceId id, bool loop) override;
    void SetPaused(bool paused) override;
    void SetMasterVolume(float volume) override;

    // Fills `frames` interleaved frames of `channels` floats (the clips' rate). Any thread.
    void Mix(float* out, int frames, int channels);
    // Voices still sounding (including ones fading out after a stop).
    size_t voiceCount() const;

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<void> keep;  // holds the clip's samples while they play
        const synth::Pcm* pcm;
        size_t pos = 0;
        float volume = 1.f;
        float current = 0.f;  // ramps toward volume: no clicks on changes
        bool loop = false;
        bool paused = false;
        bool stopping = false;
    };
    Voice* Find(VoiceId id);

    mutable std::mutex m_;
    std::vector<Voice> voices_;
    bool paused_ = false;
    float master_ = 1.f;
    float masterCurrent_ = 1.f;
};

}  // namespace jd::sdl_gl
