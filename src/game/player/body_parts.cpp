#include "game/player/body_parts.hpp"

#include "game/game/game_manager.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "platform/content/registry.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

struct BodyPartsFields {
    static constexpr auto ParentPart = &BodyParts::ParentPart;
    static constexpr auto RelatedBodyParts = &BodyParts::RelatedBodyParts;
    static constexpr auto DummyScale = &BodyParts::DummyScale;
};

JD_REGISTER_COMPONENT(BodyParts) {
    t.Field("PartType", &BodyParts::PartType);
    t.Field("ParentPart", BodyPartsFields::ParentPart);
    t.Field("RelatedBodyParts", BodyPartsFields::RelatedBodyParts);
    t.Field("DummyScale", BodyPartsFields::DummyScale);
    t.Field("_parent", &BodyParts::_parent);
}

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
        if (BlobSliceController* c = Controller(*this)) c->CheckForDeath();
    }
}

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
