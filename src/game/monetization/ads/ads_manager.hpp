#pragma once
// AdsManager: start-up of both ad networks, banners, interstitials, rewarded and app-open ads under pacing.
#include <functional>
#include <optional>
#include <string>

#include "game/monetization/ads/ads_remote_settings.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

// Reached through Ref fields only; their headers are for the sources that call them.
class AdNetworkPrimary;
class AdNetworkSecondary;
class ConsentController;
class FetchAdsRemoteSettings;
class InternetPanelManager;

enum class BannerWidth { Full = 0, Half = 1 };
// The secondary network's codes; PrimaryBannerPos maps them for the primary network.
enum class BannerPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

// The ad layer's scene-surviving front: everything the game asks of advertising goes through here.
// Pacing runs on the game clock (Time::time), so paused time pauses it too.
class AdsManager : public Component {
public:
    JD_COMPONENT(AdsManager)

    static constexpr const char* Version = "3.0.0 QF";
    static constexpr const char* AppVersion = "1.0.0";  // the application's version text
    static inline Ref<AdsManager> Instance;

    bool SkipFirstAppopen = true;
    bool IsForFamily = false;
    bool TestAds = false;
    bool Initialized = false;
    Ref<AdNetworkSecondary> Secondary;
    Ref<AdNetworkPrimary> Primary;
    Ref<ConsentController> ConsentSettings;
    Ref<InternetPanelManager> InternetPanel;
    Ref<FetchAdsRemoteSettings> RemoteConfig;
    std::string BannerID, MrecID, InterstitialID, RewardedID;  // secondary network units
    std::string PrimarySDKKey;
    std::string PrimaryBanner, PrimaryInterstitial, PrimaryRewarded, PrimaryAppOpen;
    Color BannerBgColor{0.f, 0.f, 0.f, 1.f};
    BannerWidth BannerSize = BannerWidth::Full;
    BannerPosition BannerPos = BannerPosition::Bottom;
    BannerPosition MrecPos = BannerPosition::BottomLeft;
    // Build setting: the privacy policy, a web address or a page in the content folder.
    std::string PrivacyPolicy;
    bool BannerStatus = false;  // the game wants the banner
    bool MrecStatus = false;
    bool BannerWasActive = false;  // snapshot taken by HideAllBanners
    bool MrecWasActive = false;
    std::function<void()> OnPrimaryBannerLoaded, OnPrimaryBannerFailed;
    std::function<void()> OnRewardComplete;  // the pending reward
    static inline std::optional<AdsRemoteSettings> m_Remote;
    float InterstitialTimer = 0.f;  // game clock: no interstitial before this
    float AppOpenTimer = 0.f;       // game clock: no app-open ad before this
    int NextAppOpenDelay = 5;

    float RamSize = -1.f;  // GB, cached by Ram(); -1 = not measured yet

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void VisitPrivacyPolicy();

    // Starts the start-up routine once: connection, remote settings, consent, both networks one second
    // apart, the analytics backend, the start-up events.
    void Initialize_AdNetworks();
    // Consent as stored, to the attribution client, the analytics backend and the primary network.
    static void ApplyConsentSettings();
    // Extras events of the end of start-up (version and memory ones once per app version).
    void ReportAnalytics();
    // The secondary client's app-state notification: back in the foreground asks for an app-open ad.
    void OnAppStateChanged(bool foreground);

    // Device utilities. There is no advertising id on this platform: none.
    static std::optional<std::string> GetAdvertisingID();
    float Ram();
    static int GetRamInGB();
    static float GetRamInChunks();

    // The remote ad settings in use (the defaults until others are set).
    static const AdsRemoteSettings& RemoteSettings();
    static void SetRemoteSettings(const AdsRemoteSettings& settings);

    // "isFirstLaunch": false only until the first start-up has finished.
    static bool isFirstLaunch();
    static void SetIsFirstLaunch(bool value);

    // Whether a screen of the ad layer is over the game: a full-screen ad, the consent form, the
    // no-internet or the ad-blocker popup. The game's own popups wait for them.
    static bool PopupOnScreen();

    // Installs the banner handover actions; the primary network is always started.
    bool PrimaryShouldInitialize();

    // Pacing.
    bool HasInterstitial();
    bool HasRewarded();
    bool HasAnyRewarded();
    bool ReadyForNextInterstitial() const;
    bool ReadyForFirstInterstitial() const;
    void ExtendInterstitialTime();
    void ResetInterstitialTime();
    void ExtendAppOpenTime();
    void ExtendAdsTime();

    // Full-screen ads.
    void ShowInterstitial(const std::string& placementName);  // paced, no reward
    void ShowInterstitial(std::function<void()> onReward, const std::string& placementName);  // forced
    void ShowInterstitial();  // the paced show itself
    void ShowInterstitial_Static(const std::string& placementName);
    void ShowInterstitial_Static(std::function<void()> onReward, const std::string& placementName);
    void ShowRewarded(std::function<void()> UserReward, const std::string& placementName);
    void InvokeReward();
    void ShowAppOpen();
    void SetAppOpenAutoShow(bool value);
    bool CanShowAppOpenAtStart() const;

    // Banners and MREC.
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void RepositionBanner(BannerPosition pos, BannerWidth width);
    void ShowMREC();
    void HideMREC();
    void DestroyMREC();
    void RepositionMREC(BannerPosition newPos);
    void HideAllBanners();
    void ResumeAllBanners();
    int PrimaryBannerPos() const;

private:
    Routine StartupRoutine();
    Routine Gather_Consent();
    bool ReadyInterstitial(const std::string& placement);
    bool StaticInterstitial(bool paced, const std::string& placement);
    bool BannerOnScreen() const;
    // The game's canvases keep clear of the banner's strip at BannerPos (SafeArea).
    void KeepBannerStripClear();
};

}  // namespace jd
