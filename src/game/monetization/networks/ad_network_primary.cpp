/*
 * Runs the primary network through one start and then a loop per ad format. Initialize copies the
 * unit ids and options, and the client's started answer sets isInitialized, which every load and
 * the creation of the banner view check first. Full-screen ads go round from load to show to
 * hidden to the next load, while the banner is one view that is created once and then shown or
 * hidden. Client callbacks pass through OnMain before they touch a member, so the flags are plain
 * bools without a lock.
 */
#include "game/monetization/networks/ad_network_primary.hpp"

#include "game/monetization/ads/ad_constants.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/services/analytics_manager.hpp"
#include "game/monetization/services/monetization_logger.hpp"
#include "game/monetization/services/thread_dispatcher.hpp"
#include "platform/services/ad_network_client.hpp"

namespace jd {

namespace {
// Seconds between a failed interstitial or rewarded load and its retry; app-open loads do not use
// it.
constexpr float kRetrySeconds = 2.f;

AdNetworkClient& PrimaryClient() { return AdNetworkClient::Primary(); }

// Runs `fn` on the adapter on the main thread, if the adapter still exists by then.
void OnMain(Ref<AdNetworkPrimary> self, auto fn) { OnMainThread(self, std::move(fn)); }
}  // namespace

// Ids and options are set before the client starts, because its started answer goes straight on to
// loading with those ids. Without an AdsManager the ids keep the values they have and the client
// is started all the same.
void AdNetworkPrimary::Initialize() {
    MonetizationLogger::Log("Initializing primary ad network");
    AdsManager* ads = AdsManager::Instance.get();
    if (ads) {
        BannerID = ads->PrimaryBanner;
        InterstitialID = ads->PrimaryInterstitial;
        RewardedID = ads->PrimaryRewarded;
        AppopenID = ads->PrimaryAppOpen;
        // The device is registered only for test ads, and only when an advertising id was
        // obtained; a missing or empty one leaves the option unset.
        if (ads->TestAds) {
            std::optional<std::string> id = AdsManager::GetAdvertisingID();
            if (id && !id->empty()) PrimaryClient().SetOption("test_device", *id);
        }
        PrimaryClient().SetOption("verbose_logging", AdConstants::UseLogs() ? "true" : "false");
        PrimaryClient().SetOption("age_restricted_user", ads->IsForFamily ? "true" : "false");
        PrimaryClient().SetOption("sdk_key", ads->PrimarySDKKey, true);
    }
    PrimaryClient().SetOption("ad_units", "interstitial,rewarded,banner,appopen");
    Ref<AdNetworkPrimary> self = this;
    PrimaryClient().Initialize([self] { OnMain(self, [](AdNetworkPrimary& a) { a.OnInitialized(); }); });
}

// The flag goes up first: the four requests below each return at once while isInitialized is
// false.
void AdNetworkPrimary::OnInitialized() {
    isInitialized = true;
    RequestRewarded();
    // App-open ads: never loaded at start on the very first launch when that is to be skipped.
    AdsManager* ads = AdsManager::Instance.get();
    // Skipping the load here only postpones it, since ShowAppOpen requests an ad when it finds
    // none ready.
    if (ads && ads->CanShowAppOpenAtStart()) RequestAppOpenAd();
    InitializeBannerAds();
    RequestInterstitial();
}

// ---- full-screen formats ----

void AdNetworkPrimary::RequestInterstitial() {
    // A load starts only when the network has started, none of this format is under way and no ad
    // is waiting. Callers may therefore ask as often as they like and get one load at a time.
    if (!isInitialized || interstitialLoading_ || PrimaryClient().IsReady(AdKind::Interstitial, InterstitialID)) return;
    interstitialLoading_ = true;
    Ref<AdNetworkPrimary> self = this;
    PrimaryClient().Load(AdKind::Interstitial, InterstitialID, [self](bool filled, const std::string&) {
        OnMain(self, [filled](AdNetworkPrimary& a) {
            // Cleared for a filled and a failed load alike; left set after a failure, it would
            // make the guard above turn away the retry and every later request.
            a.interstitialLoading_ = false;
            if (!filled) a.OnLoadFailed(true);
        });
    });
}

// Same guards as for interstitials, but with a loading flag of its own, so the two formats can
// load side by side.
void AdNetworkPrimary::RequestRewarded() {
    if (!isInitialized || rewardedLoading_ || PrimaryClient().IsReady(AdKind::Rewarded, RewardedID)) return;
    rewardedLoading_ = true;
    Ref<AdNetworkPrimary> self = this;
    PrimaryClient().Load(AdKind::Rewarded, RewardedID, [self](bool filled, const std::string&) {
        OnMain(self, [filled](AdNetworkPrimary& a) {
            a.rewardedLoading_ = false;
            if (!filled) a.OnLoadFailed(false);
        });
    });
}

// One retry after a failure, and only when an ad of that format had been ready before.
void AdNetworkPrimary::OnLoadFailed(bool interstitial) {
    // The flag is used up before the retry is scheduled. Example: HasInterstitial saw a ready ad
    // (flag true), the next load fails, the flag drops and a retry follows after 2 seconds; if
    // that fails too, this returns at once and nothing loads until someone asks again.
    bool& flag = interstitial ? reqInterstitialOnFail : reqRewardedOnFail;
    if (!flag) return;
    flag = false;
    if (interstitial)
        Invoke(&AdNetworkPrimary::RequestInterstitial, kRetrySeconds);
    else
        Invoke(&AdNetworkPrimary::RequestRewarded, kRetrySeconds);
}

// Asking has side effects: a ready ad arms the one retry in OnLoadFailed, and a missing one may
// start a load. The answer is the state before that load, so a call that starts one still returns
// false.
bool AdNetworkPrimary::HasInterstitial(bool doRequest) {
    bool ready = isInitialized && PrimaryClient().IsReady(AdKind::Interstitial, InterstitialID);
    if (ready)
        reqInterstitialOnFail = true;
    else if (doRequest)
        RequestInterstitial();
    return ready;
}

// Works like HasInterstitial, arming the rewarded retry instead.
bool AdNetworkPrimary::HasRewarded(bool doRequest) {
    bool ready = isInitialized && PrimaryClient().IsReady(AdKind::Rewarded, RewardedID);
    if (ready)
        reqRewardedOnFail = true;
    else if (doRequest)
        RequestRewarded();
    return ready;
}

// On hiding: the placement event of the ad that played, then the next ad of the same format at once.
void AdNetworkPrimary::OnFullScreenHidden(int format, const std::string& placement) {
    // Anything but the interstitial code is handled as rewarded, so app-open ads must not be sent
    // here; they have their own hidden callback in ShowAppOpen.
    if (format == int(AdFormat::Interstitial)) {
        AnalyticsManager::ReportPlacementEvent("primary", AdFormat::Interstitial, placement);
        RequestInterstitial();
    } else {
        AnalyticsManager::ReportPlacementEvent("primary", AdFormat::Rewarded, placement);
        RequestRewarded();
    }
}

// Readiness is not checked here: the client's Show decides, and its answer is returned as it is.
// Placement and unit are copied into the callbacks, which run after this method has returned.
bool AdNetworkPrimary::ShowInterstitial(const std::string& placement) {
    Ref<AdNetworkPrimary> self = this;
    std::string unit = InterstitialID;
    AdNetworkClient::ShowCallbacks cb;
    cb.hidden = [self, placement] {
        OnMain(self, [placement](AdNetworkPrimary& a) { a.OnFullScreenHidden(int(AdFormat::Interstitial), placement); });
    };
    // The revenue record is copied into the queued task, which may run after the client's call has
    // ended.
    cb.paid = [self, unit](const AdRevenue& r) {
        OnMain(self, [r, unit](AdNetworkPrimary&) { AnalyticsManager::ReportRevenue_Primary(r, unit, AdFormat::Interstitial); });
    };
    return PrimaryClient().Show(AdKind::Interstitial, unit, std::move(cb));
}

bool AdNetworkPrimary::ShowRewardedAd(const std::string& placement) {
    Ref<AdNetworkPrimary> self = this;
    std::string unit = RewardedID;
    AdNetworkClient::ShowCallbacks cb;
    // The reward does not go through the adapter: it is delivered as long as an AdsManager exists
    // when the task runs.
    cb.rewarded = [] {
        ThreadDispatcher::Enqueue([] {
            if (AdsManager* ads = AdsManager::Instance.get()) ads->InvokeReward();
        });
    };
    // Does not look at whether the reward was earned; the next rewarded ad is loaded either way.
    cb.hidden = [self, placement] {
        OnMain(self, [placement](AdNetworkPrimary& a) { a.OnFullScreenHidden(int(AdFormat::Rewarded), placement); });
    };
    cb.paid = [self, unit](const AdRevenue& r) {
        OnMain(self, [r, unit](AdNetworkPrimary&) { AnalyticsManager::ReportRevenue_Primary(r, unit, AdFormat::Rewarded); });
    };
    return PrimaryClient().Show(AdKind::Rewarded, unit, std::move(cb));
}

// ---- app-open ----

void AdNetworkPrimary::RequestAppOpenAd() {
    // Guarded like the other loads, but a failure schedules no retry; the next call to this method
    // tries again.
    if (!isInitialized || appOpenLoading_ || PrimaryClient().IsReady(AdKind::AppOpen, AppopenID)) return;
    appOpenLoading_ = true;
    Ref<AdNetworkPrimary> self = this;
    PrimaryClient().Load(AdKind::AppOpen, AppopenID, [self](bool filled, const std::string&) {
        OnMain(self, [filled](AdNetworkPrimary& a) {
            a.appOpenLoading_ = false;
            // An unfilled load returns before the first-load flag is touched, so the right to show
            // itself passes to the first load that fills. That load uses it up even when
            // ShowAppOpenOnLoad is off, and setting the option later has no effect here.
            if (!filled || !a.appOpenFirstLoad_) return;
            // Only the first load of a run may show itself.
            a.appOpenFirstLoad_ = false;
            if (a.ShowAppOpenOnLoad) {
                a.ShowAppOpenOnLoad = false;
                a.ShowAppOpen();
            }
        });
    });
}

bool AdNetworkPrimary::ShowAppOpen() {
    // The showing flag is raised below once the client accepts and lowered when the ad is hidden.
    if (!isInitialized || m_IsShowingAppOpenAd) return false;
    if (!PrimaryClient().IsReady(AdKind::AppOpen, AppopenID)) {
        RequestAppOpenAd();
        return false;
    }
    AdsManager* ads = AdsManager::Instance.get();
    if (ads) {
        // Saved ahead of the two hide calls, so the values are those from before the app-open ad.
        ads->BannerWasActive = ads->BannerStatus;
        ads->MrecWasActive = ads->MrecStatus;
        ads->HideBanner();
        ads->HideMREC();
    }
    Ref<AdNetworkPrimary> self = this;
    std::string unit = AppopenID;
    AdNetworkClient::ShowCallbacks cb;
    cb.displayed = [self] { OnMain(self, [](AdNetworkPrimary& a) { a.m_IsShowingAppOpenAd = true; }); };
    cb.hidden = [self] {
        OnMain(self, [](AdNetworkPrimary& a) {
            a.m_IsShowingAppOpenAd = false;
            a.RequestAppOpenAd();
            if (AdsManager* m = AdsManager::Instance.get()) m->ResumeAllBanners();
        });
    };
    cb.paid = [self, unit](const AdRevenue& r) {
        OnMain(self, [r, unit](AdNetworkPrimary&) { AnalyticsManager::ReportRevenue_Primary(r, unit, AdFormat::AppOpen); });
    };
    // The flag is raised right after an accepted Show as well as in the displayed callback,
    // because that callback reaches the main thread only through the queue.
    bool shown = PrimaryClient().Show(AdKind::AppOpen, unit, std::move(cb));
    if (shown) m_IsShowingAppOpenAd = true;  // until hidden; a second call in between shows nothing
    return shown;
}

// ---- banner ----

void AdNetworkPrimary::InitializeBannerAds() {
    // Does nothing while a view exists, so it can be called again freely; DestroyBanner opens the
    // way for a new one.
    if (bannerCreated || !isInitialized) return;
    AdsManager* ads = AdsManager::Instance.get();
    int pos = ads ? ads->PrimaryBannerPos() : 7;
    // The client's view takes the secondary network's position codes; map the primary code back.
    static constexpr int kToView[] = {2, 0, 3, 6, 6, 6, 4, 1, 5};
    // Without an AdsManager the banner takes the full width.
    bool half = ads && ads->BannerSize == BannerWidth::Half;
    Ref<AdNetworkPrimary> self = this;
    std::string unit = BannerID;
    AdNetworkClient::ViewCallbacks cb;
    cb.loaded = [self] {
        OnMain(self, [](AdNetworkPrimary& a) {
            a.bannerLoaded = true;
            if (AdsManager* m = AdsManager::Instance.get(); m && m->OnPrimaryBannerLoaded) m->OnPrimaryBannerLoaded();
        });
    };
    // The view is kept after a failure: bannerCreated stays true, and a later loaded event from
    // the same view sets bannerLoaded again.
    cb.failed = [self](const std::string&) {
        OnMain(self, [](AdNetworkPrimary& a) {
            a.bannerLoaded = false;
            if (AdsManager* m = AdsManager::Instance.get(); m && m->OnPrimaryBannerFailed) m->OnPrimaryBannerFailed();
        });
    };
    cb.paid = [self, unit](const AdRevenue& r) {
        OnMain(self, [r, unit](AdNetworkPrimary&) { AnalyticsManager::ReportRevenue_Primary(r, unit, AdFormat::Banner); });
    };
    // The table has entries for 0 to 8, and a code outside that range is read as 7. Example: code
    // 7 gives 1, code 0 gives 2, and code 12 falls back to 7 and so also gives 1, the position the
    // secondary adapter uses by default.
    bannerView_ = PrimaryClient().CreateView(AdKind::Banner, unit, kToView[pos >= 0 && pos <= 8 ? pos : 7],
                                      half ? kHalfBannerDp : kFullBannerDp, false, std::move(cb),
                                      {{"adaptive_banner", "true"}, {"auto_refresh", "true"}});
    bannerCreated = true;
}

// The first call after the start creates the view if there is none and answers false; later calls
// report whether it has loaded.
bool AdNetworkPrimary::HasBanner() {
    if (bannerCreated) return bannerLoaded;
    if (isInitialized) InitializeBannerAds();
    return false;
}

// Without a view the call is lost, not remembered. The game's wish is kept in
// AdsManager::BannerStatus, which BannerHandover reads when the banner loads.
void AdNetworkPrimary::ShowBanner() {
    if (bannerCreated) PrimaryClient().ShowView(bannerView_);
}

void AdNetworkPrimary::HideBanner() {
    if (isInitialized && bannerCreated) PrimaryClient().HideView(bannerView_);
}

// With bannerCreated back to false, the next HasBanner or InitializeBannerAds builds a new view.
void AdNetworkPrimary::DestroyBanner() {
    if (!isInitialized) return;
    bannerLoaded = false;
    if (!bannerCreated) return;
    bannerCreated = false;
    PrimaryClient().DestroyView(bannerView_);
    bannerView_ = 0;
}

}  // namespace jd
