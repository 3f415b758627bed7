#include <gtest/gtest.h>

#include "ads/scenes_world.hpp"
#include "platform/services/ad_network_client.hpp"
#include "platform/services/consent_client.hpp"
#include "platform/ui/ui.hpp"

using namespace jd;

namespace {
std::vector<std::string> Steps(const test::ScenesWorld& w) {
    std::vector<std::string> out;
    for (auto& l : w.TraceOf("ads_startup")) out.push_back(l.substr(l.find("\"step\":")));
    return out;
}
bool PopupShown() {
    GameObject* p = ui::FindByPath("InternetPanel");
    return p && p->activeInHierarchy();
}
}  // namespace

// The real start-up scene: connection, remote settings, consent, the secondary network, one second
// later the primary one, the analytics backend and the start-up events, in that order and a second
// apart; both networks then report that they started.
TEST(StartupTest, TheRoutineRunsItsStepsInOrderOneSecondApart) {
    test::ScenesWorld w;
    AdNetworkClient::Primary().Reset();
    AdNetworkClient::Secondary().Reset();
    ConsentClient::Reset();
    ASSERT_TRUE(w.engine.LoadSceneNow(0));
    w.Seconds(8);
    std::vector<std::string> expected = {R"("step":"remote settings"})", R"("step":"consent"})",
                                         R"("step":"secondary network"})", R"("step":"primary network"})",
                                         R"("step":"analytics backend"})", R"("step":"done"})"};
    EXPECT_EQ(Steps(w), expected);
    auto at = [&](const char* step) {
        for (auto& l : w.TraceOf("ads_startup"))
            if (l.find(step) != std::string::npos) return std::stod(l.substr(5));
        return -1.0;
    };
    EXPECT_NEAR(at("primary network") - at("secondary network"), 1.0, 0.02);
    EXPECT_TRUE(AdsManager::Instance->Primary->isInitialized);
    EXPECT_TRUE(AdsManager::Instance->Secondary->isInitialized);
    EXPECT_TRUE(AdsManager::isFirstLaunch()) << "set at the end of the first start-up";
    AdNetworkClient::Primary().Reset();
    AdNetworkClient::Secondary().Reset();
}

// Offline at launch: the popup comes up, start-up waits at its first step and the game scene still
// loads; once the connection is back the popup goes within two seconds and start-up goes on.
TEST(StartupTest, OfflineTheStartupWaitsThePopupShowsAndBothEndWhenOnlineAgain) {
    test::ScenesWorld w;
    AdNetworkClient::Primary().Reset();
    AdNetworkClient::Secondary().Reset();
    Reachability::Force(false);
    ASSERT_TRUE(w.engine.LoadSceneNow(0));
    w.Seconds(7);
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(Steps(w).empty()) << "waiting for a connection";
    EXPECT_EQ(w.engine.activeScene()->buildIndex, 1) << "the game goes on";
    EXPECT_FALSE(AdsManager::Instance->Primary->isInitialized);

    Reachability::Force(true);
    w.Seconds(2.1);
    EXPECT_FALSE(PopupShown());
    ASSERT_FALSE(Steps(w).empty());
    EXPECT_EQ(Steps(w)[0], R"("step":"remote settings"})");
    int shows = 0, hides = 0;
    for (auto& l : w.TraceOf("analytics")) {
        shows += l.find(R"(InternetPopup\":\"Show)") != std::string::npos;
        hides += l.find(R"(InternetPopup\":\"Hide)") != std::string::npos;
    }
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 1);
    AdNetworkClient::Primary().Reset();
    AdNetworkClient::Secondary().Reset();
}
