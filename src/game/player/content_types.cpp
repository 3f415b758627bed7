// The player room's types as content sees them: their fields, events and methods by name.
// Kept out of the component sources so that the registry's header compiles only here.
#include "platform/content/registry.hpp"
#include "game/camera/cam_follow.hpp"
#include "game/player/attachments.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "game/player/body_hit_detection.hpp"
#include "game/player/body_parts.hpp"
#include "game/player/foot_splat_controller.hpp"
#include "game/player/player_animation_controller.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/player_reward_control.hpp"
#include "game/player/scale_controller.hpp"
#include "game/player/soft_body.hpp"
#include "game/player/transform_provider.hpp"
#include "game/player/wear_slots.hpp"
#include "platform/render/trail_renderer.hpp"

namespace jd {

// Ties the names used in content to the enumerators' numbers. The pairs are written out by hand,
// so they must be kept in step with the enum's declaration.
JD_REGISTER_ENUM(WearableType, {{"HeadWear", 0}, {"Armor", 1}, {"Weapons", 2}});
JD_REGISTER_ENUM(RewardItemType, {{"PowerUp", 0}, {"ShopItem", 1}});
JD_REGISTER_STRUCT(WearableItems::ItemData) {
    t.Field("Index", &WearableItems::ItemData::Index);
    t.Field("obj", &WearableItems::ItemData::obj);
}
JD_REGISTER_STRUCT(WearableItems) {
    t.Field("wearableType", &WearableItems::wearableType);
    t.Field("Data", &WearableItems::Data);
    t.Field("currentItemIndex", &WearableItems::currentItemIndex);
    t.Field("SetAtStart", &WearableItems::SetAtStart);
    t.Field("ItemIndex", &WearableItems::ItemIndex);
    t.Field("EnableLastSelected", &WearableItems::EnableLastSelected);
}
// Attachments names this struct as a friend, so it may reach the private Items where the
// registration below may not. It must stay in namespace jd and outside an unnamed namespace,
// because the friend declaration means jd::AttachmentsAccess and nothing else. The access structs
// for the controller, the relay and the body parts follow the same rule.
struct AttachmentsAccess {
    static std::vector<WearableItems> Attachments::*items() { return &Attachments::Items; }
};
// Count and currentWearableItems are left out: content supplies the sets, not the working copies
// that GetAllCurrentWearItems collects.
JD_REGISTER_COMPONENT(Attachments) { t.Field("Items", AttachmentsAccess::items()); }

// Exposes six of the private members. temp is not among them, since the controller sets it itself
// while building its pool.
struct BlobSliceControllerFields {
    static constexpr auto DummyPart = &BlobSliceController::DummyPart;
    static constexpr auto _Trail = &BlobSliceController::_Trail;
    static constexpr auto BlobRendrer = &BlobSliceController::BlobRendrer;
    static constexpr auto BlobWaterMaterial = &BlobSliceController::BlobWaterMaterial;
    static constexpr auto Grave = &BlobSliceController::Grave;
    static constexpr auto PlayerColors = &BlobSliceController::PlayerColors;
};
// The pool, currentPlayerMaterial and isPlayerDead are public but not fields here, because Awake,
// ResetValues and the death path set them at run time. SliceObject and RejoinObject are not listed
// either: content reaches them through BodyHitDetection, which supplies the part.
JD_REGISTER_COMPONENT(BlobSliceController) {
    // The list's length sets the number of pooled pieces, and its order decides which cut part
    // GetSlicedPartToRejoin offers once the torso is whole.
    t.Field("_bodyParts", &BlobSliceController::_bodyParts);
    t.Field("DummyPart", BlobSliceControllerFields::DummyPart);
    t.Field("_Trail", BlobSliceControllerFields::_Trail);
    t.Field("BlobRendrer", BlobSliceControllerFields::BlobRendrer);
    t.Field("BlobWaterMaterial", BlobSliceControllerFields::BlobWaterMaterial);
    t.Field("Grave", BlobSliceControllerFields::Grave);
    // Order counts: the level's PlayerColor is the index, so swapping two entries swaps two
    // colours. The list also decides which renderers are repainted, so a blob material left off it
    // would keep its old colour.
    t.Field("PlayerColors", BlobSliceControllerFields::PlayerColors);
    t.Method("ResetValues", &BlobSliceController::ResetValues);
    t.Method("ForceCut_n_Dead", &BlobSliceController::ForceCut_n_Dead);
    t.Method("RejoinAll", &BlobSliceController::RejoinAll);
    t.Method("OnRevive", &BlobSliceController::OnRevive);
    t.Method("OnFinishLine", &BlobSliceController::OnFinishLine);
    t.Method("OnGameFinish", &BlobSliceController::OnGameFinish);
    t.Method("TrailOffOnRod", &BlobSliceController::TrailOffOnRod);
}

struct BodyHitDetectionFields {
    static constexpr auto ResponsibleBodyPartType = &BodyHitDetection::ResponsibleBodyPartType;
};
JD_REGISTER_COMPONENT(BodyHitDetection) {
    // Starts as Head, so a relay whose content sets no part acts on the head.
    t.Field("ResponsibleBodyPartType", BodyHitDetectionFields::ResponsibleBodyPartType);
    t.Method("SlicePart", &BodyHitDetection::SlicePart);
    t.Method("RejoinPart", &BodyHitDetection::RejoinPart);
}

// leftUpperArm begins with a small l in the enum and in BodyPartTypeName as well; changing it here
// alone would make content and traces disagree.
JD_REGISTER_ENUM(BodyPartType, {{"Head", 0},
                                {"LeftLowerArm", 1},
                                {"leftUpperArm", 2},
                                {"RightLowerArm", 3},
                                {"RightUpperArm", 4},
                                {"LeftLowerLeg", 5},
                                {"LeftUpperLeg", 6},
                                {"RightLowerLeg", 7},
                                {"RightUpperLeg", 8},
                                {"UpperTorso", 9}});

struct BodyPartsFields {
    static constexpr auto ParentPart = &BodyParts::ParentPart;
    static constexpr auto RelatedBodyParts = &BodyParts::RelatedBodyParts;
    static constexpr auto DummyScale = &BodyParts::DummyScale;
};
// IsSliced and BodyPartObj are run-time state and not listed: a part starts whole, and Awake fills
// in its own object.
JD_REGISTER_COMPONENT(BodyParts) {
    // No two parts of one blob should share a type: GetBodyPart returns the first match, so the
    // second could not be cut or re-joined by type.
    t.Field("PartType", &BodyParts::PartType);
    t.Field("ParentPart", BodyPartsFields::ParentPart);
    // Separate from ParentPart, and neither is derived from the other: this list steers what is
    // cut along, ParentPart what must regrow first. An upper and a lower leg need both links set
    // to behave as a pair.
    t.Field("RelatedBodyParts", BodyPartsFields::RelatedBodyParts);
    t.Field("DummyScale", BodyPartsFields::DummyScale);
    // If this is left empty the part still counts as cut, but nothing shrinks or regrows on
    // screen.
    t.Field("_parent", &BodyParts::_parent);
}

JD_REGISTER_COMPONENT(FootSplatController) {
    t.Field("LeftFoot", &FootSplatController::LeftFoot);
    t.Field("RightFoot", &FootSplatController::RightFoot);
    t.Field("SplatParticle", &FootSplatController::SplatParticle);
    t.Field("InstanceCount", &FootSplatController::InstanceCount);
    t.Method("SpawnOnLeftFoot", &FootSplatController::SpawnOnLeftFoot);
    t.Method("SpawnOnRightFoot", &FootSplatController::SpawnOnRightFoot);
}

// The strings are what content binds to; a C++ member can be renamed as long as its string stays
// as it is.
JD_REGISTER_COMPONENT(PlayerAnimationController) {
    t.Field("anim", &PlayerAnimationController::anim);
    t.Method("ResetValues", &PlayerAnimationController::ResetValues);
    t.Method("OnStartMove", &PlayerAnimationController::OnStartMove);
    t.Method("OnFinishLine", &PlayerAnimationController::OnFinishLine);
    t.Method("SetLastAnimation", &PlayerAnimationController::SetLastAnimation);
    t.Method("LerpAnimSpeedBTWMinMax", &PlayerAnimationController::LerpAnimSpeedBTWMinMax);
}

JD_REGISTER_COMPONENT(PlayerMovement) {
    t.Field("AIPlayer", &PlayerMovement::AIPlayer);
    t.Field("MinMaxSpeed", &PlayerMovement::MinMaxSpeed);
    t.Field("AIanim", &PlayerMovement::AIanim);
    t.Field("rb", &PlayerMovement::rb);
    t.Field("FollowCamera", &PlayerMovement::FollowCamera);
    t.Field("TempStop", &PlayerMovement::TempStop);
    t.Field("forceVector", &PlayerMovement::forceVector);
    t.Field("StopKeep", &PlayerMovement::StopKeep);
    t.Method("ResetValues", &PlayerMovement::ResetValues);
    t.Method("OnStartMove", &PlayerMovement::OnStartMove);
    t.Method("OnRevive", &PlayerMovement::OnRevive);
    t.Method("ResumePlayer", &PlayerMovement::ResumePlayer);
    t.Method("OnLevelFail", &PlayerMovement::OnLevelFail);
    t.Method("StopPlayer", &PlayerMovement::StopPlayer);
    t.Method("OnFinishLine", &PlayerMovement::OnFinishLine);
    t.Method("LerpSpeedBTWMinMax", &PlayerMovement::LerpSpeedBTWMinMax);
    t.Method("SpeedUpPlayer", &PlayerMovement::SpeedUpPlayer);
    t.Method("SpeedSlow", &PlayerMovement::SpeedSlow);
    t.Method("ChangeForwardSpeedOnRod", &PlayerMovement::ChangeForwardSpeedOnRod);
    t.Method("SpeedUpAI", &PlayerMovement::SpeedUpAI);
    t.Method("ResetAISpeed", &PlayerMovement::ResetAISpeed);
}

// Only Shield and shieldTime need the detour; allAccessories is named directly in the
// registration.
struct PlayerRewardControlFields {
    static constexpr auto Shield = &PlayerRewardControl::Shield;
    static constexpr auto shieldTime = &PlayerRewardControl::shieldTime;
};
JD_REGISTER_COMPONENT(PlayerRewardControl) {
    t.Field("Shield", PlayerRewardControlFields::Shield);
    t.Field("allAccessories", &PlayerRewardControl::allAccessories);
    t.Field("shieldTime", PlayerRewardControlFields::shieldTime);
    t.Method("GiveAccessories", &PlayerRewardControl::GiveAccessories);
}

JD_REGISTER_COMPONENT(ScaleController) {
    t.Field("_ScaleSlider", &ScaleController::_ScaleSlider);
    t.Field("ScaleMuliplayer", &ScaleController::ScaleMuliplayer);
    t.Field("ScaleSpeed", &ScaleController::ScaleSpeed);
    // The underscore is part of the name, unlike in the ResetValues of the three components above
    // that have one.
    t.Method("_ResetValues", &ScaleController::_ResetValues);
    t.Method("UpdatePlayerScale", &ScaleController::UpdatePlayerScale);
    t.Method("UpdatePlayerScaleSmooth", &ScaleController::UpdatePlayerScaleSmooth);
    t.Method("UpdateOthers", &ScaleController::UpdateOthers);
    t.Method("ChangeCanScale", &ScaleController::ChangeCanScale);
    t.Method("OnSlider", &ScaleController::OnSlider);
    t.Method("ResetEnemyHitScale", &ScaleController::ResetEnemyHitScale);
    t.Method("OnLevelFail", &ScaleController::OnLevelFail);
    t.Method("OnRevive", &ScaleController::OnRevive);
    t.Method("OnFinishLine", &ScaleController::OnFinishLine);
}

// Covers four of the six SoftBody fields; renderer and segments are named directly.
struct SoftBodyFields {
    static constexpr auto Intensity = &SoftBody::Intensity;
    static constexpr auto Mass = &SoftBody::Mass;
    static constexpr auto stiffness = &SoftBody::stiffness;
    static constexpr auto damping = &SoftBody::damping;
};
JD_REGISTER_COMPONENT(SoftBody) {
    t.Field("Intensity", SoftBodyFields::Intensity);
    t.Field("Mass", SoftBodyFields::Mass);
    t.Field("stiffness", SoftBodyFields::stiffness);
    t.Field("damping", SoftBodyFields::damping);
    t.Field("renderer", &SoftBody::renderer);
    t.Field("segments", &SoftBody::segments);
}

struct TransformProviderFields {
    static constexpr auto targetRenderer = &TransformProvider::targetRenderer;
    static constexpr auto pairs = &TransformProvider::pairs;
};
JD_REGISTER_STRUCT(NameTransformPair) {
    t.Field("name", &NameTransformPair::name);
    t.Field("transform", &NameTransformPair::transform);
}
JD_REGISTER_COMPONENT(TransformProvider) {
    t.Field("targetRenderer", TransformProviderFields::targetRenderer);
    t.Field("pairs", TransformProviderFields::pairs);
}

JD_REGISTER_STRUCT(WearSlots::Slot) {
    t.Field("name", &WearSlots::Slot::name);
    t.Field("items", &WearSlots::Slot::items);
}
// Slot is nested in WearSlots and has its own entry above; the component itself exposes just the
// list.
JD_REGISTER_COMPONENT(WearSlots) { t.Field("slots", &WearSlots::slots); }

}  // namespace jd
