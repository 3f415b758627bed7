/*
 * Starts the metrics client with its key and a first-launch flag kept in the preferences.
 */
#include "game/monetization/services/metrics_activator.hpp"

#include "platform/prefs/player_prefs.hpp"
#include "platform/services/metrics.hpp"

namespace jd {

// The flag is an argument, so it is already cleared when the client's Activate begins.
void MetricsActivator::Activate() { MetricsClient::Activate(APIKEY, IsFirstLaunch()); }

bool MetricsActivator::IsFirstLaunch() {
    if (PlayerPrefs::GetInt("FirstLaunch", 1) != 1) return false;
    PlayerPrefs::SetInt("FirstLaunch", 0);
    return true;
}

}  // namespace jd
