#pragma once
// The loading screen after the privacy policy: fills its bar over LoadingDuration seconds of game time,
// then loads the scene it names.
#include "game/monetization/startup/splash_callback.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/routine.hpp"
#include "platform/ui/image.hpp"

namespace jd {

class SplashLoadingDummy : public SplashCallback {
public:
    JD_COMPONENT(SplashLoadingDummy)

    Ref<Image> LoadingBar;
    float LoadingDuration = 7.f;
    int SceneToLoadIndex = 0;

    void OnPolicyAccepted() override;

private:
    Routine Loading();
    RoutineId loading_ = 0;
};

}  // namespace jd
