// The monetization room's types as content sees them: their fields, events and methods by name.
// Kept out of the component sources so that the registry's header compiles only here.
#include "platform/content/registry.hpp"
#include "game/monetization/ads/ad_timer.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/ads/app_open_adapter.hpp"
#include "game/monetization/ads/fetch_ads_remote_settings.hpp"
#include "game/monetization/ads/rewarded_ad_adapter.hpp"
#include "game/monetization/networks/ad_network_primary.hpp"
#include "game/monetization/networks/ad_network_secondary.hpp"
#include "game/monetization/services/ad_blocker_detector.hpp"
#include "game/monetization/services/fake_rating.hpp"
#include "game/monetization/services/monetization_debugger.hpp"
#include "game/monetization/services/performance_handler.hpp"
#include "game/monetization/startup/consent_controller.hpp"
#include "game/monetization/startup/consent_preferences.hpp"
#include "game/monetization/startup/event_system_enabler.hpp"
#include "game/monetization/startup/internet_panel_manager.hpp"
#include "game/monetization/startup/persistent_services.hpp"
#include "game/monetization/startup/privacy_policy_btn.hpp"
#include "game/monetization/startup/splash.hpp"
#include "game/monetization/startup/splash_loading_dummy.hpp"
#include "game/monetization/startup/splash_manager.hpp"
#include "game/monetization/startup/splash_policy_panel.hpp"

namespace jd {

// The quoted text is the name content uses, the member pointer is what it reaches. Renaming a
// member without this line stops the build, but changing the text compiles and leaves content that
// uses the old name without a match. The same holds for every block below.
JD_REGISTER_COMPONENT(AdTimer) {
    t.Field("Panel", &AdTimer::Panel);
    t.Field("FillImg", &AdTimer::FillImg);
}

// These numbers repeat the enumerators in ads_manager.hpp and nothing ties the two together:
// renumber one side alone and the build still passes, but a name then stands for another value.
JD_REGISTER_ENUM(BannerWidth, {{"Full", 0}, {"Half", 1}});
// The name "BottomLeft" gives 4, which is BannerPosition::BottomLeft, the initial value of
// MrecPos. A new position needs an entry here as well as in the enum.
JD_REGISTER_ENUM(BannerPosition, {{"Top", 0},
                                  {"Bottom", 1},
                                  {"TopLeft", 2},
                                  {"TopRight", 3},
                                  {"BottomLeft", 4},
                                  {"BottomRight", 5},
                                  {"Center", 6}});
// Only build settings and links are listed. Running state such as Initialized, BannerStatus,
// InterstitialTimer and AppOpenTimer is left out, so content cannot set it by name and it starts
// from the initial values in the header.
JD_REGISTER_COMPONENT(AdsManager) {
    t.Field("SkipFirstAppopen", &AdsManager::SkipFirstAppopen);
    t.Field("IsForFamily", &AdsManager::IsForFamily);
    t.Field("TestAds", &AdsManager::TestAds);
    t.Field("Secondary", &AdsManager::Secondary);
    t.Field("Primary", &AdsManager::Primary);
    t.Field("ConsentSettings", &AdsManager::ConsentSettings);
    t.Field("InternetPanel", &AdsManager::InternetPanel);
    t.Field("RemoteConfig", &AdsManager::RemoteConfig);
    t.Field("BannerID", &AdsManager::BannerID);
    t.Field("MrecID", &AdsManager::MrecID);
    t.Field("InterstitialID", &AdsManager::InterstitialID);
    t.Field("RewardedID", &AdsManager::RewardedID);
    t.Field("PrimarySDKKey", &AdsManager::PrimarySDKKey);
    t.Field("PrimaryBanner", &AdsManager::PrimaryBanner);
    t.Field("PrimaryInterstitial", &AdsManager::PrimaryInterstitial);
    t.Field("PrimaryRewarded", &AdsManager::PrimaryRewarded);
    t.Field("PrimaryAppOpen", &AdsManager::PrimaryAppOpen);
    t.Field("BannerBgColor", &AdsManager::BannerBgColor);
    t.Field("BannerSize", &AdsManager::BannerSize);
    t.Field("BannerPos", &AdsManager::BannerPos);
    t.Field("MrecPos", &AdsManager::MrecPos);
    // PrivacyPolicy is the text VisitPrivacyPolicy opens, so the two entries belong together.
    t.Field("PrivacyPolicy", &AdsManager::PrivacyPolicy);
    t.Method("VisitPrivacyPolicy", &AdsManager::VisitPrivacyPolicy);
    // The methods listed here take no arguments. RepositionBanner, RepositionMREC and ShowRewarded
    // need some and are not offered; content asks for a rewarded ad through RewardedAdAdapter
    // instead.
    t.Method("Initialize_AdNetworks", &AdsManager::Initialize_AdNetworks);
    t.Method("ShowBanner", &AdsManager::ShowBanner);
    t.Method("HideBanner", &AdsManager::HideBanner);
    t.Method("DestroyBanner", &AdsManager::DestroyBanner);
    t.Method("ShowMREC", &AdsManager::ShowMREC);
    t.Method("HideMREC", &AdsManager::HideMREC);
    t.Method("DestroyMREC", &AdsManager::DestroyMREC);
    // HideAllBanners records what was showing in BannerWasActive and MrecWasActive. Those two are
    // not registered, so the snapshot belongs to the code alone.
    t.Method("HideAllBanners", &AdsManager::HideAllBanners);
    t.Method("ResumeAllBanners", &AdsManager::ResumeAllBanners);
    t.Method("ExtendInterstitialTime", &AdsManager::ExtendInterstitialTime);
    t.Method("ResetInterstitialTime", &AdsManager::ResetInterstitialTime);
    t.Method("ExtendAppOpenTime", &AdsManager::ExtendAppOpenTime);
    t.Method("ExtendAdsTime", &AdsManager::ExtendAdsTime);
    t.Method("ShowAppOpen", &AdsManager::ShowAppOpen);
}

// An empty block still registers the type, just with no names under it. The static flag is shared
// by all adapters and the timer counts from zero in each, so neither is a setting.
JD_REGISTER_COMPONENT(AppOpenAdapter) {}

// dependencyStatus and hasInitialized are results written by Initialize, which is why they are not
// offered as fields.
JD_REGISTER_COMPONENT(FetchAdsRemoteSettings) {}

// CallRewardedAd passes PlacementName to AdsManager::ShowRewarded, and the reward callback invokes
// the event.
JD_REGISTER_COMPONENT(RewardedAdAdapter) {
    t.Field("PlacementName", &RewardedAdAdapter::PlacementName);
    // Registered with Event rather than Field, as it is an Event<> that the reward invokes.
    // AdsManager has a member of the same name, but that is a plain std::function and is not
    // registered.
    t.Event("OnRewardComplete", &RewardedAdAdapter::OnRewardComplete);
    t.Method("CallRewardedAd", &RewardedAdAdapter::CallRewardedAd);
}

// Neither network component takes settings here: the unit ids and the SDK key are fields of
// AdsManager.
JD_REGISTER_COMPONENT(AdNetworkPrimary) {}

JD_REGISTER_COMPONENT(AdNetworkSecondary) {}

JD_REGISTER_COMPONENT(AdBlockerDetector) {
    t.Field("PopUp", &AdBlockerDetector::PopUp);
    t.Field("PauseTimeScale", &AdBlockerDetector::PauseTimeScale);
    // The spelling "Listner" is part of the content name, here and in NoInternetPanel. Correcting
    // the quoted text means changing the content that uses it in the same step.
    t.Field("MuteAudioListner", &AdBlockerDetector::MuteAudioListner);
    t.Field("RetryBtn", &AdBlockerDetector::RetryBtn);
    t.Method("Retry", &AdBlockerDetector::Retry);
}

JD_REGISTER_COMPONENT(FakeRating) {
    // Written "Popup" here but "PopUp" in AdBlockerDetector, so copy the name from the right
    // block.
    t.Field("Popup", &FakeRating::Popup);
    t.Field("stars", &FakeRating::stars);
    // Submit is a field, while the method for sending the rating is OnSubmitFakeRating.
    t.Field("Submit", &FakeRating::Submit);
    t.Method("ShowFakeRatingPanel", &FakeRating::ShowFakeRatingPanel);
    t.Method("Rate", &FakeRating::Rate);
    t.Method("OnSubmitFakeRating", &FakeRating::OnSubmitFakeRating);
    t.Method("Close", &FakeRating::Close);
}
// No include above is named after AppRating; its declaration arrives through one of the other
// headers, so dropping an include that looks unneeded can break this line.
JD_REGISTER_COMPONENT(AppRating) { t.Method("RateAndReview", &AppRating::RateAndReview); }

JD_REGISTER_COMPONENT(MonetizationDebugger) { t.Method("EnableLogs", &MonetizationDebugger::EnableLogs); }

JD_REGISTER_COMPONENT(PerformanceHandler) {}

// Also declared through another header. AdsManager::Start calls its static Initialize, so it does
// not depend on content for that call.
JD_REGISTER_COMPONENT(ThreadDispatcher) {}

JD_REGISTER_COMPONENT(ConsentController) { t.Field("TestDeviceID", &ConsentController::TestDeviceID); }

JD_REGISTER_COMPONENT(ConsentPreferences) {
    t.Field("LoadingPanel", &ConsentPreferences::LoadingPanel);
    t.Field("SettingsBtn", &ConsentPreferences::SettingsBtn);
    t.Method("OpenSettings", &ConsentPreferences::OpenSettings);
}

JD_REGISTER_COMPONENT(EventSystemEnabler) { t.Field("m_EventSystem", &EventSystemEnabler::m_EventSystem); }

JD_REGISTER_COMPONENT(InternetPanelManager) {
    t.Field("Visibility", &InternetPanelManager::Visibility);
    // InternetPanelManager, PersistentServices and SplashManager each register a resourcePath of
    // their own type; changing the name in one block does not change the others.
    t.Field("resourcePath", &InternetPanelManager::resourcePath);
}
JD_REGISTER_COMPONENT(CheckInternetOverTime) {}
JD_REGISTER_COMPONENT(NoInternetPanel) {
    t.Field("PauseTimeScale", &NoInternetPanel::PauseTimeScale);
    t.Field("MuteAudioListner", &NoInternetPanel::MuteAudioListner);
    t.Method("Panel_RetryBtn", &NoInternetPanel::Panel_RetryBtn);
}

JD_REGISTER_COMPONENT(PersistentServices) { t.Field("resourcePath", &PersistentServices::resourcePath); }

JD_REGISTER_COMPONENT(PrivacyPolicyBtn) { t.Method("VisitWebsite", &PrivacyPolicyBtn::VisitWebsite); }

// "PrivacyPolicy" is a method here but a text field on AdsManager, so the same name cannot be used
// alike for both types.
JD_REGISTER_COMPONENT(Splash) {
    t.Field("FillBar", &Splash::FillBar);
    t.Method("Accept", &Splash::Accept);
    t.Method("PrivacyPolicy", &Splash::PrivacyPolicy);
}

JD_REGISTER_COMPONENT(SplashLoadingDummy) {
    t.Field("LoadingBar", &SplashLoadingDummy::LoadingBar);
    t.Field("LoadingDuration", &SplashLoadingDummy::LoadingDuration);
    t.Field("SceneToLoadIndex", &SplashLoadingDummy::SceneToLoadIndex);
}

JD_REGISTER_COMPONENT(SplashManager) {
    // Callback is exposed as a field, not through Event as the reward event of RewardedAdAdapter
    // is.
    t.Field("Callback", &SplashManager::Callback);
    t.Field("resourcePath", &SplashManager::resourcePath);
    t.Field("PolicyPanel", &SplashManager::PolicyPanel);
    t.Method("Accept", &SplashManager::Accept);
    t.Method("VisitWebsite", &SplashManager::VisitWebsite);
}

// Only the two buttons are exposed. Unlike Splash and SplashManager, this type offers content no
// method to call by name.
JD_REGISTER_COMPONENT(SplashPolicyPanel) {
    t.Field("m_AcceptBtn", &SplashPolicyPanel::m_AcceptBtn);
    t.Field("m_PolicyBtn", &SplashPolicyPanel::m_PolicyBtn);
}

}  // namespace jd
