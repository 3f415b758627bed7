/*
 * Checks the exact text that analytics events carry and the moment the analytics backend counts as
 * ready. An event goes from a parameter list through GetJsonFromParams to the metrics client, and
 * is read back from the trace and from an events file in the world's data directory. Backend
 * start-up crosses threads: the dependency answer comes on a client thread, is queued in
 * ThreadDispatcher and takes effect when the main thread drains the queue, so a test must run
 * frames before hasInitialized can turn true.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "fixtures/game_world.hpp"
#include "game/monetization/services/analytics_manager.hpp"
#include "game/monetization/services/thread_dispatcher.hpp"
#include "platform/core/engine.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/services/analytics_backend.hpp"
#include "platform/services/metrics.hpp"

using namespace jd;

namespace {
struct AnalyticsWorld : test::GameWorld {
    AnalyticsWorld() {
        MetricsClient::SetEventsFile(dataDir + "/events.jsonl");
        // Backend answers reach the game through this dispatcher, so it is started, and one frame
        // run, before any test body.
        ThreadDispatcher::Initialize();
        Frames(1);
    }
    // A derived destructor runs before its base's, so the client is turned away from the file
    // while the GameWorld part still exists.
    ~AnalyticsWorld() { MetricsClient::SetEventsFile(""); }
    // A file that was never created cannot be opened and gives an empty string, so a test can read
    // it before any event was sent.
    std::string EventsFile() const {
        std::ifstream f(dataDir + "/events.jsonl");
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // The "params" text as the trace carries it (a JSON string, so quotes come escaped).
    static std::string Quoted(std::string_view raw) {
        std::string out;
        Trace::AppendEscaped(out, raw);
        return out;
    }
};
}  // namespace

TEST(AnalyticsTest, ParameterListsBecomeNestedUnescapedJson) {
    struct Case {
        std::vector<std::string> data;
        std::string json;
    };
    // Each element becomes a key around the rest and the last one is the value, so n elements give
    // n-1 nested objects: three give {"Monetization":{"InternetPopup":"Show"}}. A single element
    // is a bare JSON string, and an empty list gives empty text.
    const Case cases[] = {
        {{"LVL_7"}, R"("LVL_7")"},
        {{"LVL_7", "_Complet"}, R"({"LVL_7":"_Complet"})"},
        {{"Monetization", "InternetPopup", "Show"}, R"({"Monetization":{"InternetPopup":"Show"}})"},
        {{"Monetization", "PersonalizedAds", "True", "Obtained"},
         R"({"Monetization":{"PersonalizedAds":{"True":"Obtained"}}})"},
        {{"", ""}, R"({"":""})"},
        {{"say \"hi\"", "a\\b"}, R"({"say "hi"":"a\b"})"},  // no escaping: invalid JSON, as sent
        {{"Größe", "日本語 ✓"}, "{\"Größe\":\"日本語 ✓\"}"},
        {{"with space", " x "}, R"({"with space":" x "})"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(AnalyticsManager::GetJsonFromParams(c.data), c.json);
    }
    // The builder is shared: a short list after a long one carries nothing over.
    AnalyticsManager::GetJsonFromParams({"a", "b", "c", "d"});
    // The four-element call opened three objects; any text or brace left in the builder would show
    // up around "z".
    EXPECT_EQ(AnalyticsManager::GetJsonFromParams({"z"}), "\"z\"");
}

TEST(AnalyticsTest, LevelEventsOfAnAttemptReachTheTraceAndTheEventsFileExactlyAsSent) {
    AnalyticsWorld w;
    int level = 7;
    for (const char* what : {"_Start", "_Fail", "Restart", "_Complet"})
        AnalyticsManager::ReportCustomEvent(AnalyticsType::GameData, "LVL_" + std::to_string(level), what);
    auto lines = w.TraceOf("analytics");
    ASSERT_EQ(lines.size(), 4u);
    const char* expected[] = {R"({"LVL_7":"_Start"})", R"({"LVL_7":"_Fail"})", R"({"LVL_7":"Restart"})",
                              R"({"LVL_7":"_Complet"})"};
    // Lines are matched by index, so the order of sending is checked along with the text.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_NE(lines[i].find("\"channel\":\"metrics\""), std::string::npos);
        EXPECT_NE(lines[i].find("\"name\":\"GameData\""), std::string::npos);
        // The params object travels as a string inside the trace's own JSON, so the expected text
        // has to be escaped in the same way before the search.
        EXPECT_NE(lines[i].find("\"params\":" + AnalyticsWorld::Quoted(expected[i])), std::string::npos);
    }
    std::string file = w.EventsFile();
    EXPECT_NE(file.find("\"name\":\"GameData\",\"params\":" + AnalyticsWorld::Quoted(R"({"LVL_7":"_Complet"})")),
              std::string::npos);
    // One line break per event: four attempts leave four lines.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 4);
}

TEST(AnalyticsTest, EmptyListsSendNothingAndOneElementSendsAJsonString) {
    AnalyticsWorld w;
    // The vector type is spelled out so that the call takes the overload for lists.
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, std::vector<std::string>{});
    EXPECT_TRUE(w.TraceOf("analytics").empty());
    EXPECT_TRUE(w.EventsFile().empty());
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, "Adblocker");
    auto lines = w.TraceOf("analytics");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"name\":\"Extras\""), std::string::npos);
    // The value is quoted twice: the element is already a JSON string, and its quotes are escaped
    // again as part of the params text.
    EXPECT_NE(lines[0].find("\"params\":" + AnalyticsWorld::Quoted("\"Adblocker\"")), std::string::npos);
}

TEST(AnalyticsTest, PlacementEventsCarryTheFormatNameAndTheLastPlacement) {
    AnalyticsWorld w;
    EXPECT_EQ(AnalyticsManager::PlacementName, "none");
    AnalyticsManager::ReportPlacementEvent("primary", AdFormat::Interstitial);
    AnalyticsManager::PlacementName = "LevelComplete";
    // The placement is read when the event is reported, so the first line keeps "none" and only
    // this one carries the new name.
    AnalyticsManager::ReportPlacementEvent("secondary", AdFormat::RewardedInt);
    auto lines = w.TraceOf("analytics");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"name\":\"Placements\""), std::string::npos);
    EXPECT_NE(lines[0].find(AnalyticsWorld::Quoted(R"({"Interstitial":"none"})")), std::string::npos);
    EXPECT_NE(lines[1].find(AnalyticsWorld::Quoted(R"({"RewardedInt":"LevelComplete"})")), std::string::npos);
}

TEST(AnalyticsTest, RevenueAdTypesAndPlacementFormats) {
    struct Case {
        AdFormat f;
        MetricsAdType type;
        bool placement;
    };
    // RewardedInt counts as an interstitial for revenue, though placement events use its own name.
    // App-open ads have no revenue type of their own and fall under Other, as does 42, which
    // stands for a value outside the known formats. Only the interstitial and the two rewarded
    // formats carry a placement.
    for (Case c : {Case{AdFormat::Banner, MetricsAdType::Banner, false}, Case{AdFormat::MREC, MetricsAdType::Mrec, false},
                   Case{AdFormat::Interstitial, MetricsAdType::Interstitial, true},
                   Case{AdFormat::Rewarded, MetricsAdType::Rewarded, true},
                   Case{AdFormat::AppOpen, MetricsAdType::Other, false},
                   Case{AdFormat::NativeAd, MetricsAdType::Native, false},
                   Case{AdFormat::RewardedInt, MetricsAdType::Interstitial, true},
                   Case{AdFormat(42), MetricsAdType::Other, false}}) {
        SCOPED_TRACE(int(c.f));
        EXPECT_EQ(AnalyticsManager::GetAdType(c.f), c.type);
        EXPECT_EQ(AnalyticsManager::isValidPlacementName(c.f), c.placement);
    }
}

TEST(AnalyticsBackendTest, TheDependencyAnswerComesOnTheClientThreadAndReachesTheGameOnlyInTheDrain) {
    AnalyticsWorld w;
    AnalyticsBackendClient::Configure(AnalyticsBackendClient::DependencyStatus::Available, 0.0);
    std::thread::id mainId = std::this_thread::get_id();
    std::thread::id answeredOn, appliedOn;
    AnalyticsBackendManager::Initialize();
    // Wrap the manager's own request to see which thread answers.
    AnalyticsBackendClient::CheckDependencies([&](AnalyticsBackendClient::DependencyStatus) {
        answeredOn = std::this_thread::get_id();
        // This id is taken inside the queued action, so it names the thread that drains the queue,
        // not the one that answered.
        ThreadDispatcher::Enqueue([&] { appliedOn = std::this_thread::get_id(); });
    });
    EXPECT_FALSE(AnalyticsBackendManager::hasInitialized);

    std::vector<std::pair<FrameStep, bool>> seen;
    // Two samples per frame bracket the drain: LateUpdate comes before it and EndOfFrame after it.
    auto tok = w.engine.stepObserver.Subscribe([&](FrameStep s) {
        if (s == FrameStep::LateUpdate || s == FrameStep::EndOfFrame) seen.push_back({s, AnalyticsBackendManager::hasInitialized});
    });
    w.Frames(1);
    // The observer holds seen by reference, and seen is destroyed before w, so it is removed while
    // both still exist.
    w.engine.stepObserver.Unsubscribe(tok);
    EXPECT_TRUE(AnalyticsBackendManager::hasInitialized);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].second);  // still false after every update of the frame
    EXPECT_TRUE(seen[1].second);   // set by the dispatcher's drain
    EXPECT_NE(answeredOn, mainId);
    // A default id means no thread, and it would pass the check above even if the callback had
    // never run.
    EXPECT_NE(answeredOn, std::thread::id{});
    EXPECT_EQ(appliedOn, mainId);
    EXPECT_TRUE(AnalyticsBackendClient::collectionEnabled());
    EXPECT_EQ(AnalyticsBackendClient::logLevel(), AnalyticsBackendClient::LogLevel::Error);
}

TEST(AnalyticsBackendTest, TheAnswerArrivesAfterItsLatencyOfGameTimeAndAFailedCheckLeavesItOff) {
    {
        AnalyticsWorld w;
        AnalyticsBackendClient::Configure(AnalyticsBackendClient::DependencyStatus::Available, 0.5);
        AnalyticsBackendManager::Initialize();
        // The waits add up to 0.45 s and then 0.55 s, on either side of the 0.5 s latency.
        w.Seconds(0.45);
        EXPECT_FALSE(AnalyticsBackendManager::hasInitialized);
        w.Seconds(0.1);
        EXPECT_TRUE(AnalyticsBackendManager::hasInitialized);
        // A new start clears the flag until the next answer.
        AnalyticsBackendClient::Configure(AnalyticsBackendClient::DependencyStatus::UnavailableMissing, 0.0);
        AnalyticsBackendManager::Initialize();
        EXPECT_FALSE(AnalyticsBackendManager::hasInitialized);
        // With no latency the answer has long arrived after three frames, so the flag is false
        // because of the failed status and not because of waiting.
        w.Frames(3);
        EXPECT_FALSE(AnalyticsBackendManager::hasInitialized);
    }
    // The block above has ended its world by now, so the two worlds never exist together.
    test::TestWorld quiet;
    AnalyticsBackendClient::Configure(AnalyticsBackendClient::DependencyStatus::Available, -1.0);
    EXPECT_TRUE(quiet.Logged("latency -1 s refused"));
}

TEST(AnalyticsBackendTest, ConsentFollowsTheStoredPersonalisation) {
    AnalyticsWorld w;
    AnalyticsBackendManager::UpdateConsentStatus();  // default 1
    // This one stored value drives all four consent fields: 1 grants them all and 0 denies them
    // all.
    PlayerPrefs::SetInt("UMP_isPersonalized", 0);
    AnalyticsBackendManager::UpdateConsentStatus();
    auto lines = w.TraceOf("analytics");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(AnalyticsWorld::Quoted(
                  R"({"AdStorage":"Granted","AnalyticsStorage":"Granted","AdUserData":"Granted","AdPersonalization":"Granted"})")),
              std::string::npos);
    EXPECT_NE(lines[1].find(AnalyticsWorld::Quoted(
                  R"({"AdStorage":"Denied","AnalyticsStorage":"Denied","AdUserData":"Denied","AdPersonalization":"Denied"})")),
              std::string::npos);
}
