#pragma once
// The real game scene, built from assets/scenes/game.json as the game builds it (services, HUD, level
// content, the player's jelly body), for tests of what the player sees happen to the blob.
#include <string>
#include <vector>

#include "game/effects/particle_manager.hpp"
#include "game/game/game_manager.hpp"
#include "game/game/level_manager.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "game/player/body_parts.hpp"
#include "game/player/player_animation_controller.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/player_reward_control.hpp"
#include "game/player/scale_controller.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/game_world.hpp"
#include "platform/audio/sound_synth.hpp"
#include "platform/content/content.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/device/reachability.hpp"
#include "platform/ui/input.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/registration/materials.hpp"
#include "platform/ui/ui_actions.hpp"

namespace jd::test {

class GameScene : public GameWorld {
public:
    // level: the catalogue row to force (1-based), 0 for the normal choice.
    explicit GameScene(int level = 0) {
        Random::InitState(5);
        Reachability::Force(true);
        if (level > 0) LevelManager::ForcedLevelID = level;
        const std::string assets = std::string(JD_SOURCE_DIR) + "/assets";
        Content::SetRoot(assets);
        LoadMaterials(assets + "/materials.json");
        synth::LoadSoundBank(assets + "/sounds");
        ContentScenes::Install(engine, {"startup", "game"});
        // A player past level 1 has seen the first launch's tutorial panel.
        if (GameData::VisibleLevelId > 1 && UIManager::IsFirstTimeTutorial == -1) UIManager::IsFirstTimeTutorial = 0;
        engine.LoadSceneNow(1);
        Frames(3);  // the level content loads in the background
    }

    GameManager* gm() const { return GameManager::Instance.get(); }
    BlobSliceController* slicer() const { return gm()->blobSliceController.get(); }
    PlayerMovement* runner() const { return gm()->playerMovement.get(); }
    PlayerRewardControl* reward() const { return gm()->playerRewardControl.get(); }
    PlayerAnimationController* anim() const { return gm()->playerAnimationController.get(); }
    BodyParts* Part(BodyPartType t) const { return slicer()->GetBodyPart(t); }
    GameObject* At(const std::string& path) const { return GameObject::Find(path); }

    void StartRun() {
        ui::TapAt(Screen::size() * 0.5f);
        Frames(1);
    }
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
};

}  // namespace jd::test
