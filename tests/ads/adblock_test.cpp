/*
 * Runs AdBlockerDetector against a local HTTP server whose status code the test changes between
 * checks. BlockerWorld builds the popup, retry button and detector, and SceneChange raises the
 * engine event that starts a check and then waits for its outcome. Results are read from the
 * popup, Time::timeScale and the analytics trace. The detector's settings are static, so each
 * world sets them again, and the probe address must be set before the first scene change.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "game/game/game_data.hpp"
#include "game/game_world.hpp"
#include "game/monetization/ad_blocker_detector.hpp"
#include "game/monetization/ads_manager.hpp"
#include "platform/device/reachability.hpp"
#include "platform/ui/ui.hpp"

using namespace jd;

namespace {
// The ad-script address on 127.0.0.1: it answers with whatever status the test sets.
struct ScriptServer {
    httplib::Server http;
    std::thread thread;
    // Atomic because the handler reads it on a server thread while the test writes it.
    std::atomic<int> status{200};
    int port = 0;
    ScriptServer() {
        http.Get("/adsbygoogle.js", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status.load();
            res.set_content("/* ads */", "application/javascript");
        });
        // Binding here, before the thread starts, fixes the port so that Url() is valid as soon as
        // the constructor returns. Listening blocks until stop(), hence the separate thread.
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
    }
    ~ScriptServer() {
        // Stopping first lets the listening call return; join would otherwise wait forever, and
        // destroying a joinable thread ends the program.
        http.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/adsbygoogle.js"; }
};

struct BlockerWorld : test::GameWorld {
    BlockerWorld() {
        Reachability::Force(true);
        // Static settings left by an earlier world would otherwise decide whether the check runs.
        AdsManager::m_Remote.reset();
        // Shorter than the 0.5 seconds the tests wait after a scene change or a retry.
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
        // The click is wired here, so Press() on the button runs Retry() before it returns.
        button->onClick.Subscribe([this] { detector->Retry(); });
    }
    ~BlockerWorld() {
        // The detector pauses by setting this global to 0, which would freeze the game clock of
        // the next test.
        Time::timeScale = 1.f;
        Reachability::Force(std::nullopt);
    }
    void SceneChange() {
        // The same scene is passed on both sides: the event alone triggers the check, and nothing
        // is loaded.
        engine.activeSceneChanged.Invoke(engine.activeScene(), engine.activeScene());
        Seconds(0.5);
    }
    // Cuts each matching line down to its "params" part, so comparisons ignore the fields before
    // it. A matching line without that key would make substr throw.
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
    // The refused press must not count as an attempt: the full list below has exactly two
    // Retry_attempt entries, one for each accepted press.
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
    // The script stays blocked throughout, so a visible popup means that the check ran.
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
            // Called directly because the button sits under a hidden popup. The closing "Fail"
            // event shows that the probe went out and got the 404.
            w.detector->Retry();
            w.Seconds(0.5);
            EXPECT_EQ(w.Events().back(), R"("params":"{\"Adblocker\":\"Fail\"}"})");
        }
    }
}
