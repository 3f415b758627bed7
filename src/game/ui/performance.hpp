#pragma once
// Picks the graphics quality level from the device memory once, at start-up of its scene.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class performance : public Component {
public:
    JD_COMPONENT(performance)

    void Start() override;

    // 2 from 3 GB, 1 from 2 GB, else 0.
    static int QualityFor(float ramGB);
};

}  // namespace jd
