#pragma once
// The real game scene (player, body parts, camera, HUD, services) with its level content swapped for
// a straight track and the hazards under test, so a run meets them through real physics.
#include <string>
#include <vector>

#include "game/effects/particle_manager.hpp"
#include "game/effects/sound_manager.hpp"
#include "game/game/game_manager.hpp"
#include "game/game/level_manager.hpp"
#include "game/game_world.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/player_reward_control.hpp"
#include "game/player/scale_controller.hpp"
#include "game/ui/progression_handler.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/registration/materials.hpp"
#include "platform/ui/selectable.hpp"

namespace jd::test {

struct Row {
    bool race = false;
    int number = 1;  // 1-based in its list
};

class HazardWorld : public GameWorld {
public:
    // Loads the game scene on `row` and, unless `keepLevel`, swaps the row's content out.
    explicit HazardWorld(Row row = {}, bool keepLevel = false) {
        Content::SetRoot(std::string(JD_SOURCE_DIR) + "/assets");
        Resources::ClearCache();
        LoadMaterials(std::string(JD_SOURCE_DIR) + "/assets/materials.json");
        ProgressionHandler::count = row.race ? 4 : 0;
        LevelManager::ForcedLevelID.reset();
        LevelManager::ForcedRaceID.reset();
        (row.race ? LevelManager::ForcedRaceID : LevelManager::ForcedLevelID) = row.number;
        GameManager::Instance.reset();
        SoundManager::Instance.reset();
        ParticleManager::Instance.reset();
        UIManager::insance.reset();
        ContentScenes::Install(engine, {"startup", "game"});
        engine.LoadSceneNow(1);
        gm = GameManager::Instance.get();
        for (int i = 0; i < 60 && gm && !(gm->levelManager && gm->levelManager->obj); ++i) Frames(1);
        if (!keepLevel && gm && gm->levelManager && gm->levelManager->obj)
            engine.DestroyImmediate(gm->levelManager->obj.get());
        Frames(1);
    }
    ~HazardWorld() {
        LevelManager::ForcedLevelID.reset();
        LevelManager::ForcedRaceID.reset();
        ProgressionHandler::count = 0;
    }

    // Track from z 0 to `length`, leaving out [gapFrom, gapTo) for rods and fans.
    void Track(float length = 120.f, float gapFrom = -1.f, float gapTo = -1.f) {
        for (float z = 0.f; z < length; z += 10.f)
            if (!(z >= gapFrom && z < gapTo)) Spawn("track/straight_10", Vector3(0.f, 0.f, z));
    }

    GameObject* Spawn(const std::string& path, Vector3 at) {
        auto tpl = Resources::Load(path);
        if (!tpl) return nullptr;
        GameObject* o = Instantiate(tpl);
        if (o) o->transform()->SetPosition(at);
        return o;
    }

    // Sets the slider and lets the blob grow or shrink to it.
    void Size(float v) {
        if (Slider* s = scale()->_ScaleSlider.get()) s->SetValue(v);
        Frames(20);
    }
    void Shield(bool on) { gm->playerRewardControl->SetShieldShown(on); }
    // The start input: its first StartGame of a load is swallowed, as the tap on the waiting screen does.
    void Run() {
        gm->StartGame();
        gm->StartGame();
        Frames(1);
    }

    ScaleController* scale() const { return gm->scaleController.get(); }
    PlayerMovement* runner() const { return gm->playerMovement.get(); }
    BlobSliceController* slicer() const { return gm->blobSliceController.get(); }
    float z() const { return runner()->transform()->position().z; }
    Vector3 pos() const { return runner()->transform()->position(); }
    bool failed() const { return slicer() && slicer()->isPlayerDead; }

    GameManager* gm = nullptr;
};

}  // namespace jd::test
