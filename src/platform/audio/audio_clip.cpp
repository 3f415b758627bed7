/*
 * Keeps one map from clip name to shared clip for the whole program. Add, Find, All and Clear
 * reach it through Clips(), which builds it on first use.
 */
#include "platform/audio/audio_clip.hpp"

#include <cmath>
#include <map>

#include "platform/core/log.hpp"

namespace jd {

namespace {
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Clips() {
    // std::less<> lets Find look up a string_view without building a std::string.
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
    return clips;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClips::Add(std::string name, float length) {
    if (!std::isfinite(length) || length < 0.f) {
        Log::Error(Str("audio: clip '", name, "' has an invalid length ", length, "; not added"));
        return nullptr;
    }
    auto& clips = Clips();
    auto it = clips.find(name);
    if (it != clips.end()) {
        // Only the length changes, so holders of this clip see the new value and backendData is
        // kept.
        it->second->length = length;
        return it->second;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = length;
    clips.emplace(std::move(name), clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioClips::Find(std::string_view name) {
    auto& clips = Clips();
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<AudioClip>> AudioClips::All() {
    std::vector<std::shared_ptr<AudioClip>> out;
    for (auto& [n, c] : Clips()) out.push_back(c);
    return out;
}

// Drops the map's references only; a clip still held elsewhere lives on.
void AudioClips::Clear() { Clips().clear(); }

}  // namespace jd
