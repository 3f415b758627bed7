#pragma once
// The game scene built exactly as the app builds it (physics, tweens, event system, materials, sounds,
// the content scenes), on a screen of a chosen size, with helpers to start a run and to see what the
// main camera shows.
#include <algorithm>
#include <string>
#include <vector>

#include "game/game/game_manager.hpp"
#include "game/game/level_manager.hpp"
#include "game/ui/progression_handler.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/game_world.hpp"
#include "platform/audio/sound_synth.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/time.hpp"
#include "platform/device/reachability.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/registration/materials.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/ui_actions.hpp"

namespace jd::test {

// What part of the screen a box covers, in viewport units (0..1 both ways, may spill outside).
struct ScreenBox {
    float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
    bool behind = false;  // a corner was behind the camera
    float height() const { return yMax - yMin; }
    float width() const { return xMax - xMin; }
    bool Inside() const { return !behind && xMin >= 0.f && yMin >= 0.f && xMax <= 1.f && yMax <= 1.f; }
};

class GameScene : public GameWorld {
public:
    explicit GameScene(int width = 540, int height = 960) {
        Screen::width = width;
        Screen::height = height;
        Input::Reset();
        Random::InitState(5);
        Reachability::Force(true);
        GameManager::Instance.reset();
        UIManager::insance.reset();
        ProgressionHandler::count = 0;
        LevelManager::ForcedLevelID = 1;
        PhysicsWorld::Install(engine);
        TweenManager::Install(engine);
        EventSystem::Install(engine);
        const std::string assets = std::string(JD_SOURCE_DIR) + "/assets";
        Content::SetRoot(assets);
        Resources::ClearCache();
        LoadMaterials(assets + "/materials.json");
        synth::LoadSoundBank(assets + "/sounds");
        ContentScenes::Install(engine, {"startup", "game"});
    }
    ~GameScene() { LevelManager::ForcedLevelID.reset(); }

    float aspect() const { return float(Screen::width) / float(Screen::height); }
    GameManager* gm() const { return GameManager::Instance.get(); }
    bool Running() const { return gm() && gm()->isGameStarted && !gm()->isLevelComplete; }

    bool Load() {
        if (!engine.LoadSceneNow(1)) return false;
        Frames(30);
        return gm() != nullptr;
    }
    // Taps the screen centre until the run is on (the first start input of a load is swallowed).
    bool Start() {
        for (int tap = 0; tap < 4 && !Running(); ++tap) {
            ui::TapAt(Screen::size() * 0.5f);
            Frames(3);
        }
        return Running();
    }
    bool Slider(float v) { return ui::SetSliderByPath("Canvas/ScalePanel/SliderPanel/SizeSlider", v); }

    // The world box projected through the main camera's own matrices.
    ScreenBox Project(const Bounds& b, ScreenBox box = {}) const {
        Camera* cam = Camera::main();
        if (!cam) return box;
        const Matrix4 vp = cam->projectionMatrix(aspect()) * cam->worldToCameraMatrix();
        for (int i = 0; i < 8; ++i) {
            Vector3 c(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z);
            Vector4 clip = vp * Vector4(c, 1.f);
            if (clip.w <= 1e-4f) {
                box.behind = true;
                continue;
            }
            float x = clip.x / clip.w * 0.5f + 0.5f, y = clip.y / clip.w * 0.5f + 0.5f;
            box.xMin = std::min(box.xMin, x);
            box.xMax = std::max(box.xMax, x);
            box.yMin = std::min(box.yMin, y);
            box.yMax = std::max(box.yMax, y);
        }
        return box;
    }
    // Everything drawn under an object, on screen.
    ScreenBox OnScreen(const GameObject* root) const {
        ScreenBox box;
        if (!root) return box;
        std::vector<MeshRenderer*> rs;
        root->GetComponentsInChildren<MeshRenderer>(rs);
        for (MeshRenderer* r : rs) box = Project(r->bounds(), box);
        return box;
    }
    ScreenBox OnScreen(const char* path) const { return OnScreen(ui::FindByPath(path)); }
};

}  // namespace jd::test
