/*
 * Tracks which parts of the blob are cut and drives what follows: thrown pieces, leg flags for the
 * animation, the trail and death. SliceObject marks a part through BodyParts::Slice, which calls
 * back into SpawnDummy and CheckForDeath before SliceObject goes on. The cut state lives in the
 * parts' IsSliced flags and is counted afresh on each query. Awake builds the pool of pieces, and
 * ResetValues must run before blob or pieces can take the level's colour. RejoinAll undoes the
 * cuts on revive and at the finish line.
 */
#include "game/player/blob_slice_controller.hpp"

#include <algorithm>

#include "game/effects/particle_manager.hpp"
#include "game/effects/sound_manager.hpp"
#include "game/effects/vibration.hpp"
#include "game/game/game_manager.hpp"
#include "game/game/level_manager.hpp"
#include "game/player/animation_type.hpp"
#include "game/player/body_parts.hpp"
#include "game/player/player_animation_controller.hpp"
#include "game/player/player_reward_control.hpp"
#include "game/player/scale_controller.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/trace.hpp"
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/trail_renderer.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

namespace {
bool ShieldActive() {
    GameManager* gm = GameManager::Instance.get();
    PlayerRewardControl* reward = gm ? gm->playerRewardControl.get() : nullptr;
    return reward && reward->isShieldActive();
}

void Sound(SoundType type) {
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayOnShot(type, 1.f);
}

PlayerAnimationController* Animation() {
    GameManager* gm = GameManager::Instance.get();
    return gm ? gm->playerAnimationController.get() : nullptr;
}

void FireState(int trigger) {
    AnimationType::Initialize();
    if (PlayerAnimationController* a = Animation()) a->SetAnimationTrigger(trigger, true);
}
}  // namespace

void BlobSliceController::Awake() { InstanciatedData(); }

TrailRenderer* BlobSliceController::trail() const { return _Trail.get(); }

// Makes one inactive piece per entry of _bodyParts, so ten parts give a pool of ten. Nothing here
// adds to it later, and a failed instantiation ends the loop and leaves it shorter.
void BlobSliceController::InstanciatedData() {
    if (DummyPart.empty()) {
        Log::Error("BlobSliceController: no DummyPart template; cuts throw no pieces");
        return;
    }
    std::shared_ptr<const Template> tpl = Resources::Load(DummyPart.path);
    if (!tpl) return;  // Resources logged it
    for (size_t i = 0; i < _bodyParts.size(); ++i) {
        temp = Instantiate(tpl, transform());
        GameObject* g = temp.get();
        if (!g) return;
        g->transform()->SetLocalPosition(Vector3(0.f));
        g->transform()->SetLocalRotation(Quaternion(1, 0, 0, 0));
        g->SetActive(false);
        InstanciatedParts.push_back(g);
    }
}

// Matches by material name against PlayerColors, so a blob still wearing an earlier level's Green
// is recognised and changed to Blue, while a renderer in a material off the list is left alone.
// Does nothing until ResetValues has set currentPlayerMaterial.
void BlobSliceController::ApplyBlobMaterial(Transform* root) const {
    if (!root || !currentPlayerMaterial) return;
    std::vector<Renderer*> renderers;
    root->gameObject()->GetComponentsInChildren<Renderer>(renderers, true);
    for (Renderer* r : renderers) {
        std::shared_ptr<Material> m = r->sharedMaterial();
        if (!m) continue;
        bool isBlob = std::any_of(PlayerColors.begin(), PlayerColors.end(),
                                  [&](const AssetName& a) { return a.name == m->name; });
        if (isBlob) r->SetSharedMaterial(currentPlayerMaterial);
    }
}

void BlobSliceController::ResetValues() {
    isPlayerDead = false;
    int color = 0;
    if (GameManager* gm = GameManager::Instance.get())
        if (LevelManager* levels = gm->levelManager.get()) color = int(levels->CurrentLevelProperties().PlayerColor);
    if (color < 0 || color >= int(PlayerColors.size()) || PlayerColors[size_t(color)].empty()) {
        Log::Error(Str("BlobSliceController: no PlayerColors entry ", color, "; the blob keeps its material"));
        return;
    }
    currentPlayerMaterial = Materials::GetOrCreate(PlayerColors[size_t(color)].name);
    ApplyBlobMaterial(BlobRendrer.get());
    if (!BlobWaterMaterial.empty()) Materials::GetOrCreate(BlobWaterMaterial.name)->SetColor(currentPlayerMaterial->color);
    if (TrailRenderer* trail = _Trail.get()) trail->SetColor(currentPlayerMaterial->color);
}

BodyParts* BlobSliceController::GetBodyPart(BodyPartType bodyPartType) const {
    for (const Ref<BodyParts>& r : _bodyParts)
        if (BodyParts* p = r.get(); p && p->PartType == bodyPartType) return p;
    return nullptr;
}

void BlobSliceController::SliceObject(BodyPartType bodyPartType) {
    if (ShieldActive()) return;
    BodyParts* part = GetBodyPart(bodyPartType);
    if (!part || part->IsSliced) return;
    TraceEvent("cut").Field("part", BodyPartTypeName(bodyPartType));
    part->Slice(true);
    UpdateBehaviour();
    // Slice has already run this check for related parts; this call covers a part that has none.
    CheckForDeath();
    SetTrailVisible(EnableTrail());
    Sound(SoundType::Cut);
    Sound(SoundType::Ouch);
    Vibration::Vibrate(50);
}

int BlobSliceController::SlicedCount() const {
    int n = 0;
    for (const Ref<BodyParts>& r : _bodyParts)
        if (BodyParts* p = r.get(); p && p->PartType != BodyPartType::Head && p->IsSliced) ++n;
    return n;
}

// Nine parts count, the head does not: with six cut the blob lives, the seventh kills. An upper
// leg that takes its lower leg along adds two.
bool BlobSliceController::isDead() const { return SlicedCount() > 6; }

void BlobSliceController::CheckForDeath() {
    if (isDead()) ForceCut_n_Dead("All BodyParts Have Removed");
}

// One chain of cuts can arrive here several times through CheckForDeath; isPlayerDead lets only
// the first through, so the level fails once. A shield blocks forced deaths as well.
void BlobSliceController::ForceCut_n_Dead(std::string Reason) {
    if (isPlayerDead || ShieldActive()) return;
    // Slice(false) leaves related parts to this loop and so does not re-enter CheckForDeath before
    // isPlayerDead is set.
    for (const Ref<BodyParts>& r : _bodyParts)
        if (BodyParts* p = r.get(); p && !p->IsSliced) p->Slice(false);
    isPlayerDead = true;
    TraceEvent("death").Field("reason", Reason);
    if (GameObject* g = Grave.get()) g->SetActive(true);
    Sound(SoundType::Ahhggg);
    if (ParticleManager* pm = ParticleManager::Instance.get()) {
        Vector3 at = transform()->position();
        pm->spawnParticles(ParticleType::Poof, at);
        pm->spawnParticles(ParticleType::Splat, at);
    }
    if (GameManager* gm = GameManager::Instance.get())
        gm->LvlFail(Reason);
    else
        Log::Error("BlobSliceController: no game manager; the death fails no level");
}

// If the parent is cut too, this call regrows only the parent, and the part asked for needs
// another call.
void BlobSliceController::RejoinObject(BodyPartType bodyPartType, Transform*) {
    BodyParts* part = GetBodyPart(bodyPartType);
    if (!part || !part->IsSliced) return;
    TraceRejoins([part] { part->Rejoin(false); });
    UpdateBehaviour();
    SetTrailVisible(EnableTrail());
    Sound(SoundType::LiquidPick);
    Vibration::Vibrate(50);
}

// A lower limb may re-join its parent instead of itself: trace what really grew back.
void BlobSliceController::TraceRejoins(const std::function<void()>& rejoin) {
    // Holds each part's state before the call. The same index is used afterwards, so rejoin must
    // not reorder or resize _bodyParts.
    std::vector<bool> before;
    for (const Ref<BodyParts>& r : _bodyParts) before.push_back(r && r->IsSliced);
    rejoin();
    for (size_t i = 0; i < _bodyParts.size(); ++i)
        if (BodyParts* p = _bodyParts[i].get(); p && before[i] && !p->IsSliced)
            TraceEvent("rejoin").Field("part", BodyPartTypeName(p->PartType));
}

void BlobSliceController::RejoinAll() {
    Sound(SoundType::LiquidPick);
    SetTrailVisible(false);
    // Rejoin(true) regrows a part whatever its parent's state, so one pass is enough in any list
    // order.
    TraceRejoins([this] {
        for (const Ref<BodyParts>& r : _bodyParts)
            if (BodyParts* p = r.get()) p->Rejoin(true);
    });
    FireState(AnimationType::Jogging);
}

void BlobSliceController::UpdateBehaviour() {
    auto cut = [this](BodyPartType t) {
        BodyParts* p = GetBodyPart(t);
        return p && p->IsSliced;
    };
    if (PlayerAnimationController* a = Animation())
        a->UpdateData(cut(BodyPartType::LeftLowerLeg), cut(BodyPartType::LeftUpperLeg),
                      cut(BodyPartType::RightLowerLeg), cut(BodyPartType::RightUpperLeg));
}

// The torso goes first, then the first cut part in list order. Head also stands for nothing cut;
// RejoinObject ignores it then, because the head is not sliced.
BodyPartType BlobSliceController::GetSlicedPartToRejoin() const {
    if (BodyParts* torso = GetBodyPart(BodyPartType::UpperTorso); torso && torso->IsSliced)
        return BodyPartType::UpperTorso;
    for (const Ref<BodyParts>& r : _bodyParts)
        if (BodyParts* p = r.get(); p && p->IsSliced) return p->PartType;
    return BodyPartType::Head;
}

// A piece is free once DisableDummy has switched it off; null means that all are in flight or at
// rest.
GameObject* BlobSliceController::GetDummyBodyObjectFromPool() const {
    for (const Ref<GameObject>& r : InstanciatedParts)
        if (GameObject* g = r.get(); g && !g->activeInHierarchy()) return g;
    return nullptr;
}

void BlobSliceController::SpawnDummy(Transform* t, Vector3 Scale) {
    GameObject* dummy = GetDummyBodyObjectFromPool();
    if (!dummy || !t) return;
    Transform* dt = dummy->transform();
    dt->SetParent(t, true);
    dt->SetLocalPosition(Vector3(0.f));
    dt->SetParent(nullptr, true);
    // Set after the detach, so it is a world size: a Scale.x of 0.3 at player scale 1 gives 0.3 *
    // 1 * 2 = 0.6, and the result is held between 0.1 and 10.
    float s = std::clamp(Scale.x * ScaleController::CurrentPlayerScale() * 2.f, 0.1f, 10.f);
    dt->SetLocalScale(Vector3(s));
    ApplyBlobMaterial(dt);  // a cut limb falls in the blob's own colour
    dummy->SetActive(true);
    MoveDummy(dt);
}

// The piece lands at a lower z, on the fixed floor height: from z 10 with d 1.5 it comes down at z
// 8.5. Hop and rest take 1 + 2 seconds, after which it is back in the pool.
void BlobSliceController::MoveDummy(Transform* t) {
    if (!t) return;
    float d = Random::Range(kHopMin, kHopMax);
    float h = Random::Range(kHeightMin, kHeightMax);
    Vector3 p = t->position();
    Ref<GameObject> g = t->gameObject();
    Ref<BlobSliceController> self = this;
    Tweens::Jump(t, Vector3(p.x, kDummyFloorY, p.z - d), h, 1, kHopSeconds)
        .SetEase(Ease::InSine)
        .OnComplete([self, g] {
            if (BlobSliceController* c = self.get()) c->StartRoutine(c->DisableDummy(g));
        });
}

Routine BlobSliceController::DisableDummy(Ref<GameObject> g) {
    co_await Seconds{kRestSeconds};
    if (GameObject* obj = g.get()) obj->SetActive(false);
}

bool BlobSliceController::EnableTrail() const {
    BodyParts* r = GetBodyPart(BodyPartType::RightLowerLeg);
    BodyParts* l = GetBodyPart(BodyPartType::LeftLowerLeg);
    return r && l && r->IsSliced && l->IsSliced;
}

// SliceObject calls this on every cut; clearing only on the change from off to on keeps a running
// trail whole.
void BlobSliceController::SetTrailVisible(bool on) {
    if (TrailRenderer* trail = _Trail.get()) {
        if (on && !trail->enabled()) trail->Clear();  // no smear from where the blob last crawled
        trail->SetEnabled(on);
    }
}

bool BlobSliceController::CanCrawlAttack() const {
    BodyParts* r = GetBodyPart(BodyPartType::RightLowerLeg);
    BodyParts* l = GetBodyPart(BodyPartType::LeftLowerLeg);
    return (l && l->IsSliced) || (r && r->IsSliced);
}

// isPlayerDead has to fall, or ForceCut_n_Dead would ignore the next death.
void BlobSliceController::OnRevive() {
    isPlayerDead = false;
    if (GameObject* g = Grave.get()) g->SetActive(false);
    RejoinAll();
}

void BlobSliceController::OnFinishLine() { RejoinAll(); }

void BlobSliceController::OnGameFinish() { SetTrailVisible(false); }

// On two stumps the trail follows the argument and Crawl is fired either way. With a lower leg
// left, true fires Jogging and false does nothing.
void BlobSliceController::TrailOffOnRod(bool trailOnOff) {
    if (EnableTrail()) {
        SetTrailVisible(trailOnOff);
        FireState(AnimationType::Crawl);
    } else if (trailOnOff) {
        FireState(AnimationType::Jogging);
    }
}

}  // namespace jd
