#pragma once
// The blob's body on the player: cuts and re-joins its ten parts, throws pooled jelly pieces that hop
// off and vanish, shows the crawl trail on stumps, feeds the leg state to the animation, and kills the
// blob (grave, fail) when seven parts other than the head are gone or an enemy wins.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/player/body_part_type.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"
#include "platform/math/math.hpp"

namespace jd {

class BodyParts;
class Material;
class TrailRenderer;

class BlobSliceController : public Component {
public:
    JD_COMPONENT(BlobSliceController)

    std::vector<Ref<BodyParts>> _bodyParts;
    std::vector<Ref<GameObject>> InstanciatedParts;  // the dummy pool, filled once in Awake
    std::shared_ptr<Material> currentPlayerMaterial;  // the level's blob material (foot splats read it)
    // True once the blob has been cut to death; only this controller writes it.
    bool isPlayerDead = false;

    void Awake() override;

    void ResetValues();
    void SliceObject(BodyPartType bodyPartType);
    void RejoinObject(BodyPartType bodyPartType, Transform* toMove = nullptr);
    void ForceCut_n_Dead(std::string Reason);
    void RejoinAll();
    void UpdateBehaviour();
    BodyParts* GetBodyPart(BodyPartType bodyPartType) const;
    void CheckForDeath();
    BodyPartType GetSlicedPartToRejoin() const;
    void SpawnDummy(Transform* t, Vector3 Scale);
    void MoveDummy(Transform* t);
    bool CanCrawlAttack() const;
    void OnRevive();
    void OnFinishLine();
    void OnGameFinish();
    void TrailOffOnRod(bool trailOnOff);

    // Cut parts other than the head (the death test's count).
    int SlicedCount() const;
    GameObject* grave() const { return Grave.get(); }
    TrailRenderer* trail() const;

    // The dummy hop: forward offset drawn from [kHopMin, kHopMax], height from [kHeightMin, kHeightMax].
    static constexpr float kHopMin = 1.4f, kHopMax = 1.8f;
    static constexpr float kHeightMin = 0.5f, kHeightMax = 1.0f;
    static constexpr float kHopSeconds = 1.f;
    static constexpr float kRestSeconds = 2.f;  // DummyWait
    static constexpr float kDummyFloorY = 0.15f;
    static constexpr float kRegrowSeconds = 1.f;

private:
    friend struct BlobSliceControllerFields;
    void InstanciatedData();
    bool isDead() const;
    GameObject* GetDummyBodyObjectFromPool() const;
    Routine DisableDummy(Ref<GameObject> g);
    bool EnableTrail() const;
    void SetTrailVisible(bool on);
    // Gives every jelly renderer under `root` (any of the PlayerColors) the current blob material.
    void ApplyBlobMaterial(Transform* root) const;
    void TraceRejoins(const std::function<void()>& rejoin);

    TemplateRef DummyPart;
    Ref<TrailRenderer> _Trail;
    // The blob's body root: every renderer under it that wears one of PlayerColors takes the level's
    // colour (the eyes and mouth keep theirs).
    Ref<Transform> BlobRendrer;
    AssetName BlobWaterMaterial;
    Ref<GameObject> Grave;
    std::vector<AssetName> PlayerColors;  // by PlayerColor: Green 0, Blue 1, Yellow 2
    Ref<GameObject> temp;
};

}  // namespace jd
