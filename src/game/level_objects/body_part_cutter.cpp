/*
 * Cuts the listed body parts when a player blob of the wrong size touches the object. Trigger and
 * collision contacts both end in Touch, which tests the size, the spent state and the shield
 * before it slices. PassingSizes describes the same size rule as a window, so it has to change
 * together with Cuts.
 */
#include "game/level_objects/body_part_cutter.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "game/level_objects/hazard_context.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "game/player/body_hit_detection.hpp"
#include "game/player/scale_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"

namespace jd {

void BodyPartCutter::OnTriggerEnter(Collider& other) { Touch(other.gameObject()); }
void BodyPartCutter::OnCollisionEnter(const Collision& collision) { Touch(collision.gameObject); }

// The limit itself belongs to one side only: at SliderVal 0.3, a blob of exactly 0.3 passes under
// a CutWhenBigger blade but is cut by the other kind.
bool BodyPartCutter::Cuts(float v) const { return CutWhenBigger ? v > SliderVal : v <= SliderVal; }

void BodyPartCutter::Touch(GameObject* other) {
    if (spent_ || !hazards::IsPlayer(other) || !Cuts(ScaleController::CurrentPlayerScale())) return;
    BlobSliceController* slicer = hazards::Slicer();
    if (!slicer) return;
    // Set before the shield test, so a touch that the shield absorbs also uses up a Once cutter.
    if (Once) spent_ = true;
    // The shield guards every cut inside the controller; say so in the trace all the same.
    if (hazards::ShieldActive()) {
        hazards::Trace("BodyPartCutter", gameObject()->name + " spared the shielded blob");
        return;
    }
    // Through the part's relay on the blob where there is one, as bound content does.
    std::vector<BodyHitDetection*> relays;
    slicer->gameObject()->GetComponentsInChildren<BodyHitDetection>(relays, true);
    std::string what = gameObject()->name + " cut";
    for (BodyPartType p : Parts) {
        auto relay = std::find_if(relays.begin(), relays.end(),
                                  [p](const BodyHitDetection* r) { return r->responsibleBodyPartType() == p; });
        if (relay != relays.end())
            (*relay)->SlicePart();
        else
            slicer->SliceObject(p);
        what += " ";
        what += BodyPartTypeName(p);
    }
    hazards::Trace("BodyPartCutter", what);
}

void BodyPartCutter::CheckContent(std::vector<std::string>& problems) const {
    if (Parts.empty()) problems.push_back("Parts is empty: it cuts nothing");
    content_check::Slider(problems, "SliderVal", SliderVal);
}

bool BodyPartCutter::PassingSizes(SizeWindow& out) const {
    // A spent cutter no longer limits the size, so it reports no window.
    if (spent_) return false;
    // Cuts includes SliderVal when small blobs are cut, so the passing window has to start just
    // above it.
    out = CutWhenBigger ? SizeWindow{0.f, SliderVal} : SizeWindow{SliderVal + kAboveThreshold, 1.f};
    return true;
}

}  // namespace jd
