// The level objects room's types as content sees them: their fields, events and methods by name.
// Kept out of the component sources so that the registry's header compiles only here.
#include "platform/content/registry.hpp"
#include "game/level_objects/blob_water.hpp"
#include "game/level_objects/body_part_cutter.hpp"
#include "game/level_objects/break_hurdle.hpp"
#include "game/level_objects/bridge_player_movement.hpp"
#include "game/level_objects/chest_ending.hpp"
#include "game/level_objects/door_move.hpp"
#include "game/level_objects/enemy.hpp"
#include "game/level_objects/enemy_attack_zone.hpp"
#include "game/level_objects/enemy_look_at.hpp"
#include "game/level_objects/fan.hpp"
#include "game/level_objects/finish_framing.hpp"
#include "game/level_objects/jump_behaviour.hpp"
#include "game/level_objects/player_collide_small_enemies.hpp"
#include "game/level_objects/small_enemy_movement.hpp"
#include "game/level_objects/speed_slow.hpp"
#include "game/level_objects/speed_up_player.hpp"
#include "game/level_objects/spinner.hpp"
#include "game/level_objects/stairs.hpp"
#include "game/level_objects/table_behaivour.hpp"
#include "game/level_objects/trap.hpp"
#include "game/level_objects/traps_behaviour_on_sheild.hpp"
#include "game/level_objects/treasure.hpp"
#include "game/level_objects/vehicle_behaviour.hpp"
#include "game/level_objects/wall_behaviour.hpp"

namespace jd {

// The empty body still makes the type known by name; it has no values for content to set, and
// taken_ is run-time state.
JD_REGISTER_COMPONENT(BlobWater) {}

// The quoted name is what content uses and the pointer is the member behind it, so a member can be
// renamed in C++ while its string stays. The private spent_ is left out because it belongs to one
// run.
JD_REGISTER_COMPONENT(BodyPartCutter) {
    t.Field("Parts", &BodyPartCutter::Parts);
    t.Field("SliderVal", &BodyPartCutter::SliderVal);
    t.Field("CutWhenBigger", &BodyPartCutter::CutWhenBigger);
    t.Field("Once", &BodyPartCutter::Once);
}

// Breakables is a list of this struct, so its fields need names of their own for content to fill
// in each piece.
JD_REGISTER_STRUCT(HurdleBreakData) {
    t.Field("rigidbody", &HurdleBreakData::rigidbody);
    t.Field("collider", &HurdleBreakData::collider);
}
JD_REGISTER_COMPONENT(BreakHurdle) {
    t.Field("animator", &BreakHurdle::animator);
    t.Field("tweenPlayer", &BreakHurdle::tweenPlayer);
    t.Field("ExplosionForce", &BreakHurdle::ExplosionForce);
    t.Field("Breakables", &BreakHurdle::Breakables);
    // Registered as a method so that content can call it, for example from a vehicle's
    // OnShieldActive event.
    t.Method("Break", &BreakHurdle::Break);
}

// Nothing to tune per object: the size limit and the leave delay are constants of the class,
// shared by every rod.
JD_REGISTER_COMPONENT(BridgePlayerMovement) {}

// endPos is not offered to content, because CameraHold overwrites it with the camera's position at
// the finish.
JD_REGISTER_COMPONENT(ChestEnding) {
    t.Field("gems", &ChestEnding::gems);
    t.Field("duration", &ChestEnding::duration);
    t.Field("boxCollider", &ChestEnding::boxCollider);
    t.Field("LeftConfetti", &ChestEnding::LeftConfetti);
    // The spelling matches the member; content has to use it letter for letter.
    t.Field("RightConfettil", &ChestEnding::RightConfettil);
}

JD_REGISTER_COMPONENT(DoorMove) { t.Field("_col", &DoorMove::_col); }

JD_REGISTER_COMPONENT(Enemy) {
    // Adds the fields shared with the other hurdle types before Enemy's own. The same call serves
    // HurdleBase, Trap, TrapsBehaviourOnSheild, VehicleBehaviour and WallBehaviour, so a change in
    // BaseFields reaches all six registrations.
    HurdleBase::BaseFields(t);
    t.Field("enemyAnim", &Enemy::enemyAnim);
    t.Field("attachments", &Enemy::attachments);
    t.Field("Grave", &Enemy::Grave);
    t.Field("Rendrer", &Enemy::Rendrer);
    t.Field("EnemyCam", &Enemy::EnemyCam);
    // The one Enemy member registered as a method, so it is called by name and not given a value.
    t.Method("EnemyAttack", &Enemy::EnemyAttack);
}

JD_REGISTER_COMPONENT(EnemyAttackZone) {
    t.Field("enemy", &EnemyAttackZone::enemy);
    t.Field("MinSliderVal", &EnemyAttackZone::MinSliderVal);
}

JD_REGISTER_COMPONENT(EnemyLookAt) {
    t.Field("smallEnemies", &EnemyLookAt::smallEnemies);
    t.Field("slowSpeedTrig", &EnemyLookAt::slowSpeedTrig);
    t.Field("Player", &EnemyLookAt::Player);
}

JD_REGISTER_COMPONENT(Fan) {
    t.Field("jumpPower", &Fan::jumpPower);
    t.Field("duration", &Fan::duration);
    t.Field("jumpEndPos", &Fan::jumpEndPos);
}

JD_REGISTER_COMPONENT(FinishFraming) {
    t.Field("chest", &FinishFraming::chest);
    t.Field("hud", &FinishFraming::hud);
    t.Field("headroom", &FinishFraming::headroom);
    t.Field("margin", &FinishFraming::margin);
    t.Field("seconds", &FinishFraming::seconds);
}

// The base is registered as a component in its own right, with just the shared fields.
JD_REGISTER_COMPONENT(HurdleBase) { HurdleBase::BaseFields(t); }

// Holds the pointer to MaxJumpPower as a compile-time constant; the registration below passes it
// on instead of naming the member itself.
struct JumpBehaviourFields {
    static constexpr auto MaxJumpPower = &JumpBehaviour::MaxJumpPower;
};
JD_REGISTER_COMPONENT(JumpBehaviour) { t.Field("MaxJumpPower", JumpBehaviourFields::MaxJumpPower); }

JD_REGISTER_COMPONENT(PlayerCollideSmallEnemies) { t.Field("force", &PlayerCollideSmallEnemies::force); }

JD_REGISTER_COMPONENT(SmallEnemyMovement) {
    t.Field("splat", &SmallEnemyMovement::splat);
    t.Field("blob", &SmallEnemyMovement::blob);
    t.Field("rb", &SmallEnemyMovement::rb);
    t.Field("collider", &SmallEnemyMovement::collider);
}

JD_REGISTER_COMPONENT(SpeedSlow) { t.Field("canLookatPlayer", &SpeedSlow::canLookatPlayer); }

JD_REGISTER_COMPONENT(SpeedUpPlayer) {}

JD_REGISTER_COMPONENT(Spinner) { t.Field("degreesPerSecond", &Spinner::degreesPerSecond); }

JD_REGISTER_COMPONENT(Stairs) {}

JD_REGISTER_COMPONENT(TableBehaivour) {
    t.Field("cloth", &TableBehaivour::cloth);
    t.Field("diningParent", &TableBehaivour::diningParent);
}

// Adds no fields of its own, so content sets the same values here as on a plain HurdleBase.
JD_REGISTER_COMPONENT(Trap) { HurdleBase::BaseFields(t); }

JD_REGISTER_COMPONENT(TrapsBehaviourOnSheild) {
    HurdleBase::BaseFields(t);
    t.Field("rb", &TrapsBehaviourOnSheild::rb);
}

JD_REGISTER_COMPONENT(Treasure) {
    t.Field("anim", &Treasure::anim);
    t.Field("Cam", &Treasure::Cam);
    t.Field("lootRig", &Treasure::lootRig);
    t.Field("lid", &Treasure::lid);
    // Open and Fail are both reachable by name, so content can call either one.
    t.Method("Open", &Treasure::Open);
    t.Method("Fail", &Treasure::Fail);
}

JD_REGISTER_COMPONENT(VehicleBehaviour) {
    HurdleBase::BaseFields(t);
    // Registered with Event where the values around it use Field: content attaches calls to it,
    // such as BreakHurdle's Break.
    t.Event("OnShieldActive", &VehicleBehaviour::OnShieldActive);
    // Content can set this starting value, unlike the private member of the same name in
    // BridgePlayerMovement.
    t.Field("_playerHitOneTime", &VehicleBehaviour::_playerHitOneTime);
    t.Field("rigidbody", &VehicleBehaviour::rigidbody);
}

// Shared hurdle fields first, then the two that only walls have.
JD_REGISTER_COMPONENT(WallBehaviour) {
    HurdleBase::BaseFields(t);
    t.Field("WallPieces", &WallBehaviour::WallPieces);
    t.Field("Mortar", &WallBehaviour::Mortar);
}

}  // namespace jd
