#pragma once
// Finds out whether ad traffic is blocked by fetching an ad-script address on each scene change (from
// a level set remotely on); a failed fetch shows a popup that may pause the game until a retry works.
#include <string>

#include "platform/content/component_decl.hpp"
#include "platform/services/http_client.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/ui/selectable.hpp"

namespace jd {

class AdBlockerDetector : public Component {
public:
    JD_COMPONENT(AdBlockerDetector)

    Ref<GameObject> PopUp;
    bool PauseTimeScale = false;
    bool MuteAudioListner = false;
    Ref<Button> RetryBtn;
    bool adBlockEnabled = false;
    std::string googleAdUrl;
    int testlvlnum = 5;
    // The probed address: a build setting (services.json "probe"); empty turns the check off.
    static inline std::string ProbeAddress;
    static inline double AnswerSeconds = 1.0;
    static inline double ConnectSeconds = 3.0, TimeLimitSeconds = 5.0;  // of one probe request
    static inline bool Deterministic = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void CheckForBlocker();
    void Retry();
    void CheckForBlockerRetry();
    void ShowPopup(bool value);
    void ShowToast();
    // Whether a probe's outcome is a blocker's doing (the rule is in the source).
    static bool CountsAsBlock(const HttpResult& result);
    static bool PopupShown();

private:
    friend struct GameStatics;  // game_statics.cpp puts the private statics back too
    // Probes and then, on the main thread, shows or hides the popup and reports; an outcome that is
    // neither a success nor a block (CountsAsBlock) ends the check without either.
    void Probe(bool retry);
    EventToken sceneToken_ = 0;
    static inline Ref<AdBlockerDetector> live_;  // the first one: whose popup PopupShown asks about
};

}  // namespace jd
