/*
 * Passes cut and re-join calls for one body part on to the slicing controller, which decides
 * whether they have any effect.
 */
#include "game/player/body_hit_detection.hpp"

#include "game/game/game_manager.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace jd {

namespace {
// The game manager's controller wins, so a relay need not sit under the player; the search up its
// own parents is only the fallback.
BlobSliceController* Controller(const Component& relay) {
    if (GameManager* gm = GameManager::Instance.get())
        if (BlobSliceController* c = gm->blobSliceController.get()) return c;
    if (auto* c = relay.gameObject()->GetComponentInParent<BlobSliceController>()) return c;
    Log::Error("BodyHitDetection: no slicing controller for '" + relay.gameObject()->name + "'; nothing happens");
    return nullptr;
}
}  // namespace

void BodyHitDetection::SlicePart() {
    if (BlobSliceController* c = Controller(*this)) c->SliceObject(ResponsibleBodyPartType);
}

void BodyHitDetection::RejoinPart() {
    if (BlobSliceController* c = Controller(*this)) c->RejoinObject(ResponsibleBodyPartType, nullptr);
}

}  // namespace jd
