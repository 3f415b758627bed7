// The camera room's types as content sees them: their fields, events and methods by name.
// Kept out of the component sources so that the registry's header compiles only here.
#include "platform/content/registry.hpp"
#include "game/camera/ai_on_specific_level.hpp"
#include "game/camera/animate_texture_offset.hpp"
#include "game/camera/cam_follow.hpp"
#include "game/camera/camera_movement.hpp"
#include "game/camera/enable_later.hpp"
#include "game/camera/flame_control.hpp"
#include "game/camera/frame_with_player.hpp"
#include "game/camera/hight_adjust.hpp"
#include "game/camera/horizon_below_hud.hpp"
#include "game/camera/item_follow.hpp"
#include "game/camera/multi_env.hpp"
#include "game/camera/race_framing.hpp"
#include "game/camera/smoke_control.hpp"

namespace jd {

// Binds the camera components to the names content uses for them. Each block pairs strings with
// member pointers: the string is the content's side and the pointer the code's, so a member can be
// renamed in C++ while its string stays as it is. Members that are only running state are mostly
// left out.
JD_REGISTER_COMPONENT(AIOnSpecificLevel) {
    t.Field("aiStartPos", &AIOnSpecificLevel::aiStartPos);
    // An int, so the pace moves in whole steps; 0 or less makes the flight jump to Endpos on its
    // second pass.
    t.Field("duration", &AIOnSpecificLevel::duration);
    t.Field("campos", &AIOnSpecificLevel::campos);
    t.Field("Endpos", &AIOnSpecificLevel::Endpos);
}

JD_REGISTER_COMPONENT(AnimateTextureOffset) {
    // Left at 0, Awake fills this in through GetData from "_MainTex"; any other value is used as
    // it stands.
    t.Field("texturePropertyID", &AnimateTextureOffset::texturePropertyID);
    t.Field("mat", &AnimateTextureOffset::mat);
    t.Field("Speed", &AnimateTextureOffset::Speed);
    t.Method("GetData", &AnimateTextureOffset::GetData);
}

// desirPos is left out because follow() overwrites it before using it. The two flags are in, so a
// scene can preset them: with finishCamBehave already true, LerpBTWMinMax returns before it picks
// a band.
JD_REGISTER_COMPONENT(CamFollow) {
    t.Field("Target", &CamFollow::Target);
    t.Field("cam", &CamFollow::cam);
    t.Field("newCam", &CamFollow::newCam);
    t.Field("offset", &CamFollow::offset);
    t.Field("scaleUpffsetValueSet", &CamFollow::scaleUpffsetValueSet);
    t.Field("scaleDownffsetValueSet", &CamFollow::scaleDownffsetValueSet);
    t.Field("scaleMidffsetValueSet", &CamFollow::scaleMidffsetValueSet);
    t.Field("scaleinMidAndUp", &CamFollow::scaleinMidAndUp);
    t.Field("finishCamBehave", &CamFollow::finishCamBehave);
    t.Field("aiCutsceneOn", &CamFollow::aiCutsceneOn);
    t.Field("_virtualCamera", &CamFollow::_virtualCamera);
    t.Field("smoothTime", &CamFollow::smoothTime);
    t.Method("LerpBTWMinMax", &CamFollow::LerpBTWMinMax);
    t.Method("OnFinishLine", &CamFollow::OnFinishLine);
    t.Method("follow", &CamFollow::follow);
}

JD_REGISTER_COMPONENT(CameraMovement) {
    t.Field("offset", &CameraMovement::offset);
    t.Field("Player", &CameraMovement::Player);
    t.Field("scaleUpffsetValueSet", &CameraMovement::scaleUpffsetValueSet);
    t.Field("scaleDownffsetValueSet", &CameraMovement::scaleDownffsetValueSet);
    t.Field("scaleMidffsetValueSet", &CameraMovement::scaleMidffsetValueSet);
    // Has no fallback, unlike CamFollow's: left empty, LerpBTWMinMax still picks a band but moves
    // no camera.
    t.Field("_virtualCamera", &CameraMovement::_virtualCamera);
    t.Field("smoothTime", &CameraMovement::smoothTime);
    t.Method("LerpBTWMinMax", &CameraMovement::LerpBTWMinMax);
}

JD_REGISTER_COMPONENT(EnableLater) {
    t.Field("obj", &EnableLater::obj);
    t.Field("time", &EnableLater::time);
    // The same method OnEnable schedules; called by name it shows obj at once, without the wait.
    t.Method("delay", &EnableLater::delay);
}

JD_REGISTER_COMPONENT(FlameControl) { t.Method("TurnOnOffFire", &FlameControl::TurnOnOffFire); }

JD_REGISTER_COMPONENT(FrameWithPlayer) {
    t.Field("targets", &FrameWithPlayer::targets);
    t.Field("clearOf", &FrameWithPlayer::clearOf);
    t.Field("playerShare", &FrameWithPlayer::playerShare);
    t.Field("margin", &FrameWithPlayer::margin);
}

JD_REGISTER_COMPONENT(HightAdjust) { t.Method("SetpBack", &HightAdjust::SetpBack); }

JD_REGISTER_COMPONENT(HorizonBelowHud) {
    t.Field("hud", &HorizonBelowHud::hud);
    t.Field("margin", &HorizonBelowHud::margin);
}

JD_REGISTER_COMPONENT(ItemFollow) {
    t.Field("Target", &ItemFollow::Target);
    t.Field("offset", &ItemFollow::offset);
    t.Field("IncludeX", &ItemFollow::IncludeX);
    t.Field("GetPlayer", &ItemFollow::GetPlayer);
}

JD_REGISTER_COMPONENT(MultiEnv) {
    t.Field("skys", &MultiEnv::skys);
    t.Field("FogColors", &MultiEnv::FogColors);
    t.Method("ResetValues", &MultiEnv::ResetValues);
}

JD_REGISTER_COMPONENT(RaceFraming) {
    t.Field("closeDistance", &RaceFraming::closeDistance);
    t.Field("closeBehind", &RaceFraming::closeBehind);
    t.Field("maxShift", &RaceFraming::maxShift);
    t.Field("areaMin", &RaceFraming::areaMin);
    t.Field("areaMax", &RaceFraming::areaMax);
    t.Field("maxPullBack", &RaceFraming::maxPullBack);
    t.Field("smoothTime", &RaceFraming::smoothTime);
}

// The empty body registers the type with no fields or methods of its own.
JD_REGISTER_COMPONENT(SmokeControl) {}

}  // namespace jd
