#pragma once

namespace jd {

// The advertising parameters that can change without an app update. Field order is the order of the
// stored and fetched JSON text.
struct AdsRemoteSettings {
    bool ShowInternetPopup = true;
    int NextInterstitialDelay = 10;   // seconds between full-screen ads
    int FirstInterstitialDelay = 10;  // no interstitial before this game-clock time
    int AdBlockerAfterXLevel = 1;
    bool ShowAdBlockerPanel = true;
    bool ShowAdmob = true;  // the secondary network is started at all
};

}  // namespace jd
