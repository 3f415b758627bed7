#include <gtest/gtest.h>

#include "fixtures/scenes_world.hpp"
#include "game/monetization/startup/persistent_services.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/ads/ad_constants.hpp"
#include "game/monetization/startup/splash_manager.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/services/ad_network_client.hpp"
#include "platform/services/consent_client.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui.hpp"
#include "game/monetization/networks/ad_network_primary.hpp"

using namespace jd;

namespace {

// The start-up scene as it would be with the policy-asking splash instead of Splash: the real services,
// a loading bar, and SplashManager handing over to SplashLoadingDummy, which loads the game scene.
constexpr const char* kScene = R"({
 "name": "policy_startup",
 "objects": [
  {"template": "ui/event_system"},
  {"name": "Services", "components": [{"type": "PersistentServices"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
   {"name": "LoadingBar", "components": [{"type": "RectTransform"}, {"type": "Image"}], "children": [
    {"name": "Fill", "components": [{"type": "RectTransform"},
     {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}]}]}]},
  {"name": "Splash", "components": [
   {"type": "SplashManager", "Callback": {"ref": "Splash", "component": "SplashLoadingDummy"}},
   {"type": "SplashLoadingDummy", "LoadingDuration": 2, "SceneToLoadIndex": 1,
    "LoadingBar": {"ref": "Canvas/LoadingBar/Fill", "component": "Image"}}]}
 ]
})";

struct SplashManagerWorld : test::ScenesWorld {
    SplashManagerWorld() {
        AdNetworkClient::Primary().Reset();
        AdNetworkClient::Secondary().Reset();
        ConsentClient::Reset();
    }
    ~SplashManagerWorld() {
        AdNetworkClient::Primary().Reset();
        AdNetworkClient::Secondary().Reset();
    }
    void Build(const std::string& text = kScene) {
        std::vector<std::string> stack;
        auto t = content::ParseTemplateText(text, "policy_startup.json", "policy_startup", true, Resources::Source(),
                                            stack);
        ASSERT_TRUE(t && t->ok());
        InstantiateScene(*t);
    }
    bool AdsStarted() const { return AdsManager::Instance && AdsManager::Instance->Initialized; }
    float Fill() const { return ui::FindByPath("Canvas/LoadingBar/Fill")->GetComponent<Image>()->fillAmount(); }
    static bool Shown(const char* path) {
        GameObject* g = ui::FindByPath(path);
        return g && g->activeInHierarchy();
    }
    // The remote settings fetch fails here (no server), so only the splash's own lines are checked.
    bool SplashComplained() const { return Logged("Splash") || Logged("MonetizationDebugger"); }
    int SceneIndex() const { return engine.activeScene()->buildIndex; }
};

}  // namespace

// Not yet accepted: the panel is up and nothing of the ad layer starts, however long the player reads.
// Accept starts the ads, stores the acceptance, hides the panel, and the bar fills over LoadingDuration
// before the game scene loads.
TEST(SplashManagerTest, TheFirstLaunchWaitsForAcceptThenStartsAdsAndLoads) {
    SplashManagerWorld w;
    w.Build();
    const int splashScene = w.SceneIndex();
    ASSERT_NE(splashScene, 1);
    w.Seconds(3);
    ASSERT_TRUE(w.Shown("PolicyPanel")) << "the template at Prefabs/PolicyPanel";
    EXPECT_TRUE(w.Shown("PolicyPanel/Card/Accept"));
    EXPECT_TRUE(w.Shown("PolicyPanel/Card/Policy"));
    EXPECT_FALSE(w.AdsStarted());
    EXPECT_TRUE(w.TraceOf("ads_startup").empty());
    EXPECT_EQ(w.Fill(), 0.f);
    EXPECT_EQ(w.SceneIndex(), splashScene);

    ASSERT_TRUE(ui::ClickByPath("PolicyPanel/Card/Accept"));
    EXPECT_TRUE(w.AdsStarted());
    EXPECT_TRUE(AdConstants::PolicyAccepted());
    PlayerPrefs::Close();  // the acceptance was flushed, so a fresh read of the store still has it
    PlayerPrefs::Open(w.dataDir);
    EXPECT_TRUE(AdConstants::PolicyAccepted());
    w.Frames(1);
    EXPECT_FALSE(w.Shown("PolicyPanel"));

    w.Seconds(1);
    EXPECT_NEAR(w.Fill(), 0.5f, 0.02f) << "half of the 2 s LoadingDuration";
    EXPECT_EQ(w.SceneIndex(), splashScene);
    w.Seconds(1.2);
    EXPECT_EQ(w.SceneIndex(), 1) << "the game scene once the bar is full";
    EXPECT_FALSE(w.SplashComplained()) << ::testing::PrintToString(w.logs);
    w.Seconds(6);
    EXPECT_TRUE(AdsManager::Instance->Primary->isInitialized) << "the start-up routine ran to its end";
}

// Accepted on an earlier launch: no panel and no overlay, the ads start at once and the bar begins
// in the first frame.
TEST(SplashManagerTest, AnEarlierAcceptanceSkipsThePanel) {
    SplashManagerWorld w;
    AdConstants::AcceptPolicy();
    w.Build();
    w.Frames(2);
    EXPECT_EQ(ui::FindByPath("PolicyPanel"), nullptr);
    EXPECT_EQ(ui::FindByPath("MonetizationDebugger"), nullptr);
    EXPECT_TRUE(w.AdsStarted());
    EXPECT_GT(w.Fill(), 0.f);
    w.Seconds(2.2);
    EXPECT_EQ(w.SceneIndex(), 1);
    EXPECT_FALSE(w.SplashComplained()) << ::testing::PrintToString(w.logs);
}

// The developer overlay comes with the panel, turns the logs on, and is gone after 10 s.
TEST(SplashManagerTest, TheDebuggerOverlayEnablesLogsAndGoesAfterTenSeconds) {
    SplashManagerWorld w;
    w.Build();
    w.Frames(2);
    ASSERT_TRUE(w.Shown("MonetizationDebugger/EnableLogs"));
    ASSERT_TRUE(ui::ClickByPath("MonetizationDebugger/EnableLogs"));
    EXPECT_EQ(PlayerPrefs::GetInt("UseLogs", 0), 1);
    w.Seconds(9.5);
    EXPECT_NE(ui::FindByPath("MonetizationDebugger"), nullptr);
    w.Seconds(1);
    EXPECT_EQ(ui::FindByPath("MonetizationDebugger"), nullptr);
    EXPECT_TRUE(w.Shown("PolicyPanel")) << "the panel stays until accepted";
}

// A resource path that names nothing must not leave the player stuck on a screen nobody can leave.
TEST(SplashManagerTest, AMissingPanelIsReportedAndTheGameGoesOn) {
    SplashManagerWorld w;
    std::string text = kScene;
    const std::string from = R"("type": "SplashManager",)";
    text.replace(text.find(from), from.size(), from + R"( "resourcePath": "Prefabs/Nothing",)");
    w.Build(text);
    w.Frames(2);
    EXPECT_TRUE(w.Logged("SplashManager: policy panel 'Prefabs/Nothing' could not be built"));
    EXPECT_TRUE(w.AdsStarted());
    EXPECT_FALSE(AdConstants::PolicyAccepted()) << "nobody accepted anything";
    w.Seconds(2.2);
    EXPECT_EQ(w.SceneIndex(), 1);
}
