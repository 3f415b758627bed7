#pragma once
// The developer overlay of the start-up screen: a small button that turns the ad layer's logs on.
// It removes itself after kLifetimeSeconds.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class MonetizationDebugger : public Component {
public:
    JD_COMPONENT(MonetizationDebugger)

    static constexpr float kLifetimeSeconds = 10.f;
    static constexpr const char* kResourcePath = "monetization/monetization_debugger";

    // Builds the overlay object "MonetizationDebugger" in the active scene.
    static GameObject* Create();

    void Start() override;
    void EnableLogs();
};

}  // namespace jd
