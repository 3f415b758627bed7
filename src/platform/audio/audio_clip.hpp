#pragma once
// Clips by name. The game knows a clip's name and length; the samples belong to whichever backend
// plays them (the window backend synthesises them at start-up and keeps them in `backendData`).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace jd {

struct AudioClip {
    std::string name;
    float length = 0.f;  // seconds
    std::shared_ptr<void> backendData;
};

// The clip registry: lives for the whole run (scene loads never touch it).
struct AudioClips {
    // Adds a clip, or updates the length of the one already called `name` (the same instance stays in
    // use). A negative or non-finite length is refused with an error and nullptr.
    static std::shared_ptr<AudioClip> Add(std::string name, float length);
    static std::shared_ptr<AudioClip> Find(std::string_view name);
    static std::vector<std::shared_ptr<AudioClip>> All();
    static void Clear();
};

}  // namespace jd
