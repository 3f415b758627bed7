#pragma once
// Analytics: game events, ad placements and revenue records sent to the metrics and analytics clients.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace jd {

struct AdRevenue;

// Event channel of the metrics client; the value's name is the event's name.
enum class AnalyticsType { Extras = 0, GameData = 1 };

// Ad formats as the placement and revenue events name them.
enum class AdFormat { Banner = 0, MREC = 1, Interstitial = 2, Rewarded = 3, AppOpen = 4, NativeAd = 5, RewardedInt = 6 };

// The metrics client's own ad types (revenue records).
enum class MetricsAdType { Banner, Mrec, Interstitial, Rewarded, Native, Other };

std::string_view AnalyticsTypeName(AnalyticsType type);
std::string_view AdFormatName(AdFormat format);

// The one way game and ad layer report analytics. Main thread only: the text builder is shared.
class AnalyticsManager {
public:
    AnalyticsManager() = delete;

    // Placement of the last interstitial or rewarded show; carried by placement and error reports.
    static inline std::string PlacementName = "none";

    // Metrics event named after type with GetJsonFromParams(data); nothing for an empty list.
    static void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data);
    static void ReportCustomEvent(AnalyticsType type, std::initializer_list<std::string> data) {
        ReportCustomEvent(type, std::vector<std::string>(data));
    }
    template <class... S>
        requires(sizeof...(S) >= 1 && (std::is_convertible_v<S, std::string> && ...))
    static void ReportCustomEvent(AnalyticsType type, S&&... data) {
        ReportCustomEvent(type, std::vector<std::string>{std::string(std::forward<S>(data))...});
    }

    // p0..pn-1 as nested one-member objects around the last element as a string:
    // {"p0":{"p1":"p2"}}. Elements go in unescaped, as the metrics dashboards expect them.
    static std::string GetJsonFromParams(const std::vector<std::string>& data);

    // Metrics event "Placements" with {"<format>":"<placement>"}, the placement of the ad that played
    // (PlacementName without one). The network does not matter.
    static void ReportPlacementEvent(std::string_view network, AdFormat format);
    static void ReportPlacementEvent(std::string_view network, AdFormat format, std::string_view placement);

    // A paid event of the primary network (revenue in US dollars, the mediated network's name) and of
    // the secondary one (micros and its own currency): to the analytics backend once it is ready, to the
    // attribution client and to the metrics client.
    static void ReportRevenue_Primary(const AdRevenue& info, const std::string& unitId, AdFormat format);
    static void ReportRevenue_Secondary(const AdRevenue& value, AdFormat format, const std::string& unitId);

    static MetricsAdType GetAdType(AdFormat format);
    // Formats whose revenue carries the placement name.
    static bool isValidPlacementName(AdFormat format);

private:
    friend struct GameStatics;  // game_statics.cpp puts the private statics back too
    static inline std::string stringBuilder;
};

// Start-up and consent of the analytics backend. Revenue goes to it only once it is ready.
class AnalyticsBackendManager {
public:
    AnalyticsBackendManager() = delete;

    static inline bool hasInitialized = false;

    // Asks the backend to check its dependencies; the answer arrives through ThreadDispatcher.
    static void Initialize();
    // All four consent types granted when the stored "UMP_isPersonalized" is 1 (default), else denied.
    static void UpdateConsentStatus();
};

}  // namespace jd
