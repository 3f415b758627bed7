/*
 * Cuts and regrows one limb. A cut runs down RelatedBodyParts and asks for the controller's death
 * check on the way, while a re-join looks up to ParentPart. IsSliced changes at once; the root's
 * scale follows it.
 */
#include "game/player/body_parts.hpp"

#include "game/game/game_manager.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

namespace {
BlobSliceController* Controller(const BodyParts& part) {
    if (GameManager* gm = GameManager::Instance.get())
        if (BlobSliceController* c = gm->blobSliceController.get()) return c;
    return part.gameObject()->GetComponentInParent<BlobSliceController>();
}
}  // namespace

void BodyParts::Awake() { BodyPartObj = gameObject(); }

void BodyParts::Slice(bool SliceRelated) {
    IsSliced = true;
    if (Transform* root = _parent.get()) {
        Tweens::Kill(root);  // a part cut while it regrows stays cut
        root->SetLocalScale(Vector3(0.f));
    }
    if (BlobSliceController* c = Controller(*this))
        c->SpawnDummy(transform(), DummyScale);
    else
        Log::Error("BodyParts: '" + gameObject()->name + "' has no slicing controller; no piece is thrown");
    if (SliceRelated) SliceRelatedParts();
}

void BodyParts::SliceRelatedParts() {
    for (const Ref<BodyParts>& r : RelatedBodyParts) {
        BodyParts* part = r.get();
        if (!part) continue;
        part->Slice(true);
        // Checked after each related part, so death can strike mid-chain; the controller's
        // isPlayerDead stops a second one.
        if (BlobSliceController* c = Controller(*this)) c->CheckForDeath();
    }
}

// With upper and lower leg both cut, Rejoin(false) on the lower leg regrows only the upper;
// Rejoin(true) regrows both at once.
void BodyParts::Rejoin(bool compuls) {
    if (BodyParts* parent = ParentPart.get(); parent && parent->IsSliced) {
        parent->Rejoin(false);
        if (!compuls) return;
    }
    if (!IsSliced) return;
    IsSliced = false;
    if (Transform* root = _parent.get())
        Tweens::Scale(root, Vector3(1.f), BlobSliceController::kRegrowSeconds).SetEase(Ease::OutSine);
}

}  // namespace jd
