/*
 * Turns contacts with the player into a hold or a knock-away. Entering the trigger picks the case,
 * and _playerHitOneTime carries a hold over to Update, which polls the scale until the player may
 * pass. A shielded entry and a solid collision both end in Disable, which hides the object after a
 * delay. From then on knocked_ takes the vehicle out of the size windows it reports.
 */
#include "game/level_objects/vehicle_behaviour.hpp"

#include "game/game/extentions.hpp"
#include "game/level_objects/hazard_context.hpp"
#include "game/player/scale_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics.hpp"

namespace jd {

namespace {
constexpr float kKnock = 0.7f;
constexpr float kVehicleGoneAfter = 8.f;
}  // namespace

void VehicleBehaviour::OnTriggerEnter(Collider& other) {
    if (!hazards::IsPlayer(other.gameObject())) return;
    Log::Debug("hit");
    if (hazards::ShieldActive()) {
        OnShieldActive.Invoke();
        if (Collider* c = _col.get()) c->SetEnabled(false);
        Disable();
    } else if (UseMinScale && ScaleController::CurrentPlayerScale() > MinSliderVal) {
        _playerHitOneTime = true;
        // Kinematic, the body is not moved by forces or contacts while the player waits against
        // it; Update hands it back to physics.
        if (Rigidbody* b = rigidbody.get()) b->isKinematic = true;
        Log::Debug("biggerscale");
        hazards::Hold(true, SizeNeed::Shrink);
        hazards::Trace("VehicleBehaviour", "held the big blob");
    }
}

void VehicleBehaviour::Update() {
    // Entry holds above the threshold, but release needs a scale strictly below it: with
    // MinSliderVal 0.4, a held player stays held at exactly 0.4 and goes at 0.39.
    if (!_playerHitOneTime || ScaleController::CurrentPlayerScale() >= MinSliderVal) return;
    hazards::Hold(false);
    if (Rigidbody* b = rigidbody.get()) b->isKinematic = false;
    _playerHitOneTime = false;
    hazards::Trace("VehicleBehaviour", "let the shrunk blob through");
}

void VehicleBehaviour::OnCollisionEnter(const Collision& collision) {
    if (!hazards::IsPlayer(collision.gameObject)) return;
    if (Rigidbody* b = rigidbody.get()) {
        // Equal impulses along the body's own up and right axes add up to about 0.99 at 45
        // degrees, so the push follows the vehicle's tilt.
        b->AddForce(b->transform()->up() * kKnock, ForceMode::Impulse);
        b->AddForce(b->transform()->right() * kKnock, ForceMode::Impulse);
    }
    Log::Debug("Applyingforce");
    Disable();
}

void VehicleBehaviour::OnTriggerExit(Collider& other) {
    if (hazards::IsPlayer(other.gameObject())) hazards::Hold(false);
}

void VehicleBehaviour::Disable() {
    hazards::Play(SoundType::ItemCollision2);
    hazards::Buzz();
    if (!knocked_) hazards::Trace("VehicleBehaviour", "knocked away");
    knocked_ = true;
    StartRoutine(Extentions::DelayAction(this, [this] { gameObject()->SetActive(false); }, kVehicleGoneAfter));
}

void VehicleBehaviour::CheckContent(std::vector<std::string>& problems) const {
    HurdleBase::CheckContent(problems);
    content_check::Missing(problems, "rigidbody", bool(rigidbody));
}

bool VehicleBehaviour::PassingSizes(SizeWindow& out) const {
    if (!UseMinScale || knocked_) return false;
    out = {0.f, MinSliderVal};
    return true;
}

}  // namespace jd
