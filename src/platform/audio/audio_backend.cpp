/*
 * Routes audio calls to the installed backend, or to a shared recorder that turns each call into
 * an entry of a bounded queue. Only a raw pointer is kept, so a backend must be replaced through
 * Install before it is destroyed.
 */
#include "platform/audio/audio_backend.hpp"

namespace jd {

namespace {
AudioBackend* g_installed = nullptr;
}

AudioBackend& AudioBackend::Current() { return g_installed ? *g_installed : RecordingAudioBackend::Default(); }
void AudioBackend::Install(AudioBackend* backend) { g_installed = backend; }

RecordingAudioBackend& RecordingAudioBackend::Default() {
    static RecordingAudioBackend b;
    return b;
}

void RecordingAudioBackend::Push(Entry e) {
    entries_.push_back(std::move(e));
    // Entries arrive one at a time, so a single pop is enough to hold the limit of 512.
    if (entries_.size() > kKeep) entries_.pop_front();
}

void RecordingAudioBackend::PlayVoice(VoiceId id, const AudioClip& clip, float volume, bool loop) {
    // Counted apart from the queue, so plays whose entries were dropped still count.
    ++plays_;
    Push({Kind::Play, id, clip.name, volume, loop});
}
void RecordingAudioBackend::StopVoice(VoiceId id) { Push({Kind::Stop, id, {}, 0.f, false}); }
void RecordingAudioBackend::SetVoicePaused(VoiceId id, bool paused) {
    Push({paused ? Kind::Pause : Kind::Resume, id, {}, 0.f, paused});
}
void RecordingAudioBackend::SetVoiceVolume(VoiceId id, float volume) { Push({Kind::Volume, id, {}, volume, false}); }
void RecordingAudioBackend::SetVoiceLoop(VoiceId id, bool loop) { Push({Kind::Loop, id, {}, 0.f, loop}); }
void RecordingAudioBackend::SetPaused(bool paused) { Push({Kind::GlobalPause, 0, {}, 0.f, paused}); }
void RecordingAudioBackend::SetMasterVolume(float volume) { Push({Kind::MasterVolume, 0, {}, volume, false}); }

}  // namespace jd
