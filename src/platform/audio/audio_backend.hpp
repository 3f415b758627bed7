#pragma once
// What an audio output must do. Sources hand out voice ids themselves and keep the clock, so a
// backend only mixes what it is told; the headless default records the calls and plays nothing.
#include <cstdint>
#include <deque>
#include <string>

#include "platform/audio/audio_clip.hpp"

namespace jd {

using VoiceId = uint32_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void PlayVoice(VoiceId id, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void StopVoice(VoiceId id) = 0;
    virtual void SetVoicePaused(VoiceId id, bool paused) = 0;
    virtual void SetVoiceVolume(VoiceId id, float volume) = 0;
    virtual void SetVoiceLoop(VoiceId id, bool loop) = 0;
    // AudioListener::pause and AudioListener::volume.
    virtual void SetPaused(bool paused) = 0;
    virtual void SetMasterVolume(float volume) = 0;

    // The backend in use; the recording one until a window backend installs itself.
    static AudioBackend& Current();
    // nullptr goes back to the recording backend. The caller keeps ownership.
    static void Install(AudioBackend* backend);
};

class RecordingAudioBackend final : public AudioBackend {
public:
    enum class Kind { Play, Stop, Pause, Resume, Volume, Loop, GlobalPause, MasterVolume };
    struct Entry {
        Kind kind;
        VoiceId voice = 0;
        std::string clip;
        float volume = 0.f;
        bool flag = false;  // loop for Play and Loop, paused for GlobalPause
    };
    void PlayVoice(VoiceId id, const AudioClip& clip, float volume, bool loop) override;
    void StopVoice(VoiceId id) override;
    void SetVoicePaused(VoiceId id, bool paused) override;
    void SetVoiceVolume(VoiceId id, float volume) override;
    void SetVoiceLoop(VoiceId id, bool loop) override;
    void SetPaused(bool paused) override;
    void SetMasterVolume(float volume) override;

    // The most recent calls (older ones are dropped past kKeep, so long runs stay small).
    static constexpr size_t kKeep = 512;
    const std::deque<Entry>& entries() const { return entries_; }
    uint64_t playCount() const { return plays_; }
    void Clear() { entries_.clear(); plays_ = 0; }

    // The process-wide instance used when no other backend is installed.
    static RecordingAudioBackend& Default();

private:
    void Push(Entry e);
    std::deque<Entry> entries_;
    uint64_t plays_ = 0;
};

}  // namespace jd
