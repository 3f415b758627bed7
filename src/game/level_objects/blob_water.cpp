#include "game/level_objects/blob_water.hpp"

#include "game/level_objects/hazard_context.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"

namespace jd {

void BlobWater::OnTriggerEnter(Collider& other) {
    // The blob's colliders may all touch in one step; the pickup is one part's worth.
    if (taken_ || !hazards::IsPlayer(other.gameObject())) return;
    taken_ = true;
    if (BlobSliceController* s = hazards::Slicer()) s->RejoinObject(s->GetSlicedPartToRejoin(), nullptr);
    hazards::Trace("BlobWater", "was picked up");
    Engine::Get().Destroy(gameObject());
}

}  // namespace jd
