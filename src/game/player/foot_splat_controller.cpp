/*
 * Builds a pool of hidden splat particle systems at start, then at each foot contact sizes a free
 * one from the player's scale and has the particle manager play it. An instance counts as free
 * while its object is inactive in the hierarchy, so nothing is handed back here. When the pool is
 * empty or all in use, the splat is skipped but the footstep still sounds.
 */
#include "game/player/foot_splat_controller.hpp"

#include "game/effects/particle_manager.hpp"
#include "game/effects/sound_manager.hpp"
#include "game/game/game_manager.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "game/player/scale_controller.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/render/material.hpp"
#include "platform/render/particle_system.hpp"

namespace jd {

// Start, not Awake: the blob's material is chosen by the game manager's reset, which runs on creation.
void FootSplatController::Start() { InstanciatedData(); }

void FootSplatController::InstanciatedData() {
    std::shared_ptr<const Template> tpl = SplatParticle.empty() ? nullptr : Resources::Load(SplatParticle.path);
    if (!tpl) {
        Log::Error("FootSplatController: no SplatParticle template; the feet leave no splats");
        return;
    }
    GameManager* gm = GameManager::Instance.get();
    BlobSliceController* slicer = gm ? gm->blobSliceController.get() : nullptr;
    Material* blob = slicer ? slicer->currentPlayerMaterial.get() : nullptr;
    for (int i = 0; i < InstanceCount; ++i) {
        GameObject* g = Instantiate(tpl);
        if (!g) return;
        temp = g->GetComponentInChildren<ParticleSystem>(true);
        // Hidden before it joins the pool, since GetParticle takes an inactive object as free.
        // Switching off the root covers a particle system on a child too.
        g->SetActive(false);
        if (ParticleSystem* p = temp.get()) {
            if (blob) p->startColor = blob->color;
            InstanciatedParts.push_back(p);
        }
    }
}

void FootSplatController::SpawnOnLeftFoot() {
    if (Transform* f = LeftFoot.get()) ReSizeSplat(f->position());
}

void FootSplatController::SpawnOnRightFoot() {
    if (Transform* f = RightFoot.get()) ReSizeSplat(f->position());
}

ParticleSystem* FootSplatController::GetParticle() const {
    for (const Ref<ParticleSystem>& r : InstanciatedParts)
        if (ParticleSystem* p = r.get(); p && !p->gameObject()->activeInHierarchy()) return p;
    return nullptr;
}

void FootSplatController::ReSizeSplat(Vector3 foot) {
    GameManager* gm = GameManager::Instance.get();
    ScaleController* scale = gm ? gm->scaleController.get() : nullptr;
    float size = scale ? scale->PlayerScale : 0.f;
    // Scale 0.5 gives a size of 2.5; at scale 0, or with no scale controller, the floor gives 0.04
    // * 5 = 0.2, so a splat never has zero size.
    float a = size > kMinSize ? size : kMinSize;
    ScaleVal = Vector3(kSizePerScale * a);
    // The foot gives only x and z. The height is this object's own plus the lift, so the pose of
    // the foot does not raise or sink the splat.
    if (ParticleSystem* p = GetParticle())
        if (ParticleManager* pm = ParticleManager::Instance.get())
            pm->PlayParticles(p, Vector3(foot.x, transform()->position().y + kLift, foot.z), Vector3(0.f), ScaleVal,
                              nullptr);
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayOnShot(SoundType::FootStep, 1.f);
}

}  // namespace jd
