/*
 * Turns game events, ad placements and ad revenue into records for the metrics, backend and
 * attribution clients. Custom and placement events pass through one nested-JSON builder and go to
 * the metrics client alone, while a revenue report fans out to all three, skipping the backend
 * until its start-up check has succeeded. That check is answered on another thread, so
 * ThreadDispatcher carries the result over before hasInitialized turns true. PlacementName is
 * shared state read at the moment of a report, so it has to be set before the report is made.
 */
#include "game/monetization/services/analytics_manager.hpp"

#include <cctype>

#include "game/monetization/services/thread_dispatcher.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/services/ad_network_client.hpp"
#include "platform/services/analytics_backend.hpp"
#include "platform/services/attribution.hpp"
#include "platform/services/metrics.hpp"

namespace jd {

// The returned text is the event name the metrics client receives, so changing a string here
// starts a differently named event.
std::string_view AnalyticsTypeName(AnalyticsType type) {
    switch (type) {
        case AnalyticsType::Extras: return "Extras";
        case AnalyticsType::GameData: return "GameData";
    }
    // Reached only by a value outside the enum. The switch has no default, which lets a compiler
    // warn when a new enumerator has no case.
    return "Extras";
}

// These strings become the key of placement events and the prefix of unit names in revenue
// records, so they are part of the reported data and not just display text.
std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "Banner";
        case AdFormat::MREC: return "MREC";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::AppOpen: return "AppOpen";
        case AdFormat::NativeAd: return "NativeAd";
        case AdFormat::RewardedInt: return "RewardedInt";
    }
    return "Unknown";
}

void AnalyticsManager::ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data) {
    if (data.empty()) return;
    MetricsClient::ReportEvent(AnalyticsTypeName(type), GetJsonFromParams(data));
}

// Opens one object per element except the last, writes the last as a string, then closes them all.
// {"Rate", "5"} gives {"Rate":"5"}; a single element "x" gives just "x" in quotes, with no braces.
std::string AnalyticsManager::GetJsonFromParams(const std::vector<std::string>& data) {
    // The shared buffer is cleared for each call and returned by value, so a later call cannot
    // change a text already handed out.
    stringBuilder.clear();
    if (data.empty()) return stringBuilder;
    for (size_t i = 0; i + 1 < data.size(); ++i) {
        stringBuilder += "{\"";
        stringBuilder += data[i];
        stringBuilder += "\":";
    }
    stringBuilder += '"';
    stringBuilder += data.back();
    stringBuilder += '"';
    // One closing brace for each object the loop opened, which is none for a single element. The
    // subtraction cannot wrap because an empty list has already returned.
    stringBuilder.append(data.size() - 1, '}');
    return stringBuilder;
}

void AnalyticsManager::ReportPlacementEvent(std::string_view network, AdFormat format) {
    ReportPlacementEvent(network, format, PlacementName);
}

void AnalyticsManager::ReportPlacementEvent(std::string_view, AdFormat format, std::string_view placement) {
    // The placement goes out with its case unchanged, whereas ReportMetricsRevenue lowercases it.
    MetricsClient::ReportEvent("Placements", GetJsonFromParams({std::string(AdFormatName(format)), std::string(placement)}));
}

namespace {
const char* MetricsAdTypeName(MetricsAdType t) {
    switch (t) {
        case MetricsAdType::Banner: return "banner";
        case MetricsAdType::Mrec: return "mrec";
        case MetricsAdType::Interstitial: return "interstitial";
        case MetricsAdType::Rewarded: return "rewarded";
        case MetricsAdType::Native: return "native";
        case MetricsAdType::Other: return "other";
    }
    return "other";
}

std::string Lower(std::string s) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void ReportMetricsRevenue(double value, AdFormat format, std::string_view network, const std::string& unitId) {
    // Formats without a placement of their own send an empty text, not the name left by an earlier
    // show.
    std::string placement = AnalyticsManager::isValidPlacementName(format) ? Lower(AnalyticsManager::PlacementName) : "";
    MetricsClient::ReportAdRevenue(value, "USD", MetricsAdTypeName(AnalyticsManager::GetAdType(format)), network, unitId, placement);
}
}  // namespace

void AnalyticsManager::ReportRevenue_Primary(const AdRevenue& info, const std::string& unitId, AdFormat format) {
    using P = AnalyticsBackendClient::Parameter;
    const std::string name = std::string(AdFormatName(format));
    // For a Rewarded ad with unit "abc" this is "Rewarded_abc". The backend and attribution
    // records use the combined name, while the metrics client gets the bare unit id.
    const std::string unitName = name + "_" + unitId;
    // Only the backend call depends on this flag; attribution and metrics are told even while the
    // backend is not ready.
    if (AnalyticsBackendManager::hasInitialized)
        AnalyticsBackendClient::LogEvent("ad_impression", {P{"ad_platform", std::string("AppLovin")}, P{"ad_source", info.network},
                                                            P{"ad_unit_name", unitName}, P{"ad_format", "Applovin_" + name},
                                                            P{"value", info.value}, P{"currency", std::string("USD")}});
    AttributionClient::TrackAdRevenue({"applovin_max_sdk", info.value, "USD", info.network, unitName});
    ReportMetricsRevenue(info.value, format, info.network, unitId);
}

void AnalyticsManager::ReportRevenue_Secondary(const AdRevenue& value, AdFormat format, const std::string& unitId) {
    using P = AnalyticsBackendClient::Parameter;
    // Micros are millionths of a currency unit: 2500000 becomes 2.5.
    const float amount = float(value.micros) / 1000000.f;  // single precision, as the records carry it
    const std::string name = std::string(AdFormatName(format));
    if (AnalyticsBackendManager::hasInitialized)
        AnalyticsBackendClient::LogEvent("ad_impression", {P{"ad_platform", std::string("Admob")}, P{"ad_source", std::string("Admob_Native")},
                                                            P{"ad_unit_name", name + "_" + unitId}, P{"ad_format", "Admob_" + name},
                                                            P{"value", double(amount)}, P{"currency", value.currency}});
    AttributionClient::TrackAdRevenue({"admob_sdk", amount, "USD", "Admob_Native", unitId});
    ReportMetricsRevenue(amount, format, "Admob_Native", unitId);
}

// Two formats have no direct counterpart: AppOpen is filed under Other, and RewardedInt counts as
// an interstitial although its AdFormatName stays "RewardedInt".
MetricsAdType AnalyticsManager::GetAdType(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return MetricsAdType::Banner;
        case AdFormat::MREC: return MetricsAdType::Mrec;
        case AdFormat::Interstitial: return MetricsAdType::Interstitial;
        case AdFormat::Rewarded: return MetricsAdType::Rewarded;
        case AdFormat::AppOpen: return MetricsAdType::Other;
        case AdFormat::NativeAd: return MetricsAdType::Native;
        case AdFormat::RewardedInt: return MetricsAdType::Interstitial;
    }
    return MetricsAdType::Other;
}

// PlacementName describes the last interstitial or rewarded show, so a banner or native ad
// carrying it would be credited to an unrelated placement.
bool AnalyticsManager::isValidPlacementName(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded || format == AdFormat::RewardedInt;
}

void AnalyticsBackendManager::Initialize() {
    // Cleared first, so revenue reported while the check is pending skips the backend, also when
    // this is called again.
    hasInitialized = false;
    AnalyticsBackendClient::SetLogLevel(AnalyticsBackendClient::LogLevel::Error);
    // The client answers on its own thread: only the dispatcher may carry the answer into game state.
    AnalyticsBackendClient::CheckDependencies([](AnalyticsBackendClient::DependencyStatus status) {
        // The status is captured by value because the queued work may run after this callback has
        // returned.
        ThreadDispatcher::Enqueue([status] {
            if (status != AnalyticsBackendClient::DependencyStatus::Available) {
                Log::Debug(Str("Analytics backend unavailable: ", DependencyStatusName(status)));
                return;
            }
            Log::Debug("Analytics backend available: enabling analytics collection");
            // Collection is switched on before the flag is set, so the first revenue event let
            // through finds it enabled.
            AnalyticsBackendClient::SetAnalyticsCollectionEnabled(true);
            hasInitialized = true;
        });
    });
}

void AnalyticsBackendManager::UpdateConsentStatus() {
    using C = AnalyticsBackendClient;
    // One stored answer decides all four types, and a stored value other than 1 denies. The
    // preference is read at the call, so a later change takes effect here only when this runs
    // again.
    C::ConsentStatus s = PlayerPrefs::GetInt("UMP_isPersonalized", 1) == 1 ? C::ConsentStatus::Granted : C::ConsentStatus::Denied;
    C::SetConsent({{C::ConsentType::AdStorage, s},
                   {C::ConsentType::AnalyticsStorage, s},
                   {C::ConsentType::AdUserData, s},
                   {C::ConsentType::AdPersonalization, s}});
}

}  // namespace jd
