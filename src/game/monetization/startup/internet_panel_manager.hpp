#pragma once
// The no-internet popup: shown when the device is found offline on a scene change (and, if asked, by
// a check once a second), destroyed when the connection is back. The remote setting
// ShowInternetPopup can turn it off.
#include <functional>
#include <string>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"

namespace jd {

enum class PopupStatus { NeverShow = 0, OnUpdateLoop = 1, OnSceneChange = 2 };

class InternetPanelManager : public Component {
public:
    JD_COMPONENT(InternetPanelManager)

    int Visibility = int(PopupStatus::OnSceneChange);  // PopupStatus bits; 3 = both
    std::string resourcePath = "monetization/internet_panel";
    Ref<GameObject> Panel;

    void Initialize();
    // true: the popup goes; false: it comes (once) when the remote settings allow it.
    void Hide(bool internetStatus);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool Has(PopupStatus s) const { return (Visibility & int(s)) != 0; }
    EventToken sceneToken_ = 0;
};

// Added at run time: reads reachability once a second and reports changes only.
class CheckInternetOverTime : public Component {
public:
    JD_COMPONENT(CheckInternetOverTime)

    std::function<void(bool)> callback;
    float timer = -1.f;
    bool status = true;

    void Update() override;
};

// On the popup: pauses what it is told to while it lives, and offers a retry.
class NoInternetPanel : public Component {
public:
    JD_COMPONENT(NoInternetPanel)

    bool PauseTimeScale = false;
    bool MuteAudioListner = false;

    void Start() override;
    void OnDestroy() override;
    void Panel_RetryBtn();
};

bool InternetAvailable();

}  // namespace jd
