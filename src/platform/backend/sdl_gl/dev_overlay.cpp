/*
 * Keeps one process-wide ordered list of keyed text lines and chooses where the box showing them
 * goes. Lines are few, so a key is found by a linear search, and placing the box is a plain
 * rectangle test against this frame's UI items.
 */
#include "platform/backend/sdl_gl/dev_overlay.hpp"

#include <algorithm>

namespace jd {

namespace {
// Built on the first call, so a line set during static initialisation still finds a constructed
// list.
std::vector<std::pair<std::string, std::string>>& Store() {
    static std::vector<std::pair<std::string, std::string>> lines;
    return lines;
}
}  // namespace

void DevOverlay::SetLine(std::string_view key, std::string_view text) {
    auto& s = Store();
    auto it = std::find_if(s.begin(), s.end(), [&](const auto& p) { return p.first == key; });
    if (text.empty()) {
        if (it != s.end()) s.erase(it);
        return;
    }
    if (it != s.end())
        it->second = std::string(text);
    else
        s.emplace_back(std::string(key), std::string(text));
}

void DevOverlay::Clear() { Store().clear(); }

const std::vector<std::pair<std::string, std::string>>& DevOverlay::lines() { return Store(); }

Rect DevOverlay::Place(Vector2 size, Vector2 screen, const std::vector<gfx::UIPaintItem>& items, int& previous) {
    constexpr float kMargin = 6.f;
    const float w = size.x, h = size.y;
    const float left = kMargin, right = screen.x - w - kMargin, bottom = kMargin, top = screen.y - h - kMargin;
    const float midY = (screen.y - h) * 0.5f;
    const Vector2 spots[] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}, {left, midY}, {right, midY}};
    constexpr int kSpots = int(sizeof spots / sizeof spots[0]);
    const float screenArea = screen.x * screen.y;
    // Nearly transparent items and items over half the screen do not block: on a 1000 by 2000
    // screen, one of 1000 by 1001 is ignored. The comparisons are strict, so boxes that only touch
    // edges do not collide.
    auto free = [&](int i) {
        Rect r(spots[i].x, spots[i].y, w, h);
        for (const gfx::UIPaintItem& it : items) {
            if (it.color.a <= 0.02f || it.rect.width * it.rect.height > 0.5f * screenArea) continue;
            const Rect& o = it.rect;
            if (r.xMin() < o.xMax() && o.xMin() < r.xMax() && r.yMin() < o.yMax() && o.yMin() < r.yMax()) return false;
        }
        return true;
    };
    // The old spot is tested first; a new search starts only when it is out of range or covered.
    if (previous < 0 || previous >= kSpots || !free(previous)) {
        previous = 0;
        for (int i = 0; i < kSpots; ++i)
            if (free(i)) {
                previous = i;
                break;
            }
    }
    return {spots[previous].x, spots[previous].y, w, h};
}

}  // namespace jd
