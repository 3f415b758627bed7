#pragma once
// The interface the splash manager calls once the privacy policy is accepted.
#include <string_view>

#include "platform/core/component.hpp"

namespace jd {

// What the start-up screen does once the privacy policy has been accepted.
class SplashCallback : public Component {
public:
    // Content refers to it by this name (SplashManager's Callback).
    static constexpr std::string_view StaticTypeName() { return "SplashCallback"; }
    virtual void OnPolicyAccepted() = 0;
};

}  // namespace jd
