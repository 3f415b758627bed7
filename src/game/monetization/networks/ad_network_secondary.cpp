/*
 * Serves the secondary network with two loaded flags for full-screen ads and two view handles for
 * the banner and the MREC. Initialize starts the client only when the remote settings allow it,
 * and OnInitialized then picks the unit ids and sends the first requests. A filled load raises its
 * flag, an accepted show lowers it, and hiding the ad loads the next one. The wish for a banner is
 * kept here in BannerStatus, the one for the MREC in AdsManager; both are read again when a view
 * loads, since they can change in between.
 */
#include "game/monetization/networks/ad_network_secondary.hpp"

#include <map>

#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/services/analytics_manager.hpp"
#include "game/monetization/services/monetization_logger.hpp"
#include "game/monetization/services/thread_dispatcher.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/services/ad_network_client.hpp"

namespace jd {

namespace {

AdNetworkClient& SecondaryClient() { return AdNetworkClient::Secondary(); }

void OnMain(Ref<AdNetworkSecondary> self, auto fn) { OnMainThread(self, std::move(fn)); }

// Every request carries the consent extra: "npa" 0 for personalised ads, 1 otherwise.
std::map<std::string, std::string> ConsentExtras() {
    // With nothing stored the setting reads as 1, which gives "0"; a stored 0 gives "1". It is
    // read for each request, so a changed choice applies from the next load on.
    return {{"npa", PlayerPrefs::GetInt("UMP_isPersonalized", 1) == 1 ? "0" : "1"}};
}
}  // namespace

std::string GetSecondaryTestID(int format) {
    switch (format) {
        case 0: return "test-banner";
        case 1: return "test-mrec";
        case 2: return "test-interstitial";
        case 3: return "test-rewarded";
    }
    return "";
}

void AdNetworkSecondary::Initialize() {
    // With the network switched off the client is not started and isInitialized stays false: the
    // Has methods answer false, and ShowBanner only notes the wish. The setting is read just here,
    // so switching it on later takes another call to Initialize.
    if (!AdsManager::RemoteSettings().ShowAdmob) return;
    MonetizationLogger::Log("Initializing secondary ad network");
    AdsManager* ads = AdsManager::Instance.get();
    // The options go in before the client is started below. Without an AdsManager the age tag is
    // "false".
    SecondaryClient().SetOption("ios_app_pause_on_background", "true");
    SecondaryClient().SetOption("tag_for_under_age_of_consent", ads && ads->IsForFamily ? "true" : "false");
    // The adapter forwards every event through the main-thread queue itself.
    SecondaryClient().SetOption("raise_ad_events_on_main_thread", "false");
    Ref<AdNetworkSecondary> self = this;
    SecondaryClient().Initialize([self] { OnMain(self, [](AdNetworkSecondary& a) { a.OnInitialized(); }); });
}

void AdNetworkSecondary::OnInitialized() {
    isInitialized = true;
    AdsManager* ads = AdsManager::Instance.get();
    // Test ids take the place of the configured ones. Without an AdsManager neither branch runs,
    // the ids stay empty, and the requests below return without loading.
    if (ads && ads->TestAds) {
        bannerAdUnit = GetSecondaryTestID(0);
        mrecAdUnit = GetSecondaryTestID(1);
        interAdUnitId = GetSecondaryTestID(2);
        rewardAdUnitId = GetSecondaryTestID(3);
    } else if (ads) {
        bannerAdUnit = ads->BannerID;
        mrecAdUnit = ads->MrecID;
        interAdUnitId = ads->InterstitialID;
        rewardAdUnitId = ads->RewardedID;
    }
    RequestRewarded();
    RequestInterstitial();
    // Makes up for a ShowBanner that came before the start: it could only set BannerStatus. The
    // ids must be assigned by now, or RequestBanner would turn the call away.
    if (BannerStatus) RequestBanner();
}

// ---- full-screen formats ----

void AdNetworkSecondary::RequestInterstitial() {
    if (interAdUnitId.empty()) return;
    // Until the answer arrives HasInterstitial says false and ShowInterstitial refuses. A failed
    // load leaves it that way and schedules no retry; the next HasInterstitial with doRequest set
    // asks again.
    interstitialAd = false;  // the previous ad object goes
    Ref<AdNetworkSecondary> self = this;
    SecondaryClient().Load(AdKind::Interstitial, interAdUnitId, [self](bool filled, const std::string&) {
        OnMain(self, [filled](AdNetworkSecondary& a) { a.interstitialAd = filled; });
    }, ConsentExtras());
}

void AdNetworkSecondary::RequestRewarded() {
    if (rewardAdUnitId.empty()) return;
    // As for interstitials: nothing can be shown until this load fills.
    rewardedAd = false;
    Ref<AdNetworkSecondary> self = this;
    SecondaryClient().Load(AdKind::Rewarded, rewardAdUnitId, [self](bool filled, const std::string&) {
        OnMain(self, [filled](AdNetworkSecondary& a) { a.rewardedAd = filled; });
    }, ConsentExtras());
}

bool AdNetworkSecondary::HasInterstitial(bool doRequest) {
    // Both tests are needed: the flag says that the last load filled and its ad has not been
    // shown, the client whether it can still be shown. If the flag is up but the client says no, a
    // call with doRequest set loads a new ad.
    bool ready = isInitialized && interstitialAd && SecondaryClient().IsReady(AdKind::Interstitial, interAdUnitId);
    if (!ready && doRequest) RequestInterstitial();
    return ready;
}

bool AdNetworkSecondary::HasRewarded(bool doRequest) {
    bool ready = isInitialized && rewardedAd && SecondaryClient().IsReady(AdKind::Rewarded, rewardAdUnitId);
    if (!ready && doRequest) RequestRewarded();
    return ready;
}

namespace {
// Impression: the placement event of the ad that played; paid: revenue; closed: the next ad of the
// same format.
AdNetworkClient::ShowCallbacks FullScreenCallbacks(Ref<AdNetworkSecondary> self, AdFormat format, std::string unit,
                                                   std::string placement) {
    // The closures own copies of the format, unit and placement, because they run after the show
    // call has returned. ShowRewardedAd adds the reward callback to this set.
    AdNetworkClient::ShowCallbacks cb;
    // Here the placement event goes out when the ad appears, whereas the primary adapter sends it
    // on hiding.
    cb.displayed = [self, format, placement] {
        OnMain(self, [format, placement](AdNetworkSecondary&) {
            AnalyticsManager::ReportPlacementEvent("secondary", format, placement);
        });
    };
    cb.paid = [self, format, unit](const AdRevenue& r) {
        OnMain(self, [r, format, unit](AdNetworkSecondary&) { AnalyticsManager::ReportRevenue_Secondary(r, format, unit); });
    };
    cb.hidden = [self, format] {
        OnMain(self, [format](AdNetworkSecondary& a) {
            // Anything but an interstitial loads a rewarded ad, so these callbacks fit those two
            // formats only.
            if (format == AdFormat::Interstitial)
                a.RequestInterstitial();
            else
                a.RequestRewarded();
        });
    };
    return cb;
}
}  // namespace

// A refused show keeps the loaded ad for the next opportunity.
bool AdNetworkSecondary::ShowInterstitial(const std::string& placement) {
    if (!interstitialAd) return false;
    if (!SecondaryClient().Show(AdKind::Interstitial, interAdUnitId,
                                FullScreenCallbacks(this, AdFormat::Interstitial, interAdUnitId, placement)))
        return false;
    // Lowered only after the client has accepted; HasInterstitial then stays false until a new
    // load fills.
    interstitialAd = false;
    return true;
}

bool AdNetworkSecondary::ShowRewardedAd(const std::string& placement) {
    if (!rewardedAd) return false;
    AdNetworkClient::ShowCallbacks cb = FullScreenCallbacks(this, AdFormat::Rewarded, rewardAdUnitId, placement);
    // Runs without the adapter, so the reward needs only an AdsManager that exists when the task
    // runs.
    cb.rewarded = [] {
        ThreadDispatcher::Enqueue([] {
            if (AdsManager* ads = AdsManager::Instance.get()) ads->InvokeReward();
        });
    };
    if (!SecondaryClient().Show(AdKind::Rewarded, rewardAdUnitId, std::move(cb))) return false;
    rewardedAd = false;
    return true;
}

// ---- banner ----

void AdNetworkSecondary::ShowBanner() {
    // The wish is noted before the start check, because OnInitialized reads it to request a banner
    // asked for too early.
    BannerStatus = true;
    if (!isInitialized) return;
    if (bannerView)
        SecondaryClient().ShowView(bannerView);
    else
        RequestBanner();
}

void AdNetworkSecondary::RequestBanner() {
    if (bannerAdUnit.empty()) return;
    AdsManager* ads = AdsManager::Instance.get();
    bool half = ads && ads->BannerSize == BannerWidth::Half;
    // Used as it is: the view takes this network's own position codes, so no table is needed as in
    // the primary adapter. Without an AdsManager it is 1.
    int pos = ads ? int(ads->BannerPos) : 1;
    // The old view must go before its handle is overwritten below; after that nothing here could
    // hide or destroy it.
    if (bannerView) SecondaryClient().DestroyView(bannerView);
    Ref<AdNetworkSecondary> self = this;
    std::string unit = bannerAdUnit;
    AdNetworkClient::ViewCallbacks cb;
    cb.loaded = [self] {
        OnMain(self, [](AdNetworkSecondary& a) {
            // The view shows itself when it loads; no longer wanted by then, it goes away again.
            if (!a.BannerStatus && a.bannerView) SecondaryClient().HideView(a.bannerView);
        });
    };
    // DestroyBanner also clears BannerStatus, so after a failure the banner returns only with the
    // next ShowBanner.
    cb.failed = [self](const std::string&) { OnMain(self, [](AdNetworkSecondary& a) { a.DestroyBanner(); }); };
    cb.paid = [self, unit](const AdRevenue& r) {
        OnMain(self, [r, unit](AdNetworkSecondary&) { AnalyticsManager::ReportRevenue_Secondary(r, AdFormat::Banner, unit); });
    };
    bannerView = SecondaryClient().CreateView(AdKind::Banner, unit, pos, half ? kHalfBannerDp : kFullBannerDp, true, std::move(cb),
                                     ConsentExtras());
}

// The view is kept, so a later ShowBanner can show it without a new request. Clearing the wish
// also covers a view that is still loading: its loaded callback then hides it.
void AdNetworkSecondary::HideBanner() {
    if (bannerView) SecondaryClient().HideView(bannerView);
    BannerStatus = false;
}

// The handle goes back to 0 so that the next ShowBanner requests a new view instead of using a
// destroyed one.
void AdNetworkSecondary::DestroyBanner() {
    if (bannerView) SecondaryClient().DestroyView(bannerView);
    bannerView = 0;
    BannerStatus = false;
}

// ---- MREC ----

void AdNetworkSecondary::ShowMREC() {
    // Unlike ShowBanner, a call before the start leaves no trace here, and OnInitialized does not
    // request an MREC.
    if (!isInitialized) return;
    if (mrecView)
        SecondaryClient().ShowView(mrecView);
    else
        RequestMREC();
}

void AdNetworkSecondary::RequestMREC() {
    if (mrecAdUnit.empty()) return;
    AdsManager* ads = AdsManager::Instance.get();
    int pos = ads ? int(ads->MrecPos) : 4;
    if (mrecView) SecondaryClient().DestroyView(mrecView);
    Ref<AdNetworkSecondary> self = this;
    std::string unit = mrecAdUnit;
    AdNetworkClient::ViewCallbacks cb;
    cb.loaded = [self] {
        OnMain(self, [](AdNetworkSecondary& a) {
            AdsManager* m = AdsManager::Instance.get();
            // A missing AdsManager counts as not wanted, so the view is hidden then too.
            if ((!m || !m->MrecStatus) && a.mrecView) SecondaryClient().HideView(a.mrecView);
        });
    };
    // A failure goes to AdsManager, which holds the MREC's wish, and not straight to this
    // adapter's DestroyMREC.
    cb.failed = [](const std::string&) {
        ThreadDispatcher::Enqueue([] {
            if (AdsManager* m = AdsManager::Instance.get()) m->DestroyMREC();
        });
    };
    cb.paid = [self, unit](const AdRevenue& r) {
        OnMain(self, [r, unit](AdNetworkSecondary&) { AnalyticsManager::ReportRevenue_Secondary(r, AdFormat::MREC, unit); });
    };
    // The MREC has one fixed width of 300 dp; the half or full banner setting does not apply.
    mrecView = SecondaryClient().CreateView(AdKind::Mrec, unit, pos, 300.f, true, std::move(cb), ConsentExtras());
}

// Only the view is hidden; the wish in AdsManager is left alone.
void AdNetworkSecondary::HideMREC() {
    if (mrecView) SecondaryClient().HideView(mrecView);
}

void AdNetworkSecondary::DestroyMREC() {
    if (mrecView) SecondaryClient().DestroyView(mrecView);
    mrecView = 0;
}

}  // namespace jd
