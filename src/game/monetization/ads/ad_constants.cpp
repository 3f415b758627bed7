#include "game/monetization/ads/ad_constants.hpp"

#include "game/monetization/services/mobile_toast.hpp"
#include "platform/core/time.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace jd {

bool AdConstants::UseLogs() { return Application::isEditor || PlayerPrefs::GetInt("UseLogs", 0) == 1; }

void AdConstants::EnableLogs() {
    MobileToast::Show("Logs Enabled", false);
    PlayerPrefs::SetInt("UseLogs", 1);
    PlayerPrefs::Save();
    Log::SetDebugOutput(true);  // the toast says they are on: from now, not only from the next launch
}

bool AdConstants::PolicyAccepted() { return PlayerPrefs::GetInt("PrivacyPolicy", 0) == 1; }

void AdConstants::AcceptPolicy() {
    PlayerPrefs::SetInt("PrivacyPolicy", 1);
    PlayerPrefs::Save();
}

}  // namespace jd
