#pragma once
// The developer overlay (F1 in the window): frame rate, frame time split into update, physics and
// drawing, and free lines anyone may fill ("catalogue row", "runner state", ...). Main thread.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jd {

struct DevOverlay {
    // Sets the line shown under `key`; an empty text removes it. Lines keep the order they were added.
    static void SetLine(std::string_view key, std::string_view text);
    static void Clear();
    static const std::vector<std::pair<std::string, std::string>>& lines();
    static inline bool visible = false;
};

}  // namespace jd
