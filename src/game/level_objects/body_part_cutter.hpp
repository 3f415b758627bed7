#pragma once
// Blades and biters: a touch from a blob of the wrong size cuts the listed body parts. Overhead blades
// cut a blob that is too tall (CutWhenBigger), small enemies bite one that is too small.
#include <vector>

#include "game/level_objects/size_gate.hpp"
#include "game/player/body_part_type.hpp"
#include "game/level_objects/content_check.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

struct Collision;

class BodyPartCutter : public Component, public SizeGate, public ContentCheck {
public:
    JD_COMPONENT(BodyPartCutter)

    // Scene data: what is cut, and the slider value that decides whether it is.
    std::vector<BodyPartType> Parts;
    float SliderVal = 0.3f;
    bool CutWhenBigger = true;
    // Cut on the first wrong-size touch only.
    bool Once = true;

    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    bool PassingSizes(SizeWindow& out) const override;
    void CheckContent(std::vector<std::string>& problems) const override;
    // Whether a blob of this slider value gets cut.
    bool Cuts(float sliderValue) const;

private:
    void Touch(GameObject* other);

    bool spent_ = false;
};

}  // namespace jd
