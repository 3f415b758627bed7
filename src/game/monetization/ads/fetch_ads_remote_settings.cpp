/*
 * Runs the remote fetch as a chain of callbacks: dependency check, defaults, fetch, activation,
 * then parsing. Each stage starts inside the callback of the one before, and a failure ends the
 * chain with a log line. ParseData is the only step that changes settings, and it hands AdsManager
 * a complete record or nothing.
 */
#include "game/monetization/ads/fetch_ads_remote_settings.hpp"

#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/services/analytics_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/services/metrics.hpp"

namespace jd {

void FetchAdsRemoteSettings::Initialize() {
    // Set before any check, so it means that the fetch was asked for, not that it succeeded or
    // that a source exists.
    hasInitialized = true;
    // Nothing to fetch is not a fault: the stored settings are the ones meant for this build.
    if (!RemoteConfigClient::Configured()) {
        Log::Info("FetchAdsRemoteSettings: no remote source is configured; the stored settings stay in use");
        return;
    }
    // The callbacks hold a Ref and test it again after each wait, because the component may be
    // destroyed while a stage is pending.
    Ref<FetchAdsRemoteSettings> self = this;
    RemoteConfigClient::CheckAndFixDependenciesAsync([self](RemoteConfigClient::DependencyStatus status) {
        FetchAdsRemoteSettings* f = self.get();
        if (!f) return;
        f->dependencyStatus = status;
        if (status != RemoteConfigClient::DependencyStatus::Available) {
            Log::Error("FetchAdsRemoteSettings: remote configuration unavailable; the stored settings stay in use");
            return;
        }
        RemoteConfigClient::SetDefaultsAsync({}, [self] {
            Log::Debug("Fetching data...");
            RemoteConfigClient::FetchAsync(0, [self](bool completed) {
                FetchAdsRemoteSettings* ff = self.get();
                if (!ff) return;
                if (!completed) {
                    Log::Error("Retrieval hasn't finished.");
                    return;
                }
                RemoteConfigClient::FetchInfo info = RemoteConfigClient::Info();
                if (info.lastFetchStatus != RemoteConfigClient::FetchStatus::Success) {
                    Log::Error(Str("FetchComplete was unsuccessful\nLastFetchStatus: ", FetchStatusName(info.lastFetchStatus)));
                    return;
                }
                // info is captured by value, so the log reports the fetch that was checked above.
                // The settings text is read only once activation has called back.
                RemoteConfigClient::ActivateAsync([self, info] {
                    FetchAdsRemoteSettings* fa = self.get();
                    if (!fa) return;
                    Log::Debug(Str("Remote data loaded and ready for use. Last fetch time ", info.fetchTime, "."));
                    fa->ParseData(RemoteConfigClient::GetString("AdsSettings"));
                });
            });
        });
    });
}

void FetchAdsRemoteSettings::ParseData(const std::string& data) {
    // Two characters or fewer cannot hold a member. "{}" is logged as a warning, while an empty
    // value passes silently.
    if (data.size() <= 2) {
        if (!data.empty()) Log::Warning("FetchAdsRemoteSettings: remote AdsSettings '" + data + "' sets nothing; the settings in use stay");
        return;
    }
    // The record starts from the built-in defaults, not from the settings in use:
    // {"NextInterstitialDelay":30} sets 30 and puts the other five back to their defaults.
    AdsRemoteSettings record;
    std::string problem, missing;
    if (!AdsRemoteSettings::FromJson(data, record, problem, missing)) {
        Log::Error("FetchAdsRemoteSettings: remote AdsSettings refused (" + problem + "); the settings in use stay");
        return;
    }
    if (!missing.empty()) Log::Warning("FetchAdsRemoteSettings: remote AdsSettings lacks " + missing + "; those keep their defaults");
    AdsManager::SetRemoteSettings(record);
    // Reports the text as received, including keys the parser ignored, and only after it was
    // accepted.
    MetricsClient::ReportEvent("AdsSettings", data);
}

}  // namespace jd
