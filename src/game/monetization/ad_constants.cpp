/*
 * Keeps the ad layer's log switch and policy consent as integers in the player preferences. Only a
 * stored 1 counts as on, and a missing key reads as 0.
 */
#include "game/monetization/ad_constants.hpp"

#include "game/monetization/mobile_toast.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace jd {

bool AdConstants::UseLogs() { return Application::isEditor || PlayerPrefs::GetInt("UseLogs", 0) == 1; }

void AdConstants::EnableLogs() {
    MobileToast::Show("Logs Enabled", false);
    PlayerPrefs::SetInt("UseLogs", 1);
    PlayerPrefs::Save();
}

bool AdConstants::PolicyAccepted() { return PlayerPrefs::GetInt("PrivacyPolicy", 0) == 1; }

void AdConstants::AcceptPolicy() {
    PlayerPrefs::SetInt("PrivacyPolicy", 1);
    PlayerPrefs::Save();
}

}  // namespace jd
