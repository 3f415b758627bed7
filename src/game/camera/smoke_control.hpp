#pragma once
// A puff of smoke when this object lands on the ground (a collider tagged "Ground" enters its trigger).
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class SmokeControl : public Component {
public:
    JD_COMPONENT(SmokeControl)

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace jd
