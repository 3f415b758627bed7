#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "fixtures/game_run.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

using jd::test::GameRun;
using jd::test::TapEvery;

TEST(ScenarioTest, StartUpFadesIntoTheGameSceneTheSameWayEveryTime) {
    GameRun a("startup-a"), b("startup-b");
    a.Play("--seconds 8");
    b.Play("--seconds 8");
    ASSERT_EQ(a.exitCode, 0);
    auto scenes = a.Of("scene_loaded");
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["index"], 0);
    EXPECT_EQ(scenes[1]["index"], 1);
    auto fades = a.Of("fade");
    ASSERT_GE(fades.size(), 4u);
    EXPECT_EQ(fades[0]["direction"], "out");
    EXPECT_GE(fades[0]["t"].get<double>(), 5.0);  // after the bar is full
    EXPECT_EQ(fades[2]["direction"], "in");
    EXPECT_EQ(a.Raw(), b.Raw());
}

TEST(ScenarioTest, FiveLevelsInARowTheFifthARaceAgainstTheAIRunner) {
    GameRun r("five");
    // The bot sizes the blob for the hazards; the taps start the runs. Six or so levels: the ordered
    // catalogue is not used up yet.
    r.Script(TapEvery(0.5, 240));
    r.Play("--autoplay --script " + (r.dir / "script.txt").string() + " --seconds 240");
    ASSERT_EQ(r.exitCode, 0) << r.Raw().substr(0, 2000);

    std::vector<std::string> starts, completes;
    for (auto& e : r.Of("analytics")) {
        json p = json::parse(e["params"].get<std::string>());
        for (auto& [k, v] : p.items()) {
            if (v == "_Start") starts.push_back(k);
            if (v == "_Complet") completes.push_back(k);
        }
    }
    ASSERT_GE(completes.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(starts[size_t(i)], "LVL_" + std::to_string(i + 1));
        EXPECT_EQ(completes[size_t(i)], "LVL_" + std::to_string(i + 1));
    }
    auto levels = r.Of("level");
    ASSERT_GE(levels.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(levels[size_t(i)]["race"].get<bool>()) << i;
    EXPECT_TRUE(levels[4]["race"].get<bool>());
    // The AI runner runs in the race only: it starts with the fifth run, never before.
    std::vector<double> aiStarts;
    for (auto& e : r.Of("anim"))
        if (e["path"] == "AIPlayer/Blob" && e["trigger"] == "Run") aiStarts.push_back(e["t"].get<double>());
    ASSERT_EQ(aiStarts.size(), 1u);
    EXPECT_GT(aiStarts[0], levels[4]["t"].get<double>());
    EXPECT_LT(aiStarts[0], levels[5]["t"].get<double>());

    // Progress is stored as it went: every completion advanced both numbers once.
    jd::Log::SetConsole(false);
    ASSERT_TRUE(jd::PlayerPrefs::Open((r.dir / "data").string()));
    EXPECT_EQ(jd::PlayerPrefs::GetInt("LevelNo", -1), int(completes.size()));
    EXPECT_EQ(jd::PlayerPrefs::GetInt("VisibleLevelId", -1), int(completes.size()) + 1);
    jd::PlayerPrefs::Close();
}

namespace {
// The ad layer's own lines: requests ("placement", "shown") and the network clients' calls ("client").
std::vector<json> AdRequests(const GameRun& r, const std::string& format) {
    std::vector<json> out;
    for (auto& e : r.Of("ad"))
        if (e.contains("placement") && e["format"] == format) out.push_back(e);
    return out;
}
int ClientCalls(const GameRun& r, const std::string& kind) {
    int n = 0;
    for (auto& e : r.Of("ad")) n += e.contains("client") && e["kind"] == kind;
    return n;
}
}  // namespace

// Ten levels with networks that always fill: an interstitial at every completion from level 2 on and at
// extra requests only where the pacing allows: never within 10 s of game clock of the last one, and
// through the ad timer's gate (the level ends) not in the first 10 s either. Each closes by itself.
TEST(ScenarioTest, TenLevelsWithFullFillShowInterstitialsExactlyWherePacingAllows) {
    GameRun r("ads-fill-1");
    // Every ad stands the game still for its 5 s: a few more frames than game seconds.
    std::string script = TapEvery(0.5, 640);
    // Extra paced requests: before the first delay (the gate's test, not the paced show's), three seconds
    // of game clock after the level-2 ad, then well after it. The script's clock runs on under the ads, so
    // it is ahead of the game clock by 5 s after the first ad and by 10 s after the level-2 one (at 79.5).
    script += "at 8 ad interstitial LevelRestart\nat 92.5 ad interstitial LevelRestart\nat 110 ad interstitial LevelRestart\n";
    r.Script(script);
    r.Play("--autoplay --ads-fill 1 --script " + (r.dir / "script.txt").string() + " --seconds 640");
    ASSERT_EQ(r.exitCode, 0);

    int completes = 0;
    for (auto& e : r.Of("analytics"))
        if (e["params"].get<std::string>().find("_Complet") != std::string::npos) ++completes;
    ASSERT_GE(completes, 10);

    // The level ends go through the ad timer's fill animation between the pacing test and the show.
    auto gate = [](const json& e) { return e["placement"] == "LevelComplete" ? 0.5 : 0.0; };
    double lastShown = -1e9;
    int shownLevelEnds = 0, shownExtra = 0, refused = 0;
    for (auto& e : AdRequests(r, "interstitial")) {
        double t = e["t"].get<double>();
        SCOPED_TRACE(e.dump());
        if (e["shown"].get<bool>()) {
            EXPECT_TRUE(gate(e) == 0 || t - gate(e) > 10.0 - 1e-3) << "the gate waits for the first delay";
            EXPECT_GT(t - gate(e), lastShown + 10.0 - 1e-3);
            lastShown = t;
            (e["placement"] == "LevelComplete" ? shownLevelEnds : shownExtra) += 1;
        } else {
            EXPECT_TRUE((gate(e) > 0 && t <= 10.0 + 1e-3) || t <= lastShown + 10.0 + 1e-3);
            ++refused;
        }
    }
    EXPECT_EQ(shownLevelEnds, completes - 1) << "every completion from level 2 on";
    EXPECT_EQ(shownExtra, 2);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(ClientCalls(r, "show"), shownLevelEnds + shownExtra);
    EXPECT_EQ(ClientCalls(r, "close"), ClientCalls(r, "show"));
    EXPECT_EQ(ClientCalls(r, "hidden"), ClientCalls(r, "show"));

    // Each ad stood the game still: the next level neither loaded nor faded in behind a level-end ad,
    // whose fade-out takes its one second of game clock however long the ad was up.
    r.ExpectTheGameStoodStillUnderEveryAd();
    auto ads = r.FullScreenAds();
    int fadesAcrossAnAd = 0;
    auto fades = r.Of("fade");
    for (size_t i = 0; i + 1 < fades.size(); ++i) {
        if (fades[i]["direction"] != "out" || fades[i]["phase"] != "start") continue;
        const json& end = fades[i + 1];
        ASSERT_EQ(end["phase"], "end");
        EXPECT_NEAR(end["t"].get<double>() - fades[i]["t"].get<double>(), 1.0, 2.0 / 60.0);
        for (auto& ad : ads)
            fadesAcrossAnAd += ad.shownFrame > fades[i]["frame"].get<int>() && ad.closedFrame < end["frame"].get<int>();
    }
    EXPECT_EQ(fadesAcrossAnAd, shownLevelEnds);
    EXPECT_EQ(r.ReportedPlacements(), r.ShownPlacements()) << "each placement event names the ad that played";
}

// Networks that never fill: no ad shows, and the game never waits for one — the game clock goes on in
// every frame and each completion still leads to the next level.
TEST(ScenarioTest, WithNoFillNoAdShowsAndTheGameNeverWaits) {
    GameRun r("ads-fill-0");
    r.Script(TapEvery(0.5, 200));
    r.Play("--autoplay --ads-fill 0 --script " + (r.dir / "script.txt").string() + " --seconds 200");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(ClientCalls(r, "show"), 0);
    EXPECT_GT(ClientCalls(r, "load_failed"), 0);
    for (auto& e : AdRequests(r, "interstitial")) EXPECT_FALSE(e["shown"].get<bool>()) << e.dump();
    for (auto& e : r.trace) {
        double expected = e["frame"].get<double>() / 60.0;
        ASSERT_NEAR(e["t"].get<double>(), expected, 0.02) << e.dump();
    }
    EXPECT_GE(r.Of("level").size(), 5u);
}

// In the consent region the form comes up during start-up; the player's "do not consent" reaches every
// client: the attribution partner record, the analytics backend's four consent types, the primary
// network's consent flag and the secondary network's requests ("npa" 1).
TEST(ScenarioTest, ConsentInTheRegionShowsTheFormAndTheAnswerReachesEveryClient) {
    GameRun r("consent-eea");
    r.Script("at 3 click ConsentForm/Card/DoNotConsent\nat 12 quit\n");
    r.Play("--consent eea --script " + (r.dir / "script.txt").string() + " --seconds 12");
    ASSERT_EQ(r.exitCode, 0);
    bool formShown = false, answered = false;
    for (auto& e : r.Of("consent")) {
        formShown |= e["kind"] == "form_shown";
        answered |= e["kind"] == "form_answered" && e["detail"] == "do not consent";
    }
    EXPECT_TRUE(formShown);
    EXPECT_TRUE(answered);
    auto sharing = r.Of("attribution");
    ASSERT_FALSE(sharing.empty());
    EXPECT_EQ(sharing[0]["options"], json::parse(R"({"eea":"1","ad_personalization":"0","ad_user_data":"0"})"));
    bool backendDenied = false, primaryTold = false;
    int secondaryRequests = 0, personalisedRequests = 0;
    for (auto& e : r.Of("analytics"))
        backendDenied |= e["kind"] == "consent" && e["params"] == R"({"AdStorage":"Denied","AnalyticsStorage":"Denied","AdUserData":"Denied","AdPersonalization":"Denied"})";
    for (auto& e : r.Of("ad")) {
        if (!e.contains("client")) continue;
        primaryTold |= e["client"] == "primary_ads" && e["format"] == "has_user_consent" && e["detail"] == "false";
        if (e["client"] == "secondary_ads" && (e["kind"] == "load" || e["kind"] == "view_create")) {
            ++secondaryRequests;
            personalisedRequests += e["detail"].get<std::string>().find("npa=0") != std::string::npos;
        }
    }
    EXPECT_TRUE(backendDenied);
    EXPECT_TRUE(primaryTold);
    EXPECT_GT(secondaryRequests, 0);
    EXPECT_EQ(personalisedRequests, 0);
}

// Offline: the no-internet popup shows, the ad layer waits for a connection, and the levels still play.
TEST(ScenarioTest, OfflineThePopupShowsAndTheGameStillPlays) {
    GameRun r("offline");
    r.Script(TapEvery(0.5, 100));
    r.Play("--autoplay --offline --script " + (r.dir / "script.txt").string() + " --seconds 100");
    ASSERT_EQ(r.exitCode, 0);
    int popups = 0, completes = 0;
    for (auto& e : r.Of("analytics")) {
        std::string p = e["params"].get<std::string>();
        popups += p.find(R"({"Monetization":{"InternetPopup":"Show"}})") != std::string::npos;
        completes += p.find("_Complet") != std::string::npos;
    }
    EXPECT_EQ(popups, 1);
    EXPECT_GE(completes, 2);
    EXPECT_TRUE(r.Of("ads_startup").empty());
    for (auto& e : r.Of("ad")) EXPECT_FALSE(e.contains("client") && e["kind"] == "load") << e.dump();
}

// The script closes a rewarded ad early (no reward) or watches it to its end (the reward comes).
TEST(ScenarioTest, AScriptClosesOrWatchesARewardedAd) {
    GameRun r("ad-verbs");
    r.Script("at 7 ad rewarded Shield\nat 9 ad close\nat 20 ad rewarded Shield\nat 22 ad watch\nat 30 quit\n");
    r.Play("--ads-fill 1 --script " + (r.dir / "script.txt").string() + " --seconds 30");
    ASSERT_EQ(r.exitCode, 0);
    std::vector<std::string> closes;
    for (auto& e : r.Of("ad"))
        if (e.contains("client") && e["kind"] == "close") closes.push_back(e["detail"].get<std::string>());
    EXPECT_EQ(closes, (std::vector<std::string>{"closed early", "reward earned"}));
    auto rewards = r.Of("reward");
    ASSERT_EQ(rewards.size(), 1u);
    int watched = 0;
    for (auto& e : r.Of("script"))
        if (e["args"] == "watch") watched = e["frame"].get<int>();
    EXPECT_GE(rewards[0]["frame"].get<int>(), watched) << "the reward comes with the watched ad, not before";
}

// Leaving the app and coming back shows an app-open ad, but not on the very first launch (none was
// loaded at start); the second launch from the same data folder has one ready and shows it.
TEST(ScenarioTest, ReturningToTheForegroundShowsAnAppOpenAdExceptOnTheFirstLaunch) {
    GameRun r("app-open");
    r.Script("at 12 app background\nat 14 app foreground\nat 20 quit\n");
    auto appOpenShows = [&] {
        std::vector<double> at;
        for (auto& e : r.Of("ad"))
            if (e.contains("client") && e["client"] == "primary_ads" && e["kind"] == "show" &&
                e["format"] == "appopen")
                at.push_back(e["t"].get<double>());
        return at;
    };
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE(launch == 1 ? "first launch" : "second launch");
        r.trace.clear();
        r.Play("--ads-fill 1 --script " + (r.dir / "script.txt").string() + " --seconds 20");
        ASSERT_EQ(r.exitCode, 0) << r.Raw().substr(0, 2000);
        int states = 0;
        for (auto& e : r.Of("ad")) states += e.contains("kind") && e["kind"] == "app_state";
        EXPECT_EQ(states, 2) << "background and foreground reach the secondary client";
        std::vector<double> shows = appOpenShows();
        if (launch == 1) {
            EXPECT_TRUE(shows.empty());
        } else {
            ASSERT_EQ(shows.size(), 1u);
            EXPECT_GE(shows[0], 14.0) << "shown on the return, not at start";
        }
    }
}

// A player who never touches the slider runs level 7 at the start size into its saw rail and then its
// fight: the blob loses its arms, is beaten with "Your height is smaller than enemy", stops where it died,
// the "LevelFail" interstitial is
// asked for 2 s later, the fail panel opens 4 s after the death with the revive offer, and 5 s after that
// only the skip button is left. The level never finishes.
TEST(ScenarioTest, AtTheStartSizeTheSawsCutTheBlobToDeathAndThePanelEndsWithTheSkipButton) {
    GameRun r("cut-to-death");
    r.Script("at 1 tap\nat 40 quit\n");
    r.Play("--scene 1 --level 7 --script " + (r.dir / "script.txt").string() + " --seconds 40");
    ASSERT_EQ(r.exitCode, 0) << r.Raw().substr(0, 2000);

    auto deaths = r.Of("death");
    ASSERT_EQ(deaths.size(), 1u) << "one death, however many blades follow";
    EXPECT_EQ(deaths[0]["reason"], "Your height is smaller than enemy");
    const double died = deaths[0]["t"].get<double>();
    int cutsBefore = 0;
    for (auto& c : r.Of("cut")) cutsBefore += c["t"].get<double>() <= died;
    EXPECT_GE(cutsBefore, 1) << "parts were cut before the death";
    for (auto& s : r.Of("runner")) {
        if (s["t"].get<double>() < died) {
            ASSERT_NEAR(s["size"].get<double>(), 0.35, 1e-3) << "the start size";
        }
    }
    EXPECT_TRUE(r.Of("finish").empty()) << "a failed level never finishes";
    // The body stopped where it died: every later sample is within a step of the first one after it.
    std::vector<double> zs;
    for (auto& s : r.Of("runner"))
        if (s["t"].get<double>() > died + 0.5) zs.push_back(s["z"].get<double>());
    ASSERT_FALSE(zs.empty());
    EXPECT_NEAR(zs.back(), zs.front(), 0.05);

    int fails = 0;
    for (auto& e : r.Of("analytics")) fails += e["params"].get<std::string>().find("_Fail") != std::string::npos;
    EXPECT_EQ(fails, 1);
    double interstitial = -1, panel = -1, skip = -1;
    for (auto& e : r.Of("ad"))
        if (e["placement"] == "LevelFail") interstitial = e["t"].get<double>();
    for (auto& e : r.Of("fail_panel")) {
        if (e["shows"] == "panel") panel = e["t"].get<double>();
        if (e["shows"] == "skip") skip = e["t"].get<double>();
    }
    const double frame = 1.0 / 60.0 + 1e-6;
    EXPECT_NEAR(interstitial - died, 2.0, frame);
    EXPECT_NEAR(panel - died, 4.0, frame);
    EXPECT_NEAR(skip - panel, 5.0, frame);
    bool skipShown = false, reviveHidden = false;
    for (auto& e : r.Of("ui")) {
        if (e["path"] == "Canvas/FailPanel/Card/SkipButton" && e["shown"] == true) skipShown = true;
        if (e["path"] == "Canvas/FailPanel/Card/ReviveBtn" && e["shown"] == false) reviveHidden = true;
    }
    EXPECT_TRUE(skipShown);
    EXPECT_TRUE(reviveHidden);
}

// The rewards across a restart, with networks that always fill and every ad watched: level 1
// completed, then on level 2's waiting screen the pre-run offer declined, a hat and a skin unlocked in the
// shops and a shield taken from the start button; forced onto the saw level, the shielded blob passes the
// arm saws that cut a blob of its size, wins the fight behind them and the leg saws after the shield's 5 s
// do cut it. The next start of the program finds the hat and the skin worn.
TEST(ScenarioTest, AShieldedBlobPassesTheSawsAndUnlockedWearablesAreWornAfterARestart) {
    GameRun first("rewards");
    first.Play("--autoplay --seconds 48");
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(first.Of("finish").size(), 1u) << "level 1 completed";

    GameRun second("rewards-2");
    fs::remove_all(second.dir / "data");
    fs::copy(first.dir / "data", second.dir / "data", fs::copy_options::recursive);
    // Level 2's rating popup comes up once the offer is gone; "not now" puts it away.
    second.Script(
        "at 6.5 click Canvas/AccessoryOffer/Window/NoThanksBtn\n"
        "at 7 click Services/FakeRating/Popup/Card/Close\n"
        "at 7.5 click Canvas/ShopBtn\n"
        "at 8.1 click Canvas/ShopPanel/Sheet/Items/Grid/Item1/Locked/Ad\n"
        "at 8.3 ad watch\n"
        "at 9.5 click Canvas/ShopPanel/Sheet/SkinsTab\n"
        "at 9.8 click Canvas/ShopPanel/Sheet/Skins/Grid/Skin5/Locked\n"
        "at 10 click Canvas/ShopPanel/Sheet/Skins/Grid/Skin5/SelectedLocked/Ad\n"
        "at 10.2 ad watch\n"
        "at 11.5 click Canvas/ShopPanel/Toggles/Close\n"
        "at 12.5 click Canvas/StartWithShieldBtn\n"
        "at 12.7 ad watch\n"
        "at 13.9 slider 0.65\n"
        "at 14 tap\n"
        "at 14.5 tap\n");
    second.Play("--ads-fill 1 --level 7 --script " + (second.dir / "script.txt").string() + " --seconds 30");
    ASSERT_EQ(second.exitCode, 0);
    auto has = [](const json& e, const char* key, const char* value) { return e.contains(key) && e[key] == value; };
    int shields = 0, shieldAds = 0, spared = 0, cutAfter = 0;
    double shieldEnd = -1;
    for (auto& e : second.trace) {
        shieldAds += e["type"] == "ad" && has(e, "placement", "Shield") && e["shown"] == true;
        if (e["type"] == "reward" && has(e, "kind", "shield")) {
            if (e.contains("ended")) {
                shieldEnd = e["t"].get<double>();
            } else {
                ++shields;
            }
        }
        if (e["type"] == "hazard" && e["what"].get<std::string>().find("SawsArms") != std::string::npos) {
            spared += e["what"].get<std::string>().find("spared the shielded blob") != std::string::npos;
            EXPECT_EQ(e["what"].get<std::string>().find(" cut "), std::string::npos) << "the arms stay on";
        }
        if (e["type"] == "cut" && shieldEnd > 0) ++cutAfter;
        if (e["type"] == "cut") {
            EXPECT_GT(shieldEnd, 0.0) << "no cut while shielded: " << e.dump();
        }
    }
    EXPECT_EQ(shieldAds, 1);
    EXPECT_EQ(shields, 1);
    EXPECT_EQ(spared, 1);
    EXPECT_GT(cutAfter, 0) << "the same size is cut once the shield is gone";
    int unlocks = 0;
    for (auto& e : second.Of("shop")) unlocks += e["action"] == "unlock";
    EXPECT_EQ(unlocks, 2);

    GameRun third("rewards-3");
    fs::remove_all(third.dir / "data");
    fs::copy(second.dir / "data", third.dir / "data", fs::copy_options::recursive);
    third.Play("--ads-fill 1 --seconds 8");
    ASSERT_EQ(third.exitCode, 0);
    int hat = -2, skin = -2;
    for (auto& e : third.Of("worn")) (e["what"] == "skin" ? skin : hat) = e["item"].get<int>();
    EXPECT_EQ(hat, 1) << "the top hat";
    EXPECT_EQ(skin, 5);
}
