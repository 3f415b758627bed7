/*
 * Runs the ad layer from one persistent object: it starts the networks in order, paces full-screen
 * ads and picks the network for a request. The start-up routine deals with remote settings and
 * consent before it initialises a network. A show request is first refused if an ad is already on
 * screen, then stores its placement and reward and tries the primary network before the secondary,
 * unless it is meant for one network only. The reward waits in OnRewardComplete until InvokeReward
 * runs it. Banner wishes are kept in flags, apart from whether a banner has loaded.
 */
#include "game/monetization/ads/ads_manager.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "game/monetization/services/ad_blocker_detector.hpp"
#include "game/monetization/ads/ad_constants.hpp"
#include "game/monetization/services/monetization_logger.hpp"
#include "game/monetization/services/analytics_manager.hpp"
#include "game/monetization/services/mobile_toast.hpp"
#include "game/monetization/networks/banner_handover.hpp"
#include "game/monetization/services/thread_dispatcher.hpp"
#include "platform/content/content.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"
#include "platform/device/open_url.hpp"
#include "platform/device/reachability.hpp"
#include "platform/device/system_info.hpp"
#include "platform/services/ad_network_client.hpp"
#include "platform/services/attribution.hpp"
#include "platform/services/consent_client.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/rect_transform.hpp"
#include "game/monetization/ads/fetch_ads_remote_settings.hpp"
#include "game/monetization/networks/ad_network_base.hpp"
#include "game/monetization/networks/ad_network_primary.hpp"
#include "game/monetization/networks/ad_network_secondary.hpp"
#include "game/monetization/startup/consent_controller.hpp"
#include "game/monetization/startup/internet_panel_manager.hpp"

namespace jd {

namespace {

// One line per request the game makes: what was asked and whether a network was told to show it.
void TraceAd(const char* format, std::string_view placement, bool shown) {
    TraceEvent("ad").Field("format", format).Field("placement", placement).Field("shown", shown);
}

// The pacing deadlines below are absolute points on this clock, so they must be set and compared
// through it alone.
double Clock() { return Time::time; }

}  // namespace

void AdsManager::Awake() {
    // A second copy removes itself before it touches the shared state below; Start and OnDestroy
    // make the same test so that a duplicate leaves the live manager's setup alone.
    if (Instance && Instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    KeepBannerStripClear();
    Log::SetDebugOutput(AdConstants::UseLogs());
    Log::Debug("ads: debug logging on");  // written only when it is
}

// The banner's strip is kept whether or not a banner has loaded: the HUD does not jump when one comes,
// and no button is ever under it.
void AdsManager::KeepBannerStripClear() {
    const bool top = BannerPos == BannerPosition::Top || BannerPos == BannerPosition::TopLeft || BannerPos == BannerPosition::TopRight;
    const bool bottom = BannerPos == BannerPosition::Bottom || BannerPos == BannerPosition::BottomLeft ||
                        BannerPos == BannerPosition::BottomRight;
    // The safe area gets the function rather than a number, so the strip height can be asked for
    // when it is needed. With a centred banner both edges are null and no strip is reserved.
    SafeArea::top = top ? &AdNetworkClient::BannerStripPixels : nullptr;
    SafeArea::bottom = bottom ? &AdNetworkClient::BannerStripPixels : nullptr;
}

void AdsManager::OnDestroy() {
    if (Instance.get() != this) return;
    // The hooks are static and would otherwise outlive the manager that set them.
    SafeArea::top = SafeArea::bottom = nullptr;
}

void AdsManager::Start() {
    if (Instance.get() != this) return;
    // A run is watched, not touched, for long stretches: the screen must not dim under it.
    Screen::sleepTimeout = SleepTimeout::NeverSleep;
    TraceEvent("device").Field("sleep_timeout", "never");
    ThreadDispatcher::Initialize();
}

// The policy is a web address or a page the game ships: a path inside the content folder, opened from
// the disk, so it reads the same offline and needs no server of ours.
void AdsManager::VisitPrivacyPolicy() {
    // Coming back from the browser must not greet the player with an app-open ad.
    ExtendAppOpenTime();
    if (PrivacyPolicy.empty()) {
        MobileToast::Show("PrivacyPolicy is missing!", false);
        return;
    }
    // Anything with a scheme separator, or starting with "mailto:", goes out as an address; the
    // rest is taken as a path under the content root. rfind with position 0 is a prefix test, so
    // "mailto:" further along does not count.
    if (PrivacyPolicy.find("://") != std::string::npos || PrivacyPolicy.rfind("mailto:", 0) == 0) {
        OpenURL::Open(PrivacyPolicy);
        return;
    }
    const std::filesystem::path page = std::filesystem::path(Content::Root()) / PrivacyPolicy;
    // A path containing ".." is refused before OpenLocalPage is even called, and ends in the same
    // error as a page that cannot be opened.
    if (PrivacyPolicy.find("..") != std::string::npos || !OpenURL::OpenLocalPage(page.string())) {
        Log::Error("AdsManager: the privacy policy page '" + PrivacyPolicy + "' is not in the content; nothing is opened");
        MobileToast::Show("PrivacyPolicy is missing!", false);
    }
}

void AdsManager::Initialize_AdNetworks() {
    if (Initialized) {
        MonetizationLogger::LogError(Str("Ads v", Version, " already Initialized"));
        return;
    }
    // Set before the routine starts, not when it ends, so a second call during the long start-up
    // is turned away as well.
    Initialized = true;
    if (InternetPanelManager* panel = InternetPanel.get()) panel->Initialize();
    StartRoutine(StartupRoutine());
    MonetizationLogger::Log(Str("Initializing Ads v", Version));
}

// The waits are real seconds: a paused game (time scale 0) does not hold the start-up back.
Routine AdsManager::StartupRoutine() {
    // The order of the steps matters: consent is gathered and applied before either network
    // initialises, and analytics reporting comes after its backend is started. While the device is
    // offline the routine stays in the first loop, retrying each second with no limit.
    const RealSeconds second{1.f};
    while (Reachability::internetReachability() == NetworkReachability::NotReachable) co_await second;
    if (FetchAdsRemoteSettings* remote = RemoteConfig.get()) remote->Initialize();
    TraceEvent("ads_startup").Field("step", "remote settings");
    co_await second;
    TraceEvent("ads_startup").Field("step", "consent");
    co_await Gather_Consent();
    ApplyConsentSettings();
    co_await second;
    if (AdNetworkSecondary* secondary = Secondary.get()) secondary->Initialize();
    Ref<AdsManager> self = this;
    // The listener only queues work, and the manager is looked up when the dispatcher runs it. A
    // manager destroyed in between is therefore skipped instead of used.
    AdNetworkClient::Secondary().SetAppStateListener([self](bool foreground) {
        ThreadDispatcher::Enqueue([self, foreground] {
            if (AdsManager* a = self.get()) a->OnAppStateChanged(foreground);
        });
    });
    TraceEvent("ads_startup").Field("step", "secondary network");
    co_await second;
    // The call does more than answer: it also installs the banner callbacks, so it has to come
    // before Initialize, which may lead to the first banner load.
    if (PrimaryShouldInitialize())
        if (AdNetworkPrimary* primary = Primary.get()) primary->Initialize();
    TraceEvent("ads_startup").Field("step", "primary network");
    co_await second;
    AnalyticsBackendManager::Initialize();
    TraceEvent("ads_startup").Field("step", "analytics backend");
    co_await second;
    ReportAnalytics();
    SetIsFirstLaunch(true);
    TraceEvent("ads_startup").Field("step", "done");
}

// A launch after a finished attempt does not wait: consent keeps updating in the background.
Routine AdsManager::Gather_Consent() {
    ConsentController* consent = ConsentSettings.get();
    if (!consent) {
        MonetizationLogger::LogError("AdsManager: no consent controller; the stored consent is used");
        co_return;
    }
    consent->GatherConsent(TestAds, IsForFamily, [](const std::optional<std::string>& error) {
        ThreadDispatcher::Enqueue([error] {
            if (error)
                MonetizationLogger::LogError(*error);
            else
                MonetizationLogger::Log(Str("Consent is gathered with status : ", ConsentStatusName(ConsentClient::consentStatus())));
        });
    });
    // With ads already allowed, start-up goes on while the request above finishes by itself.
    // Otherwise StartupRoutine stays suspended in the wait below, and no network is initialised
    // until it ends.
    if (ConsentController::CanInitializeAds()) co_return;
    co_await consent->WaitForConsentForm();
}

void AdsManager::ApplyConsentSettings() {
    // The defaults differ: with nothing stored, eea is sent as "0" and both ad_personalization and
    // ad_user_data as "1". The two ad fields share one stored value and cannot differ.
    const bool e = PlayerPrefs::GetInt("UMP_isEurArea", 0) == 1;
    const bool p = PlayerPrefs::GetInt("UMP_isPersonalized", 1) == 1;
    AttributionClient::TrackThirdPartySharing(
        "google_dma", {{"eea", e ? "1" : "0"}, {"ad_personalization", p ? "1" : "0"}, {"ad_user_data", p ? "1" : "0"}});
    AnalyticsBackendManager::UpdateConsentStatus();
    AdNetworkClient::Primary().SetOption("has_user_consent", p ? "true" : "false");
    MonetizationLogger::Log("Applying Consent Settings.");
}

void AdsManager::ReportAnalytics() {
    const bool p = PlayerPrefs::GetInt("UMP_isPersonalized", 1) == 1;
    const bool e = PlayerPrefs::GetInt("UMP_isEurArea", 0) == 1;
    MonetizationLogger::Log(Str("isPersonalized = ", p ? "True" : "False", ", isEurArea = ", e ? "True" : "False"));
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, "Monetization", "PersonalizedAds", p ? "True" : "False",
                                        ConsentStatusName(ConsentClient::consentStatus()));
    // The personalisation event above goes out on each start-up; the version and memory events
    // below go out only when the stored version differs from AppVersion, so once after an install
    // or update.
    if (PlayerPrefs::GetString("AppVersion") == AppVersion) return;
    PlayerPrefs::SetString("AppVersion", AppVersion);
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, "Monetization", "Version", Version);
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, "MemorySize", Str(GetRamInChunks()), std::to_string(GetRamInGB()));
}

void AdsManager::OnAppStateChanged(bool foreground) {
    if (!foreground) return;
    // ShowAppOpen is queued once more here, on top of the queueing in the listener, so it runs
    // from the dispatcher whoever calls this method.
    ThreadDispatcher::Enqueue([] {
        if (AdsManager* a = Instance.get()) a->ShowAppOpen();
    });
}

// The result is empty in all cases, so callers must cope with having no id.
std::optional<std::string> AdsManager::GetAdvertisingID() { return std::nullopt; }

float AdsManager::Ram() {
    // Megabytes become gigabytes rounded up to one decimal: 5500 / 102.4 is 53.7, rounded up to
    // 54, giving 5.4. A negative RamSize means not computed yet, so the system is asked once.
    if (RamSize < 0) RamSize = float(std::ceil(SystemInfo::systemMemorySize() / 102.4) / 10.0);
    return RamSize;
}

float AdsManager::GetRamInChunks() {
    // The same rounding as Ram, capped at 8: 12000 MB gives 11.8 and is reported as 8.
    return std::clamp(float(std::ceil(SystemInfo::systemMemorySize() / 102.4) / 10.0), 0.f, 8.f);
}

int AdsManager::GetRamInGB() {
    const int m = SystemInfo::systemMemorySize();
    // Whole tiers, rounded up: 1024 MB is tier 1, 1025 MB is tier 2, and anything above 7168 MB
    // falls out of the loop as 8.
    for (int tier = 1; tier < 8; ++tier)
        if (m <= tier * 1024) return tier;
    return 8;
}

// The cached copy before the first fetch of a launch, the built-in record before any cache exists. A
// damaged cache is replaced by the built-in record.
const AdsRemoteSettings& AdsManager::RemoteSettings() {
    // After the first call the settings come from memory; the store is read again only in a new
    // process.
    if (m_Remote) return *m_Remote;
    AdsRemoteSettings record;
    std::string text;
    if (PlayerPrefs::HasKey("RemoteValues")) {
        text = PlayerPrefs::GetString("RemoteValues");
        std::string problem, missing;
        if (!AdsRemoteSettings::FromJson(text, record, problem, missing)) {
            Log::Error("AdsManager: stored RemoteValues unreadable (" + problem + "); the built-in settings are used and stored");
            // A failed parse may have filled some fields already, so the record is reset as a
            // whole instead of mixing stored and built-in values.
            record = AdsRemoteSettings{};
            text.clear();
        }
    }
    // Empty text means that there was no stored copy or that it was just rejected; both cases
    // write the built-in record back.
    if (text.empty()) {
        text = record.ToJson();
        PlayerPrefs::SetString("RemoteValues", text);
    }
    m_Remote = record;
    Log::Debug("Local RemoteValues : " + text);
    return *m_Remote;
}

void AdsManager::SetRemoteSettings(const AdsRemoteSettings& settings) {
    // Replacing the copy in memory makes the new values count at once, for instance in the next
    // pacing check, without reading the store again.
    m_Remote = settings;
    std::string text = settings.ToJson();
    PlayerPrefs::SetString("RemoteValues", text);
    Log::Debug("Cloud RemoteValues : " + text);
}

// Despite the name, this turns true when a start-up has run to its end: a missing key reads as
// false, and StartupRoutine stores true as its last step. During the first launch it is therefore
// false until that point.
bool AdsManager::isFirstLaunch() { return PlayerPrefs::GetInt("isFirstLaunch", 0) != 0; }
void AdsManager::SetIsFirstLaunch(bool value) { PlayerPrefs::SetInt("isFirstLaunch", value ? 1 : 0); }

bool AdsManager::PopupOnScreen() {
    if (AdNetworkClient::FullScreenShowing() || ConsentClient::FormObject() || AdBlockerDetector::PopupShown()) return true;
    AdsManager* ads = Instance.get();
    // Without a live manager the internet panel counts as not shown; the three checks above do not
    // need one.
    InternetPanelManager* internet = ads ? ads->InternetPanel.get() : nullptr;
    return internet && internet->Panel;
}

bool AdsManager::PrimaryShouldInitialize() {
    // Both handlers pass this manager to BannerHandover, which deals with the change between the
    // two networks' banners. The method answers true in all cases.
    OnPrimaryBannerLoaded = [this] { BannerHandover::OnPrimaryBannerLoaded(*this); };
    OnPrimaryBannerFailed = [this] { BannerHandover::OnPrimaryBannerFailed(*this); };
    return true;
}

// ---- pacing ----

bool AdsManager::HasInterstitial() {
    // Passing false only asks and does not make a network load an ad, so this can be polled
    // freely. Unlike HasRewarded, the answer also includes both pacing checks.
    bool ready = (Primary && Primary->HasInterstitial(false)) || (Secondary && Secondary->HasInterstitial(false));
    return ready && ReadyForNextInterstitial() && ReadyForFirstInterstitial();
}

bool AdsManager::HasRewarded() {
    if (Primary && Primary->HasRewarded(false)) return true;
    return Secondary && Secondary->HasRewarded(false);
}

bool AdsManager::HasAnyRewarded() {
    // Either kind of ad will do, and interstitial pacing is ignored. The casts give the two
    // pointers the common type that the list needs.
    for (AdNetworkBase* n : {static_cast<AdNetworkBase*>(Primary.get()), static_cast<AdNetworkBase*>(Secondary.get())})
        if (n && (n->HasRewarded(false) || n->HasInterstitial(false))) return true;
    return false;
}

bool AdsManager::ReadyForNextInterstitial() const { return Clock() > InterstitialTimer; }
// This delay is measured from the clock's zero, not from the end of start-up: with a value of 60,
// HasInterstitial stays false until the clock is past 60.
bool AdsManager::ReadyForFirstInterstitial() const { return Clock() > RemoteSettings().FirstInterstitialDelay; }

void AdsManager::ExtendInterstitialTime() {
    // Stores the moment, not the length: at clock 100 with a delay of 30 the deadline is 130, and
    // the next interstitial is allowed only after it.
    InterstitialTimer = float(Clock() + RemoteSettings().NextInterstitialDelay);
}
// Zero lifts only the gap between interstitials; ReadyForFirstInterstitial does not use this timer
// and still applies.
void AdsManager::ResetInterstitialTime() { InterstitialTimer = 0.f; }
void AdsManager::ExtendAppOpenTime() { AppOpenTimer = float(Clock() + NextAppOpenDelay); }

void AdsManager::ExtendAdsTime() {
    // An interstitial or rewarded ad that shows moves both deadlines, so neither an app-open ad
    // nor a paced interstitial follows right behind it.
    ExtendAppOpenTime();
    ExtendInterstitialTime();
}

// ---- full-screen ads ----
//
// A request made while a full-screen ad is on screen is refused before it touches anything: the ad on
// screen keeps its placement and its pending reward. Every request is traced with whether a network
// really showed its ad, and the pacing clocks move only for an ad that shows.

namespace {
bool RefusedUnderAnAd(const char* format, std::string_view placement) {
    if (!AdNetworkClient::FullScreenShowing()) return false;
    // The refusal is traced here, so a caller that gets true has only to return.
    TraceAd(format, placement, false);
    return true;
}
}  // namespace

// Asking with doRequest set makes a network that has no ad load one for the next opportunity.
bool AdsManager::ReadyInterstitial(const std::string& placement) {
    bool shown = false;
    // The secondary network is asked only when the primary has no ad. If the primary reports one
    // but fails to show it, the request ends there as not shown.
    if (Primary && Primary->HasInterstitial(true))
        shown = Primary->ShowInterstitial(placement);
    else if (Secondary && Secondary->HasInterstitial(true))
        shown = Secondary->ShowInterstitial(placement);
    if (shown) ExtendAdsTime();
    return shown;
}

void AdsManager::ShowInterstitial() {
    const std::string placement = AnalyticsManager::PlacementName;
    if (RefusedUnderAnAd("interstitial", placement)) return;
    // While pacing blocks the request, the second call is not made, so no network is asked to load
    // either. The delay before the first interstitial is not tested here, only in HasInterstitial.
    TraceAd("interstitial", placement, ReadyForNextInterstitial() && ReadyInterstitial(placement));
}

void AdsManager::ShowInterstitial(const std::string& placementName) {
    if (RefusedUnderAnAd("interstitial", placementName)) return;
    AnalyticsManager::PlacementName = placementName;
    // Drops a reward left from an earlier request, so that this plain ad cannot pay it out. The
    // placement is set first because the overload called below reads it from AnalyticsManager.
    OnRewardComplete = nullptr;
    ShowInterstitial();
}

// The caller has already checked the pacing; the animation in between must not make it fail.
void AdsManager::ShowInterstitial(std::function<void()> onReward, const std::string& placementName) {
    if (RefusedUnderAnAd("interstitial", placementName)) return;
    AnalyticsManager::PlacementName = placementName;
    OnRewardComplete = std::move(onReward);
    // Zero lets the pacing test in the next call pass. An ad that shows sets a new deadline
    // through ExtendAdsTime; if none shows, the timer stays at zero.
    InterstitialTimer = 0.f;
    ShowInterstitial();
}

bool AdsManager::StaticInterstitial(bool paced, const std::string& placement) {
    if (paced && !ReadyForNextInterstitial()) return false;
    // Only the secondary network is used. The conditions run in order, so the show is attempted
    // only after the network has reported an ad, and the clocks move only when it succeeds.
    if (!Secondary || !Secondary->HasInterstitial(true) || !Secondary->ShowInterstitial(placement)) return false;
    ExtendAdsTime();
    return true;
}

void AdsManager::ShowInterstitial_Static(const std::string& placementName) {
    if (RefusedUnderAnAd("interstitial", placementName)) return;
    OnRewardComplete = nullptr;
    AnalyticsManager::PlacementName = placementName;
    TraceAd("interstitial", placementName, StaticInterstitial(true, placementName));
}

void AdsManager::ShowInterstitial_Static(std::function<void()> onReward, const std::string& placementName) {
    if (RefusedUnderAnAd("interstitial", placementName)) return;
    AnalyticsManager::PlacementName = placementName;
    OnRewardComplete = std::move(onReward);
    // Passing false skips the pacing for a request that carries a reward; the overload without one
    // passes true and has to wait for the deadline.
    TraceAd("interstitial", placementName, StaticInterstitial(false, placementName));
}

void AdsManager::ShowRewarded(std::function<void()> UserReward, const std::string& placementName) {
    // Being offline is tested before anything is stored, so an earlier placement and pending
    // reward stay as they were. This is also the one refusal here that tells the player why.
    if (Reachability::internetReachability() == NetworkReachability::NotReachable) {
        MobileToast::Show("Sorry, No Internet Connection!", true);
        TraceAd("rewarded", placementName, false);
        return;
    }
    if (RefusedUnderAnAd("rewarded", placementName)) return;
    // The reward has to be in place before a network is told to show, because InvokeReward runs
    // whatever is stored at that moment.
    OnRewardComplete = std::move(UserReward);
    AnalyticsManager::PlacementName = placementName;
    bool shown = false;
    if (Primary && Primary->HasRewarded(true))
        shown = Primary->ShowRewardedAd(placementName);
    else if (Secondary && Secondary->HasRewarded(true))
        shown = Secondary->ShowRewardedAd(placementName);
    if (shown) ExtendAdsTime();
    TraceAd("rewarded", placementName, shown);
}

// The action may itself ask for another rewarded ad, which replaces OnRewardComplete while it runs:
// run a copy, then clear whatever is pending. A throw skips the clearing; the dispatcher reports it.
void AdsManager::InvokeReward() {
    if (std::function<void()> action = OnRewardComplete) action();
    OnRewardComplete = nullptr;
}

void AdsManager::ShowAppOpen() {
    bool shown = false;
    if (!IsForFamily && Clock() > AppOpenTimer) {
        // The deadline moves on the attempt, before the result is known, so an app-open ad that
        // fails to show also uses up its interval.
        AppOpenTimer = float(Clock() + NextAppOpenDelay);
        if (AdNetworkPrimary* primary = Primary.get()) shown = primary->ShowAppOpen();
    }
    TraceAd("appopen", "", shown);
}

void AdsManager::SetAppOpenAutoShow(bool value) {
    // When app-open ads are to be skipped on the first launch, the call is ignored for true and
    // false alike, and ShowAppOpenOnLoad keeps its value.
    if (!CanShowAppOpenAtStart()) return;
    if (AdNetworkPrimary* primary = Primary.get()) primary->ShowAppOpenOnLoad = value;
}

// False only while no start-up has ever finished and SkipFirstAppopen is set; see isFirstLaunch
// for what its flag means.
bool AdsManager::CanShowAppOpenAtStart() const { return isFirstLaunch() || !SkipFirstAppopen; }

// ---- banners and MREC ----

void AdsManager::ShowBanner() {
    // Records the wish even if nothing can be shown yet; HideAllBanners later copies this flag,
    // not what is on screen.
    BannerStatus = true;
    AdNetworkPrimary* primary = Primary.get();
    if (primary && primary->bannerCreated && primary->bannerLoaded) {
        primary->ShowBanner();
        TraceAd("banner", "", true);
        return;
    }
    // The secondary banner covers the time until the primary one loads; the handover swaps them then.
    if (primary && !primary->bannerCreated && primary->isInitialized) primary->InitializeBannerAds();
    AdNetworkSecondary* secondary = Secondary.get();
    if (secondary) secondary->ShowBanner();
    // Traced as shown when the secondary network is initialised; a primary banner that is only
    // being created does not count.
    TraceAd("banner", "", secondary && secondary->isInitialized);
}

void AdsManager::HideBanner() {
    BannerStatus = false;
    if (Primary) Primary->HideBanner();
    if (Secondary) Secondary->HideBanner();
}

void AdsManager::DestroyBanner() {
    BannerStatus = false;
    if (Primary) Primary->DestroyBanner();
    if (Secondary) Secondary->DestroyBanner();
}

// The game's wish stays as it was; the next ShowBanner builds the banners at the new place.
void AdsManager::RepositionBanner(BannerPosition pos, BannerWidth width) {
    if (pos == BannerPos && width == BannerSize) return;
    BannerPos = pos;
    BannerSize = width;
    KeepBannerStripClear();
    // The networks are called directly because this class's own DestroyBanner would also clear
    // BannerStatus and lose the wish.
    if (Primary) Primary->DestroyBanner();
    if (Secondary) Secondary->DestroyBanner();
}

void AdsManager::ShowMREC() {
    MrecStatus = true;
    AdNetworkSecondary* secondary = Secondary.get();
    if (secondary) secondary->ShowMREC();
    TraceAd("mrec", "", secondary && secondary->isInitialized);
}

void AdsManager::HideMREC() {
    MrecStatus = false;
    if (Secondary) Secondary->HideMREC();
}

void AdsManager::DestroyMREC() {
    MrecStatus = false;
    if (Secondary) Secondary->DestroyMREC();
}

void AdsManager::RepositionMREC(BannerPosition newPos) {
    if (newPos == MrecPos) return;
    MrecPos = newPos;
    // Unlike RepositionBanner, this clears MrecStatus as well, so the MREC counts as unwanted
    // until ShowMREC is called again.
    DestroyMREC();
}

void AdsManager::HideAllBanners() {
    // Both flags have to be copied before the hide calls, which clear them. Pair each call with
    // ResumeAllBanners: a second hide in a row would copy flags that are already false, and
    // nothing would come back.
    BannerWasActive = BannerStatus;
    MrecWasActive = MrecStatus;
    HideBanner();
    HideMREC();
}

void AdsManager::ResumeAllBanners() {
    // The saved flags are not reset here, so they keep their values until the next HideAllBanners.
    if (BannerWasActive) ShowBanner();
    if (MrecWasActive) ShowMREC();
}

int AdsManager::PrimaryBannerPos() const {
    // These are the primary network's own position numbers, so they are written out one by one and
    // do not depend on the order of the enum. The fallback at the end equals Bottom.
    switch (BannerPos) {
        case BannerPosition::Top: return 1;
        case BannerPosition::Bottom: return 7;
        case BannerPosition::TopLeft: return 0;
        case BannerPosition::TopRight: return 2;
        case BannerPosition::BottomLeft: return 6;
        case BannerPosition::BottomRight: return 8;
        case BannerPosition::Center: return 3;
    }
    return 7;  // any other stored value
}

}  // namespace jd
