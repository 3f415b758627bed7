#pragma once
// Turns its object at a steady rate: saw blades, fan blades, a pickup's slow twirl.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

class Spinner : public Component {
public:
    JD_COMPONENT(Spinner)

    // Degrees per second about the local axes.
    Vector3 degreesPerSecond{0.f, 90.f, 0.f};

    void Update() override;
};

}  // namespace jd
