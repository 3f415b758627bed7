// The CPU side of drawing one frame of a level-sized scene: ~300 mesh renderers (a few translucent, one
// procedural), a trail, 150 particles, two characters with contact shadows, and a 50-element UI. Budget:
// 2 ms per frame for collecting both lists (and a bit more with the UI painted into ImGui's buffers).
#include <benchmark/benchmark.h>
#include <imgui.h>

#include "offscreen_ui.hpp"
#include "platform/backend/sdl_gl/draw_list.hpp"
#include "platform/backend/sdl_gl/ui_list.hpp"
#include "platform/backend/sdl_gl/ui_paint.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/procedural_mesh.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/trail_renderer.hpp"
#include "platform/ui/ui.hpp"

using namespace jd;

namespace {

// Builds one fixed scene with a camera, track, two characters, particles and UI, then times how
// long it takes to turn it into draw lists. The constructor does all the building and runs 40
// frames to fill trails and start particles. TheLevel() hands the same instance to each benchmark,
// and no engine frame runs after that, so the timed loops collect an unchanging scene. One
// benchmark collects scene and UI, one the scene alone, and one collects the UI and paints it
// through ImGui.
struct Level {
    Engine engine;
    int renderers = 0;
    int uiElements = 0;

    Level() {
        Log::SetConsole(false);
        // 540 x 960 is the 9:16 shape passed to CollectScene and the rectangle passed to PaintUI;
        // change all three together.
        Screen::width = 540;
        Screen::height = 960;
        RenderSettings::skybox = "Sunset";
        RenderSettings::fog = true;
        GameObject* cam = engine.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        cam->transform()->SetPosition({0, 5, -8});
        cam->transform()->LookAt({0, 0, 10});
        engine.CreateGameObject("Sun")->AddComponent<Light>();

        std::shared_ptr<Material> mats[6];
        for (int i = 0; i < 6; ++i) {
            mats[i] = std::make_shared<Material>("M" + std::to_string(i));
            mats[i]->mainTexture = i == 0 ? "checker" : i == 1 ? "stripes" : "";
            // Only mats[5] is translucent. Part k = 5 of each piece and both character bodies use
            // it.
            mats[i]->transparency = i == 5 ? 0.3f : 0.f;
        }
        Mesh("Ground", {0, -0.5f, 100}, {8, 1, 220}, PrimitiveMesh::Cube, mats[0]);
        // Set pieces in groups along the track, as levels build them.
        for (int g = 0; g < 32 && renderers < 300; ++g) {
            // 32 groups of 9 parts, the ground and 5 renderers for each of the two characters come
            // to 299.
            GameObject* group = engine.CreateGameObject("Piece" + std::to_string(g));
            group->transform()->SetPosition({0, 0, float(g) * 7.f});
            // A 3 x 3 wall: k % 3 picks x = -2.5, 0 or 2.5, and k / 3 picks y = 0.5, 1.5 or 2.5.
            // So k = 5 stands at x 2.5, y 1.5, relative to the group.
            for (int k = 0; k < 9; ++k)
                Mesh("Part", {float(k % 3 - 1) * 2.5f, 0.5f + float(k / 3), 0}, {1, 1, 1},
                     PrimitiveMesh(k % 4), mats[k % 6], group->transform());
        }
        for (const char* tag : {"Player", "AI"}) {
            GameObject* c = engine.CreateGameObject(tag);
            c->tag = tag;
            c->transform()->SetPosition({tag[0] == 'P' ? 0.f : 2.f, 0, 6});
            auto* body = Mesh("Body", {0, 0.5f, 0}, {1, 1, 1}, PrimitiveMesh::Custom, mats[5], c->transform());
            body->gameObject()->AddComponent<ProceduralMesh>()->SetFromPrimitive(PrimitiveMesh::Sphere, 24);
            for (int i = 0; i < 4; ++i)
                Mesh("Limb", {0.3f * float(i % 2 ? 1 : -1), 0.3f, 0}, {0.2f, 0.4f, 0.2f}, PrimitiveMesh::Capsule, mats[2],
                     c->transform());
            auto* trail = c->AddComponent<TrailRenderer>();
            // With no minimum distance, the 0.2 steps of the warm-up below are not too short to
            // add trail points.
            trail->minVertexDistance = 0.f;
        }
        auto* ps = engine.CreateGameObject("Confetti")->AddComponent<ParticleSystem>();
        // No steady emission, just one burst of 150. A lifetime of 100 s far outlasts the 40
        // warm-up frames (about 0.67 s), so the particle count does not decay before measuring.
        ps->emissionRate = 0;
        ps->burstCount = 150;
        ps->startLifetime = 100.f;
        ps->Stop(true, true);
        ps->Play();

        BuildUI();
        // Both characters move 0.2 before each frame, 8 units in all, from z = 6 to z = 14. Find
        // looks them up by object name, which the loop above set to the same string as the tag.
        for (int i = 0; i < 40; ++i) {  // trails fill, particles fly
            for (auto* t : {GameObject::Find("Player"), GameObject::Find("AI")})
                t->transform()->SetPosition(t->transform()->position() + Vector3(0, 0, 0.2f));
            engine.Frame(1.0 / 60.0);
        }
    }

    // pos and scale are local to parent, or to the world when parent is null. The material is
    // shared by its renderers, not copied for each. Every renderer must be made here, since this
    // is where the count that bounds the piece loop and feeds the "renderers" counter goes up.
    MeshRenderer* Mesh(const std::string& name, Vector3 pos, Vector3 scale, PrimitiveMesh m,
                       std::shared_ptr<Material> mat, Transform* parent = nullptr) {
        GameObject* go = engine.CreateGameObject(name, parent);
        go->transform()->SetLocalPosition(pos);
        go->transform()->SetLocalScale(scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = m;
        r->SetSharedMaterial(std::move(mat));
        ++renderers;
        return r;
    }

    void BuildUI() {
        GameObject* canvas = engine.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        engine.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        const char* sprites[] = {"rounded", "circle", "ring", "star", "gem", "gear", "knob", "", "hand", "shield"};
        for (int p = 0; p < 5; ++p) {
            GameObject* panel = engine.CreateGameObject("Panel" + std::to_string(p), canvas->transform());
            // Panels are centred at heights 0.1, 0.3, 0.5, 0.7 and 0.9 of the canvas.
            RectTransform::Of(panel)->SetPoint({0.5f, 0.2f * float(p) + 0.1f}, {900, 300});
            panel->AddComponent<CanvasGroup>()->alpha = 0.9f;
            for (int i = 0; i < 10; ++i) {
                GameObject* go = engine.CreateGameObject("E" + std::to_string(i), panel->transform());
                RectTransform::Of(go)->SetPoint({0.1f * float(i) + 0.05f, 0.5f}, {80, 80});
                // i = 2, 5 and 8 become texts of size 60, 90 and 120, the other seven images: 15
                // texts and 35 images over the five panels.
                if (i % 3 == 2) {
                    auto* t = go->AddComponent<Text>();
                    t->text = i == 2 ? "LEVEL 01" : "Slide to change your size";
                    t->fontSize = 40 + 10 * i;
                    t->bold = i % 2;
                } else {
                    auto* img = go->AddComponent<Image>();
                    // Adding p shifts the sprite row by one per panel, so panels mix sprites
                    // differently; index 7 is an image with no sprite name.
                    img->sprite = sprites[(p + i) % 10];
                    if (i == 4) {
                        img->type = Image::Type::Filled;
                        img->fillMethod = Image::FillMethod::Radial360;
                        img->SetFillAmount(0.6f);
                    }
                    if (i == 0) go->AddComponent<Button>();
                }
                ++uiElements;
            }
        }
    }
};

Level& TheLevel() {
    // Built on the first call and kept until the program exits. Callers must call this before
    // their timed loop, or the first iteration would include building the level.
    static Level level;
    return level;
}

void BM_CollectFrame(benchmark::State& state) {
    Level& level = TheLevel();
    // The lists live outside the loop, so their storage can be reused from one iteration to the
    // next, and the counters below read the last collection.
    gfx::SceneDrawList scene;
    std::vector<gfx::UIPaintItem> ui;
    std::vector<UIDrawItem> scratch;
    for (auto _ : state) {
        gfx::CollectScene(scene, 9.f / 16.f);
        gfx::CollectUI(ui, scratch);
        benchmark::DoNotOptimize(scene.opaque.data());
        benchmark::DoNotOptimize(ui.data());
    }
    state.counters["renderers"] = level.renderers;
    state.counters["drawn"] = double(scene.opaque.size() + scene.translucent.size());
    state.counters["ui"] = double(ui.size());
    state.counters["fx_vertices"] = double(scene.effects.size() + scene.shadows.size());
}
BENCHMARK(BM_CollectFrame)->Unit(benchmark::kMicrosecond);

void BM_CollectScene(benchmark::State& state) {
    // Called only to make sure the level exists: CollectScene takes no engine, and this benchmark
    // may be the first or only one run.
    TheLevel();
    gfx::SceneDrawList scene;
    for (auto _ : state) {
        gfx::CollectScene(scene, 9.f / 16.f);
        benchmark::DoNotOptimize(scene.opaque.data());
    }
}
BENCHMARK(BM_CollectScene)->Unit(benchmark::kMicrosecond);

// Collecting plus painting the UI into ImGui's vertex buffers (what the GL side then uploads).
void BM_CollectAndPaintUI(benchmark::State& state) {
    TheLevel();
    // Must come before GetIO, which needs a current ImGui context.
    bench::OffscreenUI offscreen;
    gfx::UIFonts& fonts = offscreen.fonts;
    ImGuiIO& io = ImGui::GetIO();
    std::vector<gfx::UIPaintItem> ui;
    std::vector<UIDrawItem> scratch;
    size_t vertices = 0;
    for (auto _ : state) {
        gfx::CollectUI(ui, scratch);
        // ImGui expects a positive time step before each NewFrame; drawing must then fall between
        // NewFrame and Render, and the draw data is valid only after Render.
        io.DeltaTime = 1.f / 60.f;
        ImGui::NewFrame();
        gfx::PaintUI(*ImGui::GetBackgroundDrawList(), ui, {0, 0, 540, 960}, fonts);
        ImGui::Render();
        vertices = size_t(ImGui::GetDrawData()->TotalVtxCount);
    }
    state.counters["vertices"] = double(vertices);
}
BENCHMARK(BM_CollectAndPaintUI)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
