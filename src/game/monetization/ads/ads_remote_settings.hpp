#pragma once
// The advertising parameters that can change without an app update, and their JSON text (the cache
// under "RemoteValues" and the remote value "AdsSettings").
#include <string>

namespace jd {

// Field order is the order of the stored and fetched JSON text.
struct AdsRemoteSettings {
    bool ShowInternetPopup = true;
    int NextInterstitialDelay = 10;   // seconds between full-screen ads
    int FirstInterstitialDelay = 10;  // no interstitial before this game-clock time
    int AdBlockerAfterXLevel = 1;
    bool ShowAdBlockerPanel = true;
    bool ShowAdmob = true;  // the secondary network is started at all

    static constexpr size_t kMaxTextBytes = 4096;

    // {"ShowInternetPopup":true,"NextInterstitialDelay":10,...}: the six keys in order, no white space.
    std::string ToJson() const;
    // A record from a text: missing keys keep their defaults (named in `missing`), unknown keys are
    // ignored. False, with the reason, for a text that is not such an object, too long, or carries a value
    // of the wrong type or out of range; `out` is then untouched.
    static bool FromJson(const std::string& text, AdsRemoteSettings& out, std::string& problem, std::string& missing);
};

}  // namespace jd
