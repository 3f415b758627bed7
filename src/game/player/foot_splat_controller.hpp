#pragma once
// Leaves a paint splat in the blob's colour, sized to the blob, under a foot as it lands, with a
// footstep. The splats come from a pool made once; content calls SpawnOnLeftFoot/SpawnOnRightFoot at
// the run cycle's foot contacts.
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

class ParticleSystem;

class FootSplatController : public Component {
public:
    JD_COMPONENT(FootSplatController)

    Ref<Transform> LeftFoot;
    Ref<Transform> RightFoot;
    TemplateRef SplatParticle;
    int InstanceCount = 6;
    std::vector<Ref<ParticleSystem>> InstanciatedParts;

    void Start() override;

    void SpawnOnLeftFoot();
    void SpawnOnRightFoot();

    const Vector3& lastSplatSize() const { return ScaleVal; }
    static constexpr float kMinSize = 0.04f;
    static constexpr float kSizePerScale = 5.f;
    static constexpr float kLift = 0.04f;

private:
    void InstanciatedData();
    void ReSizeSplat(Vector3 foot);
    ParticleSystem* GetParticle() const;

    Ref<ParticleSystem> temp;
    Vector3 ScaleVal{0.f};
};

}  // namespace jd
