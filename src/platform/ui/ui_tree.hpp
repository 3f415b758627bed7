#pragma once
// Walks every enabled canvas in drawing order (canvases by sortingOrder, then each tree depth-first:
// parents before children, earlier siblings first). Drawing and hit-testing share this one walk, so what
// is on top on screen is what a finger hits. A mask's graphic comes twice: before its children to mark
// its shape in the stencil, after them (`unmask`) to clear it; the hit test replays that stencil at the
// point (shapes taken as their rects), so a point clipped away on screen is not hit.
#include <vector>

#include "platform/ui/graphic.hpp"
#include "platform/ui/mask.hpp"
#include "platform/ui/pointer_events.hpp"

namespace jd {

struct UIDrawItem {
    Ref<Graphic> graphic;
    Rect screenRect;     // pixels, origin bottom-left
    Color color;         // colour, state tint and group alpha applied
    int sortingOrder = 0;
    int depth = 0;       // drawing order
    bool raycast = false;  // a hit target now (raycastTarget, groups block, visible groups)
    stencil::State stencil;  // from the material the graphic renders with
    bool unmask = false;     // a mask's closing pass: stencil only, never drawn or hit
};

struct UITree {
    // Every graphic to draw this frame, bottom first. `out` is cleared and reused.
    static void CollectDrawList(std::vector<UIDrawItem>& out);
    // The topmost raycast target containing the point.
    static bool RaycastTop(Vector2 screenPos, RaycastResult& out);
    // Every raycast target containing the point, topmost first. `out` is cleared and reused.
    static void RaycastAll(Vector2 screenPos, std::vector<RaycastResult>& out);
};

}  // namespace jd
