// mask_window_check: UI masks in a real window. A half-transparent red overlay with a cut-out hole covers
// the screen over a blue ground and a green panel clipped by a second mask; the screenshot must show
// the panel only inside its mask, the ground untouched inside the hole, and the overlay everywhere else
// (the first mask cleared its stencil, so the overlay covers it too).
//
//   mask_window_check SHOT.png      exit 0 when every probe matches, 1 when one does not, 77 without a display
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/ui/cut_out_image.hpp"
#include "platform/backend/sdl_gl/png_writer.hpp"
#include "platform/backend/sdl_gl/window.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/ui.hpp"

using namespace jd;

namespace {

template <class G = Image>
G* Layer(Engine& e, const char* name, Transform* parent, Vector2 aMin, Vector2 aMax, Color c) {
    GameObject* go = e.CreateGameObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->sizeDelta = {0, 0};
    auto* g = go->AddComponent<G>();
    g->color = c;
    return g;
}

void BuildScene(Engine& e) {
    GameObject* canvasGo = e.CreateGameObject("Canvas");
    canvasGo->AddComponent<Canvas>();
    Transform* root = canvasGo->transform();
    Layer(e, "Ground", root, {0, 0}, {1, 1}, Color(0, 0, 1));
    // Mask A: x 0.2..0.8, y 0.55..0.75 of the screen (from the bottom); its panel reaches far past it.
    Image* maskA = Layer(e, "MaskA", root, {0.2f, 0.55f}, {0.8f, 0.75f}, Color(1, 1, 1));
    maskA->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    Layer(e, "Panel", maskA->transform(), {-0.3f, -0.5f}, {1.3f, 1.5f}, Color(0, 1, 0));
    // Mask B: the hole, x 0.3..0.7, y 0.15..0.35; its cut-out child spans the whole screen.
    Image* maskB = Layer(e, "Hole", root, {0.3f, 0.15f}, {0.7f, 0.35f}, Color(1, 1, 1));
    maskB->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    Layer<CutOutImage>(e, "Dim", maskB->transform(), {-0.75f, -0.75f}, {1.75f, 4.25f}, Color(1, 0, 0, 0.5f));
}

struct Probe {
    const char* what;
    float x, y;  // screen fractions, y from the bottom
    int r, g, b;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mask_window_check SHOT.png\n");
        return 2;
    }
    if (!sdl_gl::DisplayAvailable()) {
        std::fprintf(stderr, "mask_window_check: no display\n");
        return 77;
    }
    const std::string shot = argv[1];
    sdl_gl::WindowOptions w;
    w.screenshots.push_back({0.5, shot});
    w.quitAfter = 0.8;
    int rc = 0;
    {
        Engine engine;
        EventSystem::Install(engine);
        BuildScene(engine);
        rc = sdl_gl::RunWindow(engine, w);
    }
    if (rc != 0) return rc;
    std::ifstream in(shot, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int pw = 0, ph = 0;
    std::vector<uint8_t> rgb;
    if (!png::DecodeStoredRgb(bytes, pw, ph, rgb)) {
        std::fprintf(stderr, "mask_window_check: %s is missing or unreadable\n", shot.c_str());
        return 1;
    }
    const Probe probes[] = {
        {"inside the hole", 0.5f, 0.25f, 0, 0, 255},
        {"just inside the hole's left edge", 0.31f, 0.25f, 0, 0, 255},
        {"just outside the hole's left edge", 0.29f, 0.25f, 128, 0, 128},
        {"below the hole", 0.5f, 0.1f, 128, 0, 128},
        {"inside mask A: panel under the overlay", 0.5f, 0.65f, 128, 128, 0},
        {"just inside mask A's top edge", 0.5f, 0.74f, 128, 128, 0},
        {"panel beyond mask A's top edge: clipped", 0.5f, 0.76f, 128, 0, 128},
        {"panel beyond mask A's left edge: clipped", 0.15f, 0.65f, 128, 0, 128},
        {"far corner", 0.95f, 0.95f, 128, 0, 128},
    };
    int bad = 0;
    for (const Probe& p : probes) {
        const int px = int(p.x * float(pw)), py = int((1.f - p.y) * float(ph));
        const uint8_t* c = &rgb[(size_t(py) * size_t(pw) + size_t(px)) * 3];
        const bool ok = std::abs(c[0] - p.r) <= 12 && std::abs(c[1] - p.g) <= 12 && std::abs(c[2] - p.b) <= 12;
        std::printf("%s %s at (%d,%d): %d %d %d, want %d %d %d\n", ok ? "ok  " : "FAIL", p.what, px, py, c[0], c[1],
                    c[2], p.r, p.g, p.b);
        bad += !ok;
    }
    return bad ? 1 : 0;
}
