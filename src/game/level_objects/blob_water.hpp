#pragma once
// A jelly pickup: gives back one cut body part (the torso first) and is used up either way.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class BlobWater : public Component {
public:
    JD_COMPONENT(BlobWater)

    void OnTriggerEnter(Collider& other) override;

private:
    bool taken_ = false;
};

}  // namespace jd
