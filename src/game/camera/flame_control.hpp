#pragma once
// Scenery flames: start a second after the level is built and switch on and off every two seconds.
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class ParticleSystem;

class FlameControl : public Component {
public:
    JD_COMPONENT(FlameControl)

    void Start() override;
    void TurnOnOffFire();

    bool burning() const { return isOn_; }

private:
    std::vector<Ref<ParticleSystem>> effects_;
    bool isOn_ = false;
};

}  // namespace jd
