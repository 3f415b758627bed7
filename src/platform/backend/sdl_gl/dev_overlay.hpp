#pragma once
// The developer overlay (F1 in the window): frame rate, frame time split into update, physics and
// drawing, and free lines anyone may fill ("catalogue row", "runner state", ...). Main thread.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend/sdl_gl/ui_list.hpp"

namespace jd {

struct DevOverlay {
    // Sets the line shown under `key`; an empty text removes it. Lines keep the order they were added.
    static void SetLine(std::string_view key, std::string_view text);
    static void Clear();
    static const std::vector<std::pair<std::string, std::string>>& lines();
    static inline bool visible = false;

    // Where a box of `size` sits on a `screen` (pixels, origin bottom-left) without covering any HUD item
    // drawn this frame: the first free corner, bottom-left first, then the free middle of either edge.
    // `previous` (a spot index, -1 at first) is kept while it stays free, so the box does not hop about.
    // Items covering most of the screen (touch fields, full panels) are not HUD items. With no free spot
    // the bottom-left corner is used.
    static Rect Place(Vector2 size, Vector2 screen, const std::vector<gfx::UIPaintItem>& items, int& previous);
};

}  // namespace jd
