// The ads as a new player meets them, on the real program: the game waits under every full-screen ad,
// the revive offer is seen in full, a revive is one ad, one popup at a time, and nothing the ad layer is
// given in secret reaches the trace, the log or events.jsonl.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/game_run.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using jd::test::GameRun;

namespace {

// The level 10 run straight from the game scene with ads that always fill: the blob at its start size
// loses a fight past the first interstitial delay, the "LevelFail" interstitial comes 2 s later (through
// the ad timer's 0.5 s gate) and the fail panel 4 s after the death.
constexpr const char* kFailRun = "--scene 1 --level 10 --ads-fill 1";

int Frame(const json& e) { return e["frame"].get<int>(); }
double Clock(const json& e) { return e["t"].get<double>(); }

// The first event of the type whose `key` has `value` (null when none); a copy, as Of() returns copies.
std::optional<json> First(const GameRun& r, const char* type, const char* key, const char* value) {
    for (auto& e : r.Of(type))
        if (e.contains(key) && e[key] == value) return e;
    return std::nullopt;
}

}  // namespace

// However the fail's ad ends, closed early or watched to its end, the game waited under it: the death,
// the ad and the panel keep their game times (2.5 s and 4 s after the death), the panel opens only once
// the ad has gone, and its revive offer is on screen for its whole 5 s, 300 frames.
TEST(FairAdsTest, AFailsAdClosedEarlyOrWatchedToItsEndLeavesTheReviveOfferItsFiveSeconds) {
    GameRun watched("fail-ad-watched");
    watched.Script("at 1 tap\nat 40 quit\n");
    watched.Play(std::string(kFailRun) + " --script " + watched.ScriptPath() + " --seconds 40");
    ASSERT_EQ(watched.exitCode, 0) << watched.Raw().substr(0, 2000);
    auto ads = watched.FullScreenAds();
    ASSERT_EQ(ads.size(), 1u) << "--scene 1 with --ads-fill starts the ad layer as the splash does";
    // Until the first ad the script's clock is the game clock: close the same ad a second after it came.
    const double closeAt = ads[0].t + 1.0;

    GameRun early("fail-ad-closed");
    early.Script("at 1 tap\nat " + std::to_string(closeAt) + " ad close\nat 40 quit\n");
    early.Play(std::string(kFailRun) + " --script " + early.ScriptPath() + " --seconds 40");
    ASSERT_EQ(early.exitCode, 0);

    struct Case {
        const char* name;
        const GameRun& run;
        int adFrames;  // how long the ad was up
    } cases[] = {{"watched to its end", watched, 300}, {"closed after a second", early, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun& r = c.run;
        auto shown = r.FullScreenAds();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].format, "interstitial");
        EXPECT_NEAR(shown[0].closedFrame - shown[0].shownFrame, c.adFrames, 1);
        EXPECT_EQ(r.ShownPlacements(), std::vector<std::string>{"interstitial:LevelFail"});
        EXPECT_EQ(r.ReportedPlacements(), r.ShownPlacements());
        r.ExpectTheGameStoodStillUnderEveryAd();

        auto deaths = r.Of("death");
        ASSERT_EQ(deaths.size(), 1u);
        const auto panel = First(r, "fail_panel", "shows", "panel");
        const auto skip = First(r, "fail_panel", "shows", "skip");
        ASSERT_TRUE(panel && skip);
        EXPECT_NEAR(shown[0].t - Clock(deaths[0]), 2.5, 1.5 / 60.0);
        EXPECT_NEAR(Clock(*panel) - Clock(deaths[0]), 4.0, 1.5 / 60.0);
        EXPECT_GT(Frame(*panel), shown[0].closedFrame) << "the panel opens after the ad, not behind it";
        EXPECT_NEAR(Clock(*skip) - Clock(*panel), 5.0, 1.5 / 60.0);
        EXPECT_NEAR(Frame(*skip) - Frame(*panel), 300, 1) << "five seconds on screen";
    }
}

// A revive is one ad: pressing revive plays the "GamePlay_Revive" rewarded ad and nothing after it; its
// reward brings the blob back with the revive's 5-second shield at once, and the blob runs on only once
// the ad is closed, from where it died.
TEST(FairAdsTest, AReviveIsOneAdAndTheBlobWaitsBehindIt) {
    GameRun first("revive-timing");
    first.Script("at 1 tap\nat 40 quit\n");
    first.Play(std::string(kFailRun) + " --script " + first.ScriptPath() + " --seconds 40");
    const auto opened = First(first, "fail_panel", "shows", "panel");
    ASSERT_TRUE(opened);
    // The script's clock is ahead of the game clock by the fail ad's 5 s: the panel opened at its frame.
    const double panelAt = Frame(*opened) / 60.0;

    GameRun r("revive");
    r.Script("at 1 tap\nat " + std::to_string(panelAt + 1.0) + " click Canvas/FailPanel/Card/ReviveBtn\nat " +
             std::to_string(panelAt + 3.0) + " ad watch\nat 45 quit\n");
    r.Play(std::string(kFailRun) + " --script " + r.ScriptPath() + " --seconds 45");
    ASSERT_EQ(r.exitCode, 0) << r.Raw().substr(0, 2000);
    EXPECT_EQ(r.ShownPlacements(), (std::vector<std::string>{"interstitial:LevelFail", "rewarded:GamePlay_Revive"}));
    EXPECT_EQ(r.ReportedPlacements(), r.ShownPlacements());
    for (auto& e : r.Of("ad")) EXPECT_FALSE(e.contains("placement") && e["placement"] == "Shield") << e.dump();
    auto ads = r.FullScreenAds();
    ASSERT_EQ(ads.size(), 2u) << "one ad for the fail, one for the revive, none more";
    r.ExpectTheGameStoodStillUnderEveryAd();

    const auto revived = First(r, "fail_panel", "shows", "nothing (revived)");
    ASSERT_TRUE(revived);
    EXPECT_EQ(Frame(*revived), ads[1].closedFrame) << "the reward comes with the closed ad";
    int shields = 0;
    for (auto& e : r.Of("reward")) {
        if (e["kind"] != "shield" || e.contains("ended")) continue;
        ++shields;
        EXPECT_EQ(Frame(e), Frame(*revived));
        EXPECT_EQ(e["seconds"].get<double>(), 5.0);
    }
    EXPECT_EQ(shields, 1);
    // From where it died it runs on after the ad.
    double diedAt = 0, lastBefore = 0, laterZ = 0;
    for (auto& s : r.Of("runner")) {
        if (Frame(s) <= ads[1].shownFrame) lastBefore = s["z"].get<double>();
        if (Clock(s) < Clock(r.Of("death")[0]) + 0.5) diedAt = s["z"].get<double>();
        if (Frame(s) > ads[1].closedFrame && Clock(s) < Clock(*revived) + 2.0) laterZ = s["z"].get<double>();
    }
    EXPECT_NEAR(lastBefore, diedAt, 0.1) << "stopped where it died, under both ads";
    EXPECT_GT(laterZ - lastBefore, 5.0) << "runs on once the ad is closed";
}

// Level 2's rating popup waits its turn: not over the pre-run offer, but once the offer is declined.
// "Not now" puts it away unrated; the next time level 2 asks (the next launch) it comes back after the
// offer again, and it goes as soon as the run starts: never over the track, never on level 3.
TEST(FairAdsTest, TheRatingPopupWaitsItsTurnAndClosesUnrated) {
    GameRun level1("rating-1");
    level1.Play("--autoplay --seconds 48");
    ASSERT_EQ(level1.Of("finish").size(), 1u) << "level 1 completed";

    auto copyData = [](const GameRun& from, GameRun& to) {
        fs::remove_all(to.dir / "data");
        fs::copy(from.dir / "data", to.dir / "data", fs::copy_options::recursive);
    };
    auto shownAt = [](const GameRun& r, const std::string& path, bool shown) {
        std::vector<int> frames;
        for (auto& e : r.Of("ui"))
            if (e["path"] == path && e["shown"] == shown) frames.push_back(Frame(e));
        return frames;
    };
    const std::string popup = "Services/FakeRating/Popup";

    GameRun first("rating-2");
    copyData(level1, first);
    first.Script("at 6.5 click Canvas/AccessoryOffer/Window/NoThanksBtn\nat 6.5 click Canvas/ShieldOffer/Window/NoThanksBtn\n"
                 "at 7.5 click Services/FakeRating/Popup/Card/Close\nat 9 quit\n");
    first.Play("--script " + first.ScriptPath() + " --seconds 9");
    ASSERT_EQ(first.exitCode, 0);
    std::vector<int> offerGone;
    for (const char* offer : {"Canvas/AccessoryOffer", "Canvas/ShieldOffer"})
        for (int f : shownAt(first, offer, false)) offerGone.push_back(f);
    ASSERT_EQ(offerGone.size(), 1u) << "one pre-run offer, declined";
    auto up = shownAt(first, popup, true);
    auto down = shownAt(first, popup, false);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0], offerGone[0] + 1) << "it waited for the offer, and came right after it";
    ASSERT_EQ(down.size(), 1u) << "'not now' closes it";
    for (auto& e : first.Of("analytics")) EXPECT_EQ(e["params"].get<std::string>().find("Rate"), std::string::npos);

    // The next launch is level 2 again: the popup waits for the offer again; the bot starts the run and
    // the popup goes with that; level 2 finishes and level 3 never shows it.
    GameRun second("rating-3");
    copyData(first, second);
    second.Script("at 6.5 click Canvas/AccessoryOffer/Window/NoThanksBtn\nat 6.5 click Canvas/ShieldOffer/Window/NoThanksBtn\n");
    second.Play("--autoplay --script " + second.ScriptPath() + " --seconds 70");
    ASSERT_EQ(second.exitCode, 0);
    up = shownAt(second, popup, true);
    down = shownAt(second, popup, false);
    ASSERT_EQ(up.size(), 1u) << "back at the next offer of level 2, and only then";
    ASSERT_EQ(down.size(), 1u);
    auto levels = second.Of("level");
    ASSERT_GE(levels.size(), 2u) << "level 3 loaded";
    EXPECT_LT(up[0], Frame(levels[1]));
    int started = 0;
    for (auto& e : second.Of("analytics"))
        if (e["params"].get<std::string>().find("_Start") != std::string::npos && !started) started = Frame(e);
    EXPECT_EQ(down[0], started) << "gone as the run starts";
}

// The primary network's SDK key and the metrics API key are settings the clients need, never text for
// the trace, the log or events.jsonl: the key option is traced as "redacted".
TEST(FairAdsTest, NoKeyReachesTheTraceTheLogOrTheEventsFile) {
    GameRun r("keys");
    const std::string sdkKey = "jd-sdk-key-6fd1c0b2a98e4f57";
    const std::string apiKey = "5c2a9e1f-7b3d-4e8a-9f60-1d2b3c4e5f6a";
    fs::copy(JD_SOURCE_DIR "/assets", r.dir / "assets", fs::copy_options::recursive);
    {
        json services = json::parse(GameRun::File(r.dir / "assets/services.json"));
        services["metrics"]["apiKey"] = apiKey;
        std::ofstream(r.dir / "assets/services.json") << services.dump(1);
        const fs::path tmpl = r.dir / "assets/templates/game/services.json";
        std::string text = GameRun::File(tmpl);
        const std::string empty = R"("PrimarySDKKey": "")";
        ASSERT_NE(text.find(empty), std::string::npos);
        text.replace(text.find(empty), empty.size(), R"("PrimarySDKKey": ")" + sdkKey + "\"");
        std::ofstream(tmpl) << text;
    }
    r.Script("at 12 quit\n");
    r.Play("--assets " + (r.dir / "assets").string() + " --ads-fill 1 --script " + r.ScriptPath() + " --seconds 12");
    ASSERT_EQ(r.exitCode, 0);
    bool told = false;
    for (auto& e : r.Of("ad"))
        told |= e.contains("client") && e["kind"] == "option" && e["format"] == "sdk_key" && e["detail"] == "redacted";
    EXPECT_TRUE(told) << "the network was given a key";
    ASSERT_FALSE(r.Of("metrics").empty()) << "the metrics client was activated";
    for (const fs::path& file : {r.dir / "trace.jsonl", r.dir / "data/jellydash.log", r.dir / "data/events.jsonl", r.dir / "out.txt"}) {
        SCOPED_TRACE(file.string());
        const std::string text = GameRun::File(file);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find(sdkKey), std::string::npos);
        EXPECT_EQ(text.find(apiKey), std::string::npos);
    }
}

// A shipped launch without a remote source, and with a consent client that fails: no error-level line
// but the level loader's milestone (the finish count), and the ads requested are non-personalised.
TEST(FairAdsTest, ALaunchWithoutRemoteSourceAndWithAConsentErrorIsQuietAndServesNonPersonalisedAds) {
    GameRun r("quiet-launch");
    r.Play("--consent error --ads-fill 1 --seconds 12");
    ASSERT_EQ(r.exitCode, 0);
    for (auto& e : r.Of("log")) {
        if (e["level"] != "error") continue;
        EXPECT_TRUE(e["message"] == "0" || e["message"].get<std::string>().rfind("[native] Consent UpdateError", 0) == 0)
            << e.dump();
    }
    int requests = 0, personalised = 0;
    for (auto& e : r.Of("ad")) {
        if (!e.contains("client") || e["client"] != "secondary_ads" || (e["kind"] != "load" && e["kind"] != "view_create")) continue;
        ++requests;
        personalised += e["detail"].get<std::string>().find("npa=0") != std::string::npos;
    }
    EXPECT_GT(requests, 0);
    EXPECT_EQ(personalised, 0) << "consent that could not be learned is not given";
}

// The first launch's how-to-play card goes when the run starts, however it starts: a tap on the card, the
// start input behind it, or the bot, which never taps the card.
TEST(FairAdsTest, TheHowToPlayCardGoesWhenTheRunStarts) {
    const std::string card = "Canvas/TutorialPanel";
    struct Case {
        const char* name;
        const char* args;
        const char* script;
    } const cases[] = {{"bot", "--autoplay", ""}, {"tap", "", "at 1 tap\nat 1.3 tap\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun r(std::string("card-") + c.name);
        r.Script(c.script);
        r.Play(std::string("--scene 1 --level 1 --seconds 6 ") + c.args + " --script " + r.ScriptPath());
        ASSERT_EQ(r.exitCode, 0);
        int shown = -1, gone = -1, started = -1;
        for (auto& e : r.trace) {
            if (e["type"] == "ui" && e["path"] == card) (e["shown"] == true ? shown : gone) = Frame(e);
            if (e["type"] == "analytics" && started < 0 && e["params"].get<std::string>().find("_Start") != std::string::npos)
                started = Frame(e);
        }
        ASSERT_GE(shown, 0) << "a first launch shows the card";
        ASSERT_GE(started, 0) << "the run started";
        EXPECT_GE(gone, shown) << "the card went";
        EXPECT_LE(gone, started + 1) << "with the start of the run";
    }
}
