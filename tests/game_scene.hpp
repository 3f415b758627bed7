#pragma once
// The game scene as the program builds it (the engine started by StartEngine, the game's statics at
// their start values, the shipped content), with what tests look at: the attempt's controllers, a run
// started by a tap, the slider, and what the main camera shows. Area fixtures add to it.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/effects/particle_manager.hpp"
#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/game/game_statics.hpp"
#include "game/game/level_manager.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "game/player/body_parts.hpp"
#include "game/player/player_animation_controller.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/player_reward_control.hpp"
#include "game/player/scale_controller.hpp"
#include "game/ui/progression_handler.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/game_world.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/time.hpp"
#include "platform/device/reachability.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/registration/start_up.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/ui_actions.hpp"

namespace jd::test {

struct SceneSetup {
    int level = 0;                      // the catalogue row to force (1-based); 0: the normal choice
    bool race = false;                  // `level` is a race row (the finish counter stands at 4)
    bool load = true;                   // load the game scene now and play 3 frames (the level loads meanwhile)
    int width = 0, height = 0;          // the screen, when not the engine's default
    std::optional<uint64_t> seed = 5;   // the one generator's seed
};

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
    explicit GameScene(const SceneSetup& s) {
        ResetGameStatics();
        Input::Reset();
        if (s.width > 0) Screen::width = s.width;
        if (s.height > 0) Screen::height = s.height;
        if (s.seed) Random::InitState(*s.seed);
        Reachability::Force(true);
        if (s.race) {
            ProgressionHandler::count = 4;
            LevelManager::ForcedRaceID = s.level;
        } else if (s.level > 0) {
            LevelManager::ForcedLevelID = s.level;
        }
        StartEngine(engine, std::string(JD_SOURCE_DIR) + "/assets");
        if (s.load) LoadNow(3);
    }
    // Catalogue row `level` (0: the normal choice), loaded.
    explicit GameScene(int level = 0) : GameScene(SceneSetup{.level = level}) {}
    // Level 1 on a width x height screen, not loaded yet (Load).
    GameScene(int width, int height) : GameScene(SceneSetup{.level = 1, .load = false, .width = width, .height = height}) {}
    ~GameScene() {
        LevelManager::ForcedLevelID.reset();
        LevelManager::ForcedRaceID.reset();
    }

    // Loads the game scene and plays 30 frames.
    bool Load() { return LoadNow(30); }

    float aspect() const { return float(Screen::width) / float(Screen::height); }
    GameManager* gm() const { return GameManager::Instance.get(); }
    bool Running() const { return gm() && gm()->isGameStarted && !gm()->isLevelComplete; }
    BlobSliceController* slicer() const { return gm()->blobSliceController.get(); }
    PlayerMovement* runner() const { return gm()->playerMovement.get(); }
    PlayerRewardControl* reward() const { return gm()->playerRewardControl.get(); }
    PlayerAnimationController* anim() const { return gm()->playerAnimationController.get(); }
    BodyParts* Part(BodyPartType t) const { return slicer()->GetBodyPart(t); }
    GameObject* At(const std::string& path) const { return GameObject::Find(path); }

    // One tap on the screen centre (the first start input of a load is swallowed).
    void StartRun() {
        ui::TapAt(Screen::size() * 0.5f);
        Frames(1);
    }
    // Taps the screen centre until the run is on.
    bool Start() {
        for (int tap = 0; tap < 4 && !Running(); ++tap) {
            ui::TapAt(Screen::size() * 0.5f);
            Frames(3);
        }
        return Running();
    }
    bool Slider(float v) { return ui::SetSliderByPath("Canvas/ScalePanel/SliderPanel/SizeSlider", v); }

    // Errors and warnings, without the level manager's milestone line (the chosen level number).
    std::vector<std::string> Problems() const {
        std::vector<std::string> out;
        for (auto& l : logs) {
            bool bad = l.rfind("error", 0) == 0 || l.rfind("warning", 0) == 0;
            if (bad && l.find_first_not_of("0123456789", l.find(": ") + 2) != std::string::npos) out.push_back(l);
        }
        return out;
    }
    int Count(std::string_view type) const { return int(TraceOf(type).size()); }
    int CountWith(std::string_view type, std::string_view needle) const {
        int n = 0;
        for (auto& l : TraceOf(type)) n += l.find(needle) != std::string::npos;
        return n;
    }
    int ActiveDummies() const {
        int n = 0;
        for (auto& d : slicer()->InstanciatedParts) n += d && d->activeInHierarchy();
        return n;
    }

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

private:
    bool LoadNow(int frames) {
        // A player past level 1 has seen the first launch's tutorial panel.
        if (GameData::VisibleLevelId > 1 && UIManager::IsFirstTimeTutorial == -1) UIManager::IsFirstTimeTutorial = 0;
        if (!engine.LoadSceneNow(1)) return false;
        Frames(frames);
        return gm() != nullptr;
    }
};

}  // namespace jd::test
