/*
 * Turns playing clips into the float samples the audio device asks for. The control calls append a
 * voice or change its targets and flags, and Mix() then walks the real gains toward those targets
 * sample by sample. Both sides take the same mutex, so a change lands between two buffers and not
 * inside one. A stopped voice stays in the list until Mix() has faded it to silence and erased it;
 * nothing else removes voices.
 */
#include "platform/backend/sdl_gl/mixer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_synth.hpp"

namespace jd::sdl_gl {

namespace {
constexpr float kRamp = 1.f / 220.f;  // per sample: about 5 ms from silence to full

float Soft(float x) {
    // Linear up to a knee, then a smooth ceiling: many overlapping voices never crackle.
    float a = std::fabs(x);
    if (a <= 0.75f) return x;
    // Value and slope match the straight part at the knee. An input of 1.0 gives 0.75 + 0.25 *
    // tanh(1), about 0.94, and the result never passes 1.
    float y = 0.75f + 0.25f * std::tanh((a - 0.75f) / 0.25f);
    return x < 0 ? -y : y;
}
}  // namespace

// The caller must hold the lock and drop the pointer before releasing it, since the vector may
// move. Voices already stopping are passed over, so an id can be played again while its old sound
// fades.
Mixer::Voice* Mixer::Find(VoiceId id) {
    for (auto& v : voices_)
        if (v.id == id && !v.stopping) return &v;
    return nullptr;
}

void Mixer::PlayVoice(VoiceId id, const AudioClip& clip, float volume, bool loop) {
    const synth::Pcm* pcm = synth::PcmOf(clip.backendData);
    if (!pcm || pcm->samples.empty()) return;  // a clip without samples plays as silence
    std::lock_guard lock(m_);
    Voice v{id, clip.backendData, pcm};
    v.volume = std::max(0.f, volume);
    // Starts at the wanted gain, without a ramp from 0, so the clip's attack is not softened.
    v.current = v.volume;
    v.loop = loop;
    voices_.push_back(std::move(v));
}

void Mixer::StopVoice(VoiceId id) {
    std::lock_guard lock(m_);
    if (Voice* v = Find(id)) v->stopping = true;
}

void Mixer::SetVoicePaused(VoiceId id, bool paused) {
    std::lock_guard lock(m_);
    if (Voice* v = Find(id)) v->paused = paused;
}

void Mixer::SetVoiceVolume(VoiceId id, float volume) {
    std::lock_guard lock(m_);
    if (Voice* v = Find(id)) v->volume = std::max(0.f, volume);
}

void Mixer::SetVoiceLoop(VoiceId id, bool loop) {
    std::lock_guard lock(m_);
    if (Voice* v = Find(id)) v->loop = loop;
}

void Mixer::SetPaused(bool paused) {
    std::lock_guard lock(m_);
    paused_ = paused;
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(m_);
    master_ = std::clamp(volume, 0.f, 1.f);
}

size_t Mixer::voiceCount() const {
    std::lock_guard lock(m_);
    return voices_.size();
}

void Mixer::Mix(float* out, int frames, int channels) {
    std::fill(out, out + size_t(frames) * size_t(channels), 0.f);
    std::lock_guard lock(m_);
    if (paused_) return;  // clocks stand still: every voice resumes where it was
    static thread_local std::vector<float> mono;
    mono.assign(size_t(frames), 0.f);
    for (Voice& v : voices_) {
        if (v.paused && !v.stopping) continue;  // a stop fades out even when paused
        const auto& s = v.pcm->samples;
        for (int i = 0; i < frames; ++i) {
            float target = v.stopping ? 0.f : v.volume;
            v.current += std::clamp(target - v.current, -kRamp, kRamp);
            if (v.stopping && v.current <= 0.f) {
                // Moving to the end and clearing the loop makes the erase below accept this voice.
                v.pos = s.size();
                v.loop = false;
                break;
            }
            if (v.pos >= s.size()) {
                if (!v.loop) break;
                v.pos = 0;
            }
            mono[size_t(i)] += s[v.pos++] * v.current;
        }
    }
    // A paused voice is kept even at its end, unless it was stopped. A looping one at its end
    // wraps in the next call.
    std::erase_if(voices_, [](const Voice& v) { return (!v.paused || v.stopping) && !v.loop && v.pos >= v.pcm->samples.size(); });
    for (int i = 0; i < frames; ++i) {
        // Stepped once per frame, outside the channel loop, so the channel count does not change
        // the ramp's speed.
        masterCurrent_ += std::clamp(master_ - masterCurrent_, -kRamp, kRamp);
        float x = Soft(mono[size_t(i)] * masterCurrent_);
        for (int c = 0; c < channels; ++c) out[size_t(i) * size_t(channels) + size_t(c)] = x;
    }
}

}  // namespace jd::sdl_gl
