#pragma once
// The autoplay bot: reads the hazards ahead of the blob (what sizes each one lets through) and sets the
// size slider to pass the nearest one; it also starts each run from the waiting screen. A fixed policy
// instead holds the slider at one value, which is how `jellydash solve` shows that no single size wins.
// Lives on a scene-surviving object: it finds the current attempt through the game manager.
#include <vector>

#include "game/level_objects/size_gate.hpp"
#include "platform/content/registry.hpp"
#include "platform/core/component.hpp"

namespace jd {

class SizeBot : public Component {
public:
    JD_COMPONENT(SizeBot)

    // Below 0 the bot reads the level; otherwise the slider stays at this value.
    float fixedSize = -1.f;
    // The size it keeps where no hazard asks for one.
    float restSize = 0.35f;
    // How far ahead (world units) a hazard starts to count, and the wait on the waiting screen.
    float lookAhead = 30.f;
    float startAfter = 1.f;
    // Seconds the bot looks at a treasure offer before declining it.
    float treasureLook = 1.f;

    void Update() override;

    // The slider value the bot wants at runner depth `z` with a blob of radius `radius`; restSize when
    // nothing ahead asks for a size. Public for tests and the solver's report.
    float Choose(float z, float radius) const;

    struct Gate {
        Ref<Component> owner;
        const SizeGate* gate = nullptr;  // valid while owner is
        float zMin = 0.f, zMax = 0.f;
    };

private:
    void Scan();

    Ref<GameObject> level_;
    std::vector<Gate> gates_;
    float waited_ = 0.f;
    float lookedAtOffer_ = 0.f;
};

}  // namespace jd
