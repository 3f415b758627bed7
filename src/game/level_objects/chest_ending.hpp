#pragma once
// The finish of every level: the player's entry finishes the level (once), the AI runner's entry
// finishes the opponent; both burst the gems and show the confetti.
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace jd {

class ChestEnding : public Component {
public:
    JD_COMPONENT(ChestEnding)

    // Scene data.
    std::vector<Ref<Rigidbody>> gems;
    float duration = 2.f;
    Ref<BoxCollider> boxCollider;
    Ref<GameObject> LeftConfetti;
    Ref<GameObject> RightConfettil;
    // Where the main camera is held during the finish.
    Vector3 endPos{0.f};

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void GemBurst();
    void ShowConfetti();
    Routine CameraHold();
};

}  // namespace jd
