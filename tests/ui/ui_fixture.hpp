#pragma once
// A headless engine with a 1080x1920 screen, one canvas at scale 1 and an event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui.hpp"
#include "test_world.hpp"

namespace jd::test {

struct UIWorld : TestWorld {
    UIWorld() {
        Input::Reset();
        Screen::width = 1080;
        Screen::height = 1920;
        canvasGo = Make("Canvas");
        canvas = canvasGo->AddComponent<Canvas>();
        eventSystem = Make("EventSystem")->AddComponent<EventSystem>();
    }

    // A rect under `parent` (the canvas when null) with a point anchor and the pivot at the anchor.
    RectTransform* Node(std::string name, Vector2 anchor, Vector2 size, Vector2 pos = {0, 0}, GameObject* parent = nullptr) {
        auto* go = Make(std::move(name), (parent ? parent : canvasGo)->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetPoint(anchor, size, pos);
        return rt;
    }
    // A hit-testable image.
    Image* Box(std::string name, Vector2 anchor, Vector2 size, Vector2 pos = {0, 0}, GameObject* parent = nullptr) {
        return Node(std::move(name), anchor, size, pos, parent)->gameObject()->AddComponent<Image>();
    }
    Button* ButtonAt(std::string name, Vector2 anchor, Vector2 size, Vector2 pos = {0, 0}, GameObject* parent = nullptr) {
        auto* img = Box(std::move(name), anchor, size, pos, parent);
        return img->gameObject()->AddComponent<Button>();
    }
    GameObject* TopHit(Vector2 p) {
        RaycastResult r;
        return UITree::RaycastTop(p, r) ? r.gameObject.get() : nullptr;
    }
    // One finger: press, frame, release, frame.
    void Tap(Vector2 p) {
        ui::PressAt(p);
        Frames(1);
        ui::ReleaseAt(p);
        Frames(1);
    }

    GameObject* canvasGo = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* eventSystem = nullptr;
};

// What the screen shows at `p` when the draw list is drawn in order with its stencil settings, as the
// window's GL stencil does it: the names of the visible graphics covering the point, bottom first.
inline std::vector<std::string> DrawnAt(const std::vector<UIDrawItem>& list, Vector2 p) {
    std::vector<std::string> seen;
    int value = 0;
    for (const UIDrawItem& d : list) {
        if (!d.screenRect.Contains(p) || !stencil::Passes(d.stencil, value)) continue;
        if (d.stencil.writes()) value = stencil::Applied(d.stencil, value);
        if (!d.unmask && d.stencil.colorMask != 0) seen.push_back(d.graphic->name());
    }
    return seen;
}
inline std::vector<std::string> DrawnAt(Vector2 p) {
    std::vector<UIDrawItem> list;
    UITree::CollectDrawList(list);
    return DrawnAt(list, p);
}

inline void ExpectRect(const jd::Rect& got, const jd::Rect& want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.width, want.width, eps);
    EXPECT_NEAR(got.height, want.height, eps);
}

}  // namespace jd::test
