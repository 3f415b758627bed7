// rig_preview: the jelly body (green, and the red opponent's) on a patch of track, its animator stepped
// through every state the rig knows, the state's name on screen.
//
//   rig_preview [--state NAME] [--period S] [--speed X] [--view front|back|side|close]
//               [--wear ITEM,ITEM...] [--quit-after S] [--screenshot-at S:FILE.png]...
//
// --wear switches on wearables of the green body by object name (TopHat, Cap, ChestPlate, Tuxedo, Sword...);
// --view close frames its head and torso from the front.
//
// Without --state each state lasts --period seconds (default 2), in the order printed at start-up.
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/anim/rig.hpp"
#include "platform/backend/sdl_gl/window.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/time.hpp"
#include "platform/registration/materials.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/ui.hpp"

using namespace jd;

namespace {

// The order is the playing order, used both for the printed timetable and by Director. With 13
// states of 2 seconds each, a round takes 26 seconds.
const std::vector<std::string> kStates = {"Idle", "Jogging", "Crawl", "Balance", "Floating", "Kick", "SwordAttack",
                                          "Jump", "Hit",     "Stand", "Dance",   "Win",      "Fail"};

// Steps both animators through the states and names the current one.
class Director final : public Component {
public:
    // Not owned: the animators belong to the spawned bodies, and main fills the list after both
    // have been built.
    std::vector<Animator*> animators;
    Text* label = nullptr;
    // When empty, the states take turns by time. Otherwise this name is played throughout, without
    // being checked against kStates.
    std::string fixed;
    float period = 2.f;
    float speed = 1.f;

    void Update() override {
        std::string want = fixed;
        if (want.empty()) {
            // With a period of 2, time 5 gives floor(2.5) = 2, which is Crawl, and time 26 gives
            // 13 % 13 = 0, which is Idle again. The period must be above zero; main keeps it at
            // 0.1 or more.
            size_t i = size_t(std::floor(Time::time / double(period))) % kStates.size();
            want = kStates[i];
        }
        for (Animator* a : animators) {
            a->speed = speed;
            // Play is called only when the state differs, not on every frame. An animator that has
            // left the wanted state by itself is sent back to it on the next update.
            if (a->currentState() != want) a->Play(want);
        }
        if (label) label->text = want;
    }
};

// Depth first, starting with t itself: the first object with the name wins, and null means there
// is none. It does not look at whether an object is active, since main uses it to find wearables
// to switch on.
Transform* FindDeep(Transform* t, const std::string& name) {
    if (t->gameObject()->name == name) return t;
    for (Transform* c : t->children())
        if (Transform* f = FindDeep(c, name)) return f;
    return nullptr;
}

// The Animator sits on a holder object at the root of the scene, with the template built beneath
// it; main relies on this when it collects animators. The holder is returned even if the template
// could not be built, so a failure only prints a message.
Transform* Spawn(Engine& e, const char* path, Vector3 at, float yaw) {
    GameObject* blob = e.CreateGameObject("Blob");
    blob->transform()->SetLocalPosition(at);
    blob->transform()->SetLocalEulerAngles({0, yaw, 0});
    blob->AddComponent<Animator>();
    auto tpl = Resources::Load(path);
    if (!tpl || !Instantiate(tpl, blob->transform())) std::cerr << "rig_preview: could not build " << path << "\n";
    return blob->transform();
}

}  // namespace

int main(int argc, char** argv) {
    sdl_gl::WindowOptions w;
    w.title = "Jelly Dash: rig preview";
    std::string fixed, view = "front", wear;
    float period = 2.f, speed = 1.f;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on to the value, so the loop's own step then passes over it. Whatever follows is
        // taken as the value, even if it looks like an option.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        std::string error;
        if (sdl_gl::TakeRecordingOption(i, argc, argv, w, error)) {
            if (!error.empty()) {
                std::cerr << error << "\n";
                return 2;
            }
        } else if (a == "--state") {
            fixed = next();
        } else if (a == "--period") {
            // Text that is not a number reads as 0, and the lower limit turns that into 0.1, so
            // Director never divides by zero.
            period = std::max(0.1f, float(std::atof(next().c_str())));
        } else if (a == "--speed") {
            speed = float(std::atof(next().c_str()));
        } else if (a == "--view") {
            view = next();
        } else if (a == "--wear") {
            wear = next();
        } else {
            std::cerr << "unknown option " << a << "\n";
            return 2;
        }
    }
    // Checked after the options, so a wrong option still returns 2 on a machine without a display.
    if (!sdl_gl::DisplayAvailable()) {
        std::cerr << "rig_preview: no display\n";
        return 77;
    }
    std::cout << "states:";
    // Each state is printed with its first start time in seconds: with a period of 2, Kick, at
    // index 5, shows as Kick@10.
    for (size_t i = 0; i < kStates.size(); ++i) std::cout << " " << kStates[i] << "@" << float(i) * period;
    std::cout << "\n";

    Content::SetRoot(JD_SOURCE_DIR "/assets");
    LoadMaterials(JD_SOURCE_DIR "/assets/materials.json");
    w.dataDir = ".";
    int rc = 0;
    {
        // The engine lives only in this block, so the scene is torn down before main returns; rc
        // is declared outside to outlive it.
        Engine engine;
        EventSystem::Install(engine);
        RenderSettings::skybox = "SkyBlue";
        RenderSettings::fog = false;
        RenderSettings::ambientLight = Color(0.5f, 0.52f, 0.6f);

        GameObject* sun = engine.CreateGameObject("Sun");
        sun->transform()->SetLocalEulerAngles({50.f, -30.f, 0.f});
        sun->AddComponent<Light>()->intensity = 1.f;

        GameObject* ground = engine.CreateGameObject("Ground");
        // With a cube of side 1, a centre at -0.5 puts the top face at y = 0, the height at which
        // both bodies are placed.
        ground->transform()->SetLocalPosition({0, -0.5f, 0});
        ground->transform()->SetLocalScale({8, 1, 30});
        auto* gr = ground->AddComponent<MeshRenderer>();
        gr->mesh = PrimitiveMesh::Cube;
        gr->SetSharedMaterial(Materials::GetOrCreate("Track"));

        Transform* green = Spawn(engine, "characters/jelly_body", {0, 0, 0}, 0.f);
        // For "TopHat,Cap" the first pass takes characters 0 to 5 and moves to 7; the second finds
        // no comma, ends at the length, 10, and moves to 11, which stops the loop. An unknown name
        // is reported and the rest still apply.
        for (size_t at = 0; at < wear.size();) {
            size_t end = std::min(wear.find(',', at), wear.size());
            std::string item = wear.substr(at, end - at);
            if (Transform* t = FindDeep(green, item)) t->gameObject()->SetActive(true);
            else std::cerr << "rig_preview: no wearable '" << item << "'\n";
            at = end + 1;
        }
        Spawn(engine, "characters/jelly_body_ai", {0.75f, 0, -0.9f}, 0.f);

        GameObject* camGo = engine.CreateGameObject("Main Camera");
        camGo->tag = "MainCamera";
        auto* cam = camGo->AddComponent<Camera>();
        cam->fieldOfView = 40.f;
        // Looking at the green body from the front (its +z), a little to its right, from above.
        Vector3 eye = view == "back" ? Vector3(0.4f, 1.4f, -4.f) : view == "side" ? Vector3(3.6f, 1.1f, -0.3f)
                      : view == "close"                               ? Vector3(-0.5f, 1.0f, 1.9f)
                                                                      : Vector3(-1.0f, 1.3f, 3.6f);
        // Any other view name, misspelt ones included, falls through to the front position.
        camGo->transform()->SetLocalPosition(eye);
        // The close view aims at the green body alone; the others aim at a point roughly midway
        // between the two bodies.
        camGo->transform()->LookAt(view == "close" ? Vector3(0.f, 0.62f, 0.f) : Vector3(0.35f, 0.45f, -0.35f));

        GameObject* canvas = engine.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* labelGo = engine.CreateGameObject("State", canvas->transform());
        auto* rt = labelGo->AddComponent<RectTransform>();
        rt->SetPoint({0.5f, 1.f}, {900, 140}, {0, -160});
        // Must follow SetPoint, which puts the pivot at the anchor, here the top middle.
        rt->pivot = {0.5f, 0.5f};
        auto* label = labelGo->AddComponent<Text>();
        label->fontSize = 80;
        label->bold = true;
        label->color = Color(0.16f, 0.12f, 0.3f);
        label->alignment = TextAnchor::MiddleCenter;
        label->raycastTarget = false;

        auto* director = camGo->AddComponent<Director>();
        director->fixed = fixed;
        director->period = period;
        director->speed = speed;
        director->label = label;
        std::vector<Animator*> anims;
        // Looking at root objects is enough because Spawn puts each Animator on one. This has to
        // come after both bodies are spawned, or Director would miss one.
        for (GameObject* r : engine.activeScene()->rootObjects())
            if (auto* a = r->GetComponent<Animator>()) director->animators.push_back(a);
        rc = sdl_gl::RunWindow(engine, w);
    }
    return rc;
}
