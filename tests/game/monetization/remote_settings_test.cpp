#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "fixtures/game_world.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/ads/fetch_ads_remote_settings.hpp"
#include "game/monetization/services/thread_dispatcher.hpp"
#include "platform/core/outside_answers.hpp"
#include "platform/device/reachability.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/services/remote_config_client.hpp"

using namespace jd;

namespace {

constexpr const char* kDefaults =
    R"({"ShowInternetPopup":true,"NextInterstitialDelay":10,"FirstInterstitialDelay":10,"AdBlockerAfterXLevel":1,"ShowAdBlockerPanel":true,"ShowAdmob":true})";
constexpr const char* kCached =
    R"({"ShowInternetPopup":false,"NextInterstitialDelay":20,"FirstInterstitialDelay":5,"AdBlockerAfterXLevel":2,"ShowAdBlockerPanel":true,"ShowAdmob":true})";

// A remote-configuration service on 127.0.0.1 for one test; each path answers its own way.
struct Server {
    httplib::Server http;
    std::thread thread;
    int port = 0;
    Server() {
        auto value = [](const std::string& adsSettings) {
            std::string escaped;
            for (char c : adsSettings) escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
            return "{\"AdsSettings\":\"" + escaped + "\"}";
        };
        auto serve = [&](const char* path, int status, std::string body) {
            http.Get(path, [status, body](const httplib::Request&, httplib::Response& res) {
                res.status = status;
                res.set_content(body, "application/json");
            });
        };
        serve("/good", 200, value(R"({"ShowInternetPopup":true,"NextInterstitialDelay":30,"FirstInterstitialDelay":10,"AdBlockerAfterXLevel":3,"ShowAdBlockerPanel":false,"ShowAdmob":true})"));
        serve("/partial", 200, value(R"({"NextInterstitialDelay":30})"));
        serve("/missing", 404, "not here");
        serve("/garbage", 200, "<html>maintenance</html>");
        serve("/empty", 200, value("{}"));
        serve("/damaged", 200, value(R"({"NextInterstitialDelay":3)"));
        serve("/wrongtype", 200, value(R"({"NextInterstitialDelay":"ten","ShowAdmob":true})"));
        serve("/negative", 200, value(R"({"NextInterstitialDelay":-5})"));
        serve("/overflow", 200, value(R"({"NextInterstitialDelay":1e999})"));
        serve("/huge", 200, value(R"({"ShowAdmob":true,"pad":")" + std::string(20000, 'x') + "\"}"));
        http.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("{}", "application/json");
        });
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        // The socket listens from the bind on: requests wait in its queue until the loop runs.
    }
    ~Server() {
        http.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

// A port where nothing listens: bound once, then given up.
int ClosedPort() {
    httplib::Server s;
    return s.bind_to_any_port("127.0.0.1");
}

struct RemoteWorld : test::GameWorld {
    RemoteWorld() {
        Reachability::Force(true);
        AdsManager::m_Remote.reset();
        RemoteConfigClient::Reset();
        RemoteConfigClient::Settings& s = RemoteConfigClient::settings();
        s.answerSeconds = 0.2;
        s.connectSeconds = 0.5;
        s.totalSeconds = 0.5;
        s.deterministic = true;
        ThreadDispatcher::Initialize();
        fetcher = Make("Remote")->AddComponent<FetchAdsRemoteSettings>();
    }
    ~RemoteWorld() {
        RemoteConfigClient::Reset();
        Reachability::Force(std::nullopt);
    }
    void Fetch(const std::string& source) {
        RemoteConfigClient::settings().source = source;
        fetcher->Initialize();
        Seconds(1.0);
    }
    int AdsSettingsEvents() const {
        int n = 0;
        for (auto& l : TraceOf("analytics")) n += l.find(R"("name":"AdsSettings")") != std::string::npos;
        return n;
    }
    FetchAdsRemoteSettings* fetcher;
};

}  // namespace

// Before any cache the built-in record is used and stored in its exact text; a later launch reads the
// stored text back.
TEST(RemoteSettingsTest, TheBuiltInRecordIsStoredAndReadBack) {
    RemoteWorld w;
    EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, 10);
    EXPECT_EQ(PlayerPrefs::GetString("RemoteValues"), kDefaults);
    PlayerPrefs::SetString("RemoteValues", kCached);
    AdsManager::m_Remote.reset();  // the next launch
    EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, 20);
    EXPECT_FALSE(AdsManager::RemoteSettings().ShowInternetPopup);
    EXPECT_EQ(AdsManager::RemoteSettings().ToJson(), kCached);
}

// A stored record the game cannot read (here a number beyond a double, once an uncaught exception at every
// launch) is reported and replaced by the built-in one.
TEST(RemoteSettingsTest, AnUnreadableStoredRecordGivesWayToTheBuiltInOne) {
    RemoteWorld w;
    PlayerPrefs::SetString("RemoteValues", R"({"NextInterstitialDelay":1e999})");
    AdsManager::m_Remote.reset();
    EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, 10);
    EXPECT_EQ(PlayerPrefs::GetString("RemoteValues"), kDefaults);
    EXPECT_TRUE(w.Logged("stored RemoteValues unreadable (number overflow")) << testing::PrintToString(w.logs);
}

// What the service answers decides what is in use: a good value replaces the record and the cache at
// once; everything else (an error status, garbage, "{}", a damaged, mistyped, negative or huge value, a
// slow answer, no server at all) leaves the cached record in use, and only bad values are reported.
TEST(RemoteSettingsTest, TheServiceAnswerDecidesAndBadAnswersKeepTheCachedRecord) {
    Server server;
    test::TempDir tmp("jd-remote");
    const std::string fifo = (tmp.path() / "settings.fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        std::string source;
        int delay;         // NextInterstitialDelay in use afterwards
        bool event;        // the "AdsSettings" metrics event
        const char* log;   // a line that must be logged ("" for none)
    } cases[] = {
        {server.Url("/good"), 30, true, ""},
        {server.Url("/partial"), 30, true, "lacks ShowInternetPopup"},
        {server.Url("/missing"), 20, false, "LastFetchStatus: Failure"},
        {server.Url("/garbage"), 20, false, "LastFetchStatus: Failure"},
        {server.Url("/empty"), 20, false, "sets nothing"},
        {server.Url("/damaged"), 20, false, "remote AdsSettings refused (parse error"},
        {server.Url("/wrongtype"), 20, false, "NextInterstitialDelay: expected a whole number"},
        {server.Url("/negative"), 20, false, "NextInterstitialDelay: expected a whole number"},
        {server.Url("/overflow"), 20, false, "remote AdsSettings refused (number overflow"},
        {server.Url("/huge"), 20, false, "LastFetchStatus: Failure"},
        {server.Url("/slow"), 20, false, "LastFetchStatus: Failure"},
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/config", 20, false, "LastFetchStatus: Failure"},
        // A file source that is a device or a FIFO is refused at once instead of read without end.
        {"/dev/zero", 20, false, "LastFetchStatus: Failure"},
        {fifo, 20, false, "LastFetchStatus: Failure"},
        // Plain http beyond this machine is never requested; https is the remote source's scheme.
        {"http://config.example.com/remote.json", 20, false, "LastFetchStatus: Failure"},
        // A build with no source configured simply keeps its stored record: no error, nothing fetched.
        {"", 20, false, "no remote source is configured"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        RemoteWorld w;
        RemoteConfigClient::settings().maxBytes = 16 * 1024;
        PlayerPrefs::SetString("RemoteValues", kCached);
        w.Fetch(c.source);
        EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, c.delay);
        std::string stored = PlayerPrefs::GetString("RemoteValues");
        EXPECT_EQ(stored == kCached, c.delay == 20) << stored;
        EXPECT_EQ(w.AdsSettingsEvents(), c.event ? 1 : 0);
        if (*c.log) {
            EXPECT_TRUE(w.Logged(c.log)) << testing::PrintToString(w.logs);
        }
        if (c.delay == 30 && !*c.log) {
            EXPECT_EQ(AdsManager::RemoteSettings().AdBlockerAfterXLevel, 3);
        }
        if (c.source.rfind("http://config.example.com", 0) == 0) {
            EXPECT_NE(w.TraceOf("remote").back().find("plain http is only for this machine"), std::string::npos)
                << w.TraceOf("remote").back();
        }
        if (c.source.empty()) {
            for (auto& l : w.logs) EXPECT_NE(l.rfind("error", 0), 0u) << l;
            EXPECT_TRUE(w.TraceOf("remote").empty()) << "nothing is asked of the client";
        }
    }
}

// The answer is taken in the frame the clock decides, even when the server is slower than that frame:
// the main thread then waits for it, never longer than the request's time limit.
TEST(RemoteSettingsTest, TheAnswerFrameDependsOnTheClockOnly) {
    Server server;
    RemoteWorld w;
    RemoteConfigClient::settings().source = server.Url("/good");
    w.fetcher->Initialize();
    w.Seconds(1.0);
    auto frameOf = [&](const char* kind) {
        for (auto& l : w.TraceOf("remote"))
            if (l.find(std::string("\"kind\":\"") + kind + "\"") != std::string::npos)
                return std::stoi(l.substr(l.find("\"frame\":") + 8));
        return -1;
    };
    ASSERT_GT(frameOf("fetch"), 0);
    EXPECT_EQ(frameOf("fetched") - frameOf("fetch"), 12) << "0.2 s of 60 frames a second";
}

// In a window the answer is taken in the first frame after it came; the recording keeps that frame, and
// its replay takes the same answer in the same frame without asking anyone (the server is gone), where
// the clock alone would have chosen a later frame.
TEST(RemoteSettingsTest, AReplayTakesTheRecordedAnswerInItsFrameWithoutAsking) {
    auto frameOf = [](const RemoteWorld& w, const char* kind) {
        for (auto& l : w.TraceOf("remote"))
            if (l.find(std::string("\"kind\":\"") + kind + "\"") != std::string::npos)
                return std::stoi(l.substr(l.find("\"frame\":") + 8));
        return -1;
    };
    std::vector<OutsideAnswer> answers;
    int recorded = -1;
    {
        Server server;
        RemoteWorld w;
        OutsideAnswers::Record([&](const OutsideAnswer& a) { answers.push_back(a); });
        RemoteConfigClient::settings().deterministic = false;
        RemoteConfigClient::settings().source = server.Url("/good");
        w.fetcher->Initialize();
        for (int i = 0; i < 300 && frameOf(w, "fetched") < 0; ++i) {
            w.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        recorded = frameOf(w, "fetched");
        ASSERT_GT(recorded, 0);
        w.Seconds(1.0);  // activated and read
        EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, 30);
        OutsideAnswers::Live();
    }
    ASSERT_EQ(std::count_if(answers.begin(), answers.end(), [](auto& a) { return a.source == "remote_fetch"; }), 1);

    RemoteWorld w;
    OutsideAnswers::Replay(answers);
    RemoteConfigClient::settings().answerSeconds = 5;  // the clock would wait far longer
    RemoteConfigClient::settings().source = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/config";
    w.fetcher->Initialize();
    w.Seconds(6.0);
    OutsideAnswers::Live();
    EXPECT_EQ(frameOf(w, "fetched"), recorded);
    EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, 30);
}
