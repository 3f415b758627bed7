#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "game/game/game_data.hpp"
#include "fixtures/game_world.hpp"
#include "game/monetization/services/ad_blocker_detector.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "platform/device/reachability.hpp"
#include "platform/services/http_client.hpp"
#include "platform/ui/ui.hpp"

using namespace jd;

namespace {
// The ad-script address on 127.0.0.1: it answers with whatever status the test sets.
struct ScriptServer {
    httplib::Server http;
    std::thread thread;
    std::atomic<int> status{200};
    int port = 0;
    ScriptServer() {
        http.Get("/adsbygoogle.js", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status.load();
            res.set_content("/* ads */", "application/javascript");
        });
        // Longer than any probe waits: a network too slow to say anything.
        http.Get("/slow.js", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("/* late */", "application/javascript");
        });
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
    }
    ~ScriptServer() {
        http.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/adsbygoogle.js"; }
};

// A raw port on 127.0.0.1: `accepts` takes each connection and closes it without a word (a blocker
// that cuts the line); otherwise the port is closed again at once, so connecting is refused.
struct RawPort {
    int fd = -1, port = 0;
    std::thread thread;
    explicit RawPort(bool accepts) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        bind(fd, reinterpret_cast<sockaddr*>(&a), len);
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        if (!accepts) {
            close(fd);
            fd = -1;
            return;
        }
        listen(fd, 4);
        thread = std::thread([this] {
            for (int c; (c = accept(fd, nullptr, nullptr)) >= 0;) close(c);
        });
    }
    ~RawPort() {
        if (fd >= 0) {
            shutdown(fd, SHUT_RDWR);
            close(fd);
        }
        if (thread.joinable()) thread.join();
    }
};

struct BlockerWorld : test::GameWorld {
    BlockerWorld() {
        Reachability::Force(true);
        AdsManager::m_Remote.reset();
        AdBlockerDetector::AnswerSeconds = 0.2;
        AdBlockerDetector::Deterministic = true;
        GameObject* go = Make("AdBlocker");
        popup = Make("PopUp", go->transform());
        popup->SetActive(false);
        GameObject* retry = Make("Retry", popup->transform());
        RectTransform::Of(retry);
        button = retry->AddComponent<Button>();
        detector = go->AddComponent<AdBlockerDetector>();
        detector->PopUp = popup;
        detector->RetryBtn = button;
        detector->PauseTimeScale = true;
        button->onClick.Subscribe([this] { detector->Retry(); });
    }
    ~BlockerWorld() {
        Time::timeScale = 1.f;
        Reachability::Force(std::nullopt);
    }
    void SceneChange() {
        engine.activeSceneChanged.Invoke(engine.activeScene(), engine.activeScene());
        Seconds(0.5);
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (auto& l : TraceOf("analytics"))
            if (l.find("Adblocker") != std::string::npos) out.push_back(l.substr(l.find("\"params\":")));
        return out;
    }
    GameObject* popup;
    Button* button;
    AdBlockerDetector* detector;
};
}  // namespace

// A blocked script (any answer but a success, or no server) shows the popup, pauses the game and
// reports "Detected"; a passing check hides it again. A retry that fails keeps it with "Fail" and the
// toast; one that passes hides it with "success".
TEST(AdBlockerTest, ABlockedScriptShowsThePopupUntilARetryPasses) {
    ScriptServer server;
    BlockerWorld w;
    AdBlockerDetector::ProbeAddress = server.Url();
    w.SceneChange();
    EXPECT_FALSE(w.popup->activeSelf());
    EXPECT_TRUE(w.Events().empty());

    server.status = 404;
    w.SceneChange();
    EXPECT_TRUE(w.popup->activeSelf());
    EXPECT_EQ(Time::timeScale, 0.f);
    ASSERT_EQ(w.Events().size(), 1u);
    EXPECT_EQ(w.Events()[0], R"("params":"{\"Adblocker\":\"Detected\"}"})");

    ASSERT_TRUE(w.button->Press());
    EXPECT_FALSE(w.button->interactable) << "no second retry while one runs";
    EXPECT_FALSE(w.button->Press());
    w.Seconds(0.5);
    EXPECT_TRUE(w.button->interactable);
    EXPECT_TRUE(w.popup->activeSelf());
    EXPECT_FALSE(w.TraceOf("toast").empty());

    server.status = 200;
    ASSERT_TRUE(w.button->Press());
    w.Seconds(0.5);
    EXPECT_FALSE(w.popup->activeSelf());
    EXPECT_EQ(Time::timeScale, 1.f);
    std::vector<std::string> expected = {R"("params":"{\"Adblocker\":\"Detected\"}"})", R"("params":"{\"Adblocker\":\"Retry_attempt\"}"})",
                                         R"("params":"{\"Adblocker\":\"Fail\"}"})", R"("params":"{\"Adblocker\":\"Retry_attempt\"}"})",
                                         R"("params":"{\"Adblocker\":\"success\"}"})"};
    EXPECT_EQ(w.Events(), expected);
}

// The remote settings decide when the scene-change check runs: from the level after AdBlockerAfterXLevel
// on, and never with the panel switched off (a retry from a shown popup still probes).
TEST(AdBlockerTest, RemoteSettingsDecideWhenTheCheckRuns) {
    ScriptServer server;
    server.status = 404;
    struct Case {
        int afterLevel, visibleLevel;
        bool panel, checked;
    } cases[] = {{1, 1, true, true}, {3, 2, true, false}, {3, 3, true, true}, {1, 5, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.afterLevel << " " << c.visibleLevel << " " << c.panel);
        BlockerWorld w;
        AdBlockerDetector::ProbeAddress = server.Url();
        AdsRemoteSettings s;
        s.AdBlockerAfterXLevel = c.afterLevel;
        s.ShowAdBlockerPanel = c.panel;
        AdsManager::SetRemoteSettings(s);
        GameData::VisibleLevelId = c.visibleLevel;
        w.SceneChange();
        EXPECT_EQ(w.popup->activeSelf(), c.checked);
        if (!c.panel) {
            w.detector->Retry();
            w.Seconds(0.5);
            EXPECT_EQ(w.Events().back(), R"("params":"{\"Adblocker\":\"Fail\"}"})");
        }
    }
}

// What a blocker does to the address (no connection, a cut line, an answer that is not a success) shows
// the popup and reports "Detected"; a timeout, a failed secure connection and an address we do not
// request say nothing either way: no popup, no event, the game goes on. Each outcome is a real request
// on this machine.
TEST(AdBlockerTest, OnlyABlockersOutcomeCountsAsABlock) {
    ScriptServer server;
    RawPort refused(false), cut(true);
    const std::string local = "127.0.0.1:" + std::to_string(server.port);
    struct Case {
        const char* what;
        std::string url;
        int status;
        HttpFailure failure;
        bool blocked;
    } cases[] = {
        {"a success", "http://" + local + "/adsbygoogle.js", 200, HttpFailure::None, false},
        {"not found", "http://" + local + "/adsbygoogle.js", 404, HttpFailure::Status, true},
        {"unavailable", "http://" + local + "/adsbygoogle.js", 503, HttpFailure::Status, true},
        {"no connection", "http://127.0.0.1:" + std::to_string(refused.port) + "/adsbygoogle.js", 200, HttpFailure::Connect, true},
        {"a cut line", "http://127.0.0.1:" + std::to_string(cut.port) + "/adsbygoogle.js", 200, HttpFailure::Dropped, true},
        {"out of time", "http://" + local + "/slow.js", 200, HttpFailure::Timeout, false},
        {"a failed secure connection", "https://" + local + "/adsbygoogle.js", 200, HttpFailure::Tls, false},
        {"plain http beyond this machine", "http://ads.example.com/adsbygoogle.js", 200, HttpFailure::Refused, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.status = c.status;
        EXPECT_EQ(HttpGet({c.url, 0.5, 0.5, 64 * 1024}).failure, c.failure);
        BlockerWorld w;  // the probe's settings at their start values; these cases wait half a second
        AdBlockerDetector::ConnectSeconds = 0.5;
        AdBlockerDetector::TimeLimitSeconds = 0.5;
        AdBlockerDetector::ProbeAddress = c.url;
        w.SceneChange();
        w.Seconds(0.5);
        EXPECT_EQ(w.popup->activeSelf(), c.blocked);
        EXPECT_EQ(Time::timeScale, c.blocked ? 0.f : 1.f) << "a popup that is not shown pauses nothing";
        EXPECT_EQ(w.Events().size(), c.blocked ? 1u : 0u);
        int answers = 0;
        for (auto& l : w.TraceOf("probe"))
            answers += l.find(std::string("\"failure\":\"") + HttpFailureName(c.failure) + "\"") != std::string::npos;
        EXPECT_EQ(answers, 1);
    }
}

// The rule by libcurl's result code, for the outcomes a machine cannot stage: a connect timeout is code
// 28 like any timeout (its message says "Failed to connect", not "timed out"), a name that does not
// resolve is a block, a peer certificate that fails verification is not.
TEST(AdBlockerTest, CurlOutcomesToldApartByTheirCode) {
    struct Case {
        CURLcode code;
        long status;
        bool tooBig, blocked;
    } cases[] = {
        {CURLE_OK, 200, false, false},
        {CURLE_OK, 204, false, false},
        {CURLE_OK, 301, false, true},
        {CURLE_OK, 404, false, true},
        {CURLE_COULDNT_RESOLVE_HOST, 0, false, true},
        {CURLE_COULDNT_CONNECT, 0, false, true},
        {CURLE_GOT_NOTHING, 0, false, true},
        {CURLE_RECV_ERROR, 0, false, true},
        {CURLE_SEND_ERROR, 0, false, true},
        {CURLE_OPERATION_TIMEDOUT, 0, false, false},
        {CURLE_SSL_CONNECT_ERROR, 0, false, false},
        {CURLE_PEER_FAILED_VERIFICATION, 0, false, false},
        {CURLE_SSL_CACERT_BADFILE, 0, false, false},
        {CURLE_WRITE_ERROR, 200, true, false},
        {CURLE_OUT_OF_MEMORY, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << curl_easy_strerror(c.code) << " status " << c.status);
        HttpResult r;
        r.failure = ClassifyHttp(int(c.code), c.status, c.tooBig);
        EXPECT_EQ(AdBlockerDetector::CountsAsBlock(r), c.blocked) << HttpFailureName(r.failure);
    }
}

// Remote settings and the probe speak https; plain http only to this machine's loopback addresses.
TEST(AdBlockerTest, OnlyHttpsOrLoopbackHttpIsRequested) {
    struct Case {
        const char* url;
        bool requested;
    } cases[] = {
        {"https://pagead2.googlesyndication.com/pagead/js/adsbygoogle.js", true},
        {"https://example.com:8443/x", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.1.2.3/x", true},
        {"http://localhost:9/x", true},
        {"http://[::1]:9/x", true},
        {"http://example.com/x", false},
        {"http://127.0.0.1.example.com/x", false},
        {"http://127.0.0.1@example.com/x", false},
        {"http://10.0.0.1/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"not an address", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpAddressProblem(c.url).empty(), c.requested) << c.url;
}
