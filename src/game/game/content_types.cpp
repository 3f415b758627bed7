// The game room's types as content sees them: their fields, events and methods by name.
// Kept out of the component sources so that the registry's header compiles only here.
#include "platform/content/registry.hpp"
#include "game/camera/cam_follow.hpp"
#include "game/camera/multi_env.hpp"
#include "game/game/game_manager.hpp"
#include "game/game/level_manager.hpp"
#include "game/game/scene_fader.hpp"
#include "game/player/attachments.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "game/player/player_animation_controller.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/player_reward_control.hpp"
#include "game/player/scale_controller.hpp"
#include "game/shop/shop_items_on_player.hpp"
#include "game/shop/shop_manager.hpp"
#include "game/ui/tutorial_hand.hpp"
#include "game/ui/ui_manager.hpp"

namespace jd {

// Each line ties a name used by content to a member of GameManager. The string is the key: a C++
// member can be renamed freely, but a changed string no longer matches content that uses the old
// one. isGameStarted, isLevelComplete and opponentFinishedFirst are left out; _Reset sets them at
// run time.
JD_REGISTER_COMPONENT(GameManager) {
    t.Field("canTest", &GameManager::canTest);
    t.Field("cameraMain", &GameManager::cameraMain);
    t.Field("scaleSlider", &GameManager::scaleSlider);
    t.Field("finishLine", &GameManager::finishLine);
    t.Field("BlobWind", &GameManager::BlobWind);
    t.Field("TempTimeScale", &GameManager::TempTimeScale);
    t.Field("TempFrameRate", &GameManager::TempFrameRate);
    t.Field("Blob", &GameManager::Blob);
    t.Field("uiManager", &GameManager::uiManager);
    t.Field("levelManager", &GameManager::levelManager);
    t.Field("SkyManager", &GameManager::SkyManager);
    t.Field("scaleController", &GameManager::scaleController);
    t.Field("blobSliceController", &GameManager::blobSliceController);
    t.Field("playerRewardControl", &GameManager::playerRewardControl);
    t.Field("playerMovement", &GameManager::playerMovement);
    // Same type as playerMovement, so swapping the two member pointers would still compile; only
    // the names keep the player and the opponent apart.
    t.Field("AIPlayerMovement", &GameManager::AIPlayerMovement);
    t.Field("playerAnimationController", &GameManager::playerAnimationController);
    t.Field("vCam", &GameManager::vCam);
    t.Field("Ai_Animaitor", &GameManager::Ai_Animaitor);
    // The shop and the wearables.
    t.Field("ShopManager", &GameManager::ShopManager);
    t.Field("shopItemsOnPlayer", &GameManager::shopItemsOnPlayer);
    t.Field("playerAttachments", &GameManager::playerAttachments);
    t.Field("tutorialHand", &GameManager::tutorialHand);
    t.Method("StartGame", &GameManager::StartGame);
    t.Method("Revive", &GameManager::Revive);
    t.Method("RestartLevel", &GameManager::RestartLevel);
    t.Method("OnFinishLine", &GameManager::OnFinishLine);
    t.Method("AiFinishLine", &GameManager::AiFinishLine);
    // The one method registered here that has a parameter: whoever calls it by name has to supply
    // the reason string.
    t.Method("LvlFail", &GameManager::LvlFail);
}

JD_REGISTER_ENUM(PlayerColor, {{"Green", 0}, {"Blue", 1}, {"Yellow", 2}});
// Numbers belong to their own enum: Blue is 1 in PlayerColor but 0 here.
JD_REGISTER_ENUM(SkyColors, {{"Blue", 0}, {"Evening", 1}, {"Sunset", 2}, {"Night", 3}, {"Mixcolors", 4}});
JD_REGISTER_STRUCT(LevelData) {
    // Registered as a template path rather than a plain field, unlike the three members below.
    t.TemplatePath("Path", &LevelData::Path);
    t.Field("StartingPos", &LevelData::StartingPos);
    // Here PlayerColor names the field; the enum of the same name is registered above.
    t.Field("PlayerColor", &LevelData::PlayerColor);
    t.Field("SkyBoxColor", &LevelData::SkyBoxColor);
}
JD_REGISTER_COMPONENT(LevelManager) {
    // Written with a capital C, unlike canTest on GameManager: the two are separate fields.
    t.Field("CanTest", &LevelManager::CanTest);
    t.Field("LevelID", &LevelManager::LevelID);
    t.Field("Levels", &LevelManager::Levels);
    t.Field("VsLevels", &LevelManager::VsLevels);
    t.Field("obj", &LevelManager::obj);
}

JD_REGISTER_COMPONENT(SceneFader) {
    t.Field("fadeImage", &SceneFader::fadeImage);
    t.Field("fadeTime", &SceneFader::fadeTime);
}

}  // namespace jd
