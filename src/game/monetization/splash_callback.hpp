#pragma once
#include "platform/core/component.hpp"

namespace jd {

// What the start-up screen does once the privacy policy has been accepted.
class SplashCallback : public Component {
public:
    virtual void OnPolicyAccepted() = 0;
};

}  // namespace jd
