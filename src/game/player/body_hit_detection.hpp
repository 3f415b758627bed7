#pragma once
// A relay standing for one body part: level content (a blade's or pickup's bound event) calls
// SlicePart or RejoinPart here, which forward to the level's slicing controller.
#include "game/player/body_part_type.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class BodyHitDetection : public Component, public IBodyPart {
public:
    JD_COMPONENT(BodyHitDetection)

    void SlicePart() override;
    void RejoinPart() override;

    BodyPartType responsibleBodyPartType() const { return ResponsibleBodyPartType; }

private:
    friend struct BodyHitDetectionFields;
    BodyPartType ResponsibleBodyPartType = BodyPartType::Head;
};

}  // namespace jd
