#pragma once
// The start-up screen that asks for the privacy policy first: until it is accepted the policy panel
// shows and the ad layer waits; then the ads start and the callback (the loading screen) takes over.
#include <string>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class SplashCallback;

class SplashManager : public Component {
public:
    JD_COMPONENT(SplashManager)

    Ref<SplashCallback> Callback;
    std::string resourcePath = "Prefabs/PolicyPanel";
    Ref<GameObject> PolicyPanel;

    void Start() override;
    void OnPolicyAccepted();
    void Accept();
    void VisitWebsite();
};

}  // namespace jd
