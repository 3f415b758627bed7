#pragma once
// Which network's banner is shown: the primary one when loaded, else the secondary one.

namespace jd {

class AdsManager;

// Keeps exactly one network's banner on screen, preferring the primary one. Installed as the primary
// banner's loaded and failed actions.
struct BannerHandover {
    // Primary banner loaded: the secondary one goes away; the primary one follows the game's wish.
    static void OnPrimaryBannerLoaded(AdsManager& ads);
    // Primary banner failed: it is hidden and the secondary one takes over while the game wants one.
    static void OnPrimaryBannerFailed(AdsManager& ads);
};

}  // namespace jd
