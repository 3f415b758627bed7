/*
 * Plays whole attempts through the game manager: start, failure, revival, finish, restart and the
 * scene reload that follows. FlowWorld writes small level templates to disk, keeps a fader and an
 * ad timer alive across loads and lets a scene builder create the runner, camera, level manager
 * and game manager afresh each time. The tests then call the manager, let game time pass and read
 * the stored level numbers and the trace. Two delays shape the waits: a completion takes effect
 * after five seconds, and a reload comes after a one-second fade-out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/camera/cam_follow.hpp"
#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/game/level_manager.hpp"
#include "game/game/scene_fader.hpp"
#include "fixtures/game_world.hpp"
#include "game/monetization/ads/ad_timer.hpp"
#include "game/player/player_animation_controller.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/scale_controller.hpp"
#include "game/ui/progression_handler.hpp"
#include "platform/camerarig/virtual_camera.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/ui.hpp"

using namespace jd;
namespace fs = std::filesystem;

namespace {
// The game scene reduced to what the game manager drives, rebuilt at every load like the real one;
// the fader and the ad timer survive loads as they do after the start-up scene.
struct FlowWorld : test::GameWorld {
    FlowWorld() {
        fs::path root = fs::path(dataDir) / "assets";
        fs::create_directories(root / "templates/levels");
        for (const char* n : {"a", "b", "race"}) std::ofstream(root / "templates/levels" / (std::string(n) + ".json")) << "{\"name\": \"" << n << "\"}";
        Content::SetRoot(root.string());
        // Templates cached by an earlier test must not stand in for the ones just written.
        Resources::ClearCache();

        GameObject* fader = Make("Fader");
        fader->AddComponent<SceneFader>()->fadeImage = fader->AddComponent<Image>();
        DontDestroyOnLoad(fader);  // as the start-up scene's fader is by the time the game scene loads
        Make("AdTimer")->AddComponent<AdTimer>();
        // The builder ignores the index: its one scene is the game scene, built anew by every
        // reload.
        engine.SetSceneBuilder([this](int, Scene& s) { return BuildGame(s); }, 1);
        engine.LoadSceneNow(0);
        Frames(2);
    }

    bool BuildGame(Scene& s) {
        s.name = "Game";
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* sliderGo = GameObject::Create("SizeSlider", canvas->transform());
        sliderGo->AddComponent<RectTransform>();
        auto* slider = sliderGo->AddComponent<Slider>();

        GameObject* camGo = GameObject::Create("FollowCam");
        auto* vcam = camGo->AddComponent<VirtualCamera>();
        auto* follow = camGo->AddComponent<CamFollow>();
        follow->_virtualCamera = vcam;

        GameObject* runner = GameObject::Create("Player");
        runner->tag = "Player";
        auto* body = runner->AddComponent<Rigidbody>();
        body->useGravity = false;
        runner->AddComponent<BoxCollider>();
        auto* move = runner->AddComponent<PlayerMovement>();
        move->rb = body;
        move->FollowCamera = follow;
        vcam->follow = runner->transform();
        GameObject* blob = GameObject::Create("Blob", runner->transform());
        auto* scale = blob->AddComponent<ScaleController>();
        scale->_ScaleSlider = slider;
        blob->AddComponent<Animator>();
        auto* anim = blob->AddComponent<PlayerAnimationController>();

        GameObject* gmGo = GameObject::Create("GameManager");
        auto* levels = gmGo->AddComponent<LevelManager>();
        // The starting z tells the rows apart, 1 for "a" and 2 for "b", so the runner's position
        // shows which row was set up.
        levels->Levels = {{"levels/a", {0, 0, 1}, {}, {}}, {"levels/b", {0, 0, 2}, {}, {}}};
        levels->VsLevels = {{"levels/race", {}, {}, {}}};
        auto* gm = gmGo->AddComponent<GameManager>();
        gm->levelManager = levels;
        gm->playerMovement = move;
        gm->scaleController = scale;
        gm->playerAnimationController = anim;
        gm->vCam = follow;
        return true;
    }

    GameManager* gm() { return GameManager::Instance.get(); }
    // Level events as sent, e.g. Sent("LVL_7", "_Start").
    int Sent(const std::string& level, const std::string& what) {
        // The event is JSON inside a JSON trace line, so its quotes appear with a backslash. The
        // quote right after the level name keeps LVL_1 from matching LVL_10.
        std::string needle = level + "\\\":\\\"" + what + "\\\"";
        int n = 0;
        for (auto& l : TraceOf("analytics")) n += l.find(needle) != std::string::npos;
        return n;
    }
    int InterstitialRequests(const std::string& placement) {
        int n = 0;
        for (auto& l : TraceOf("ad"))
            n += l.find("\"format\":\"interstitial\"") != std::string::npos &&
                 l.find("\"placement\":\"" + placement + "\"") != std::string::npos;
        return n;
    }
};
}  // namespace

// Tests that need a run therefore call StartGame twice: the first call leaves isGameStarted false,
// the second sets it and lets the runner go.
TEST(GameManagerTest, TheFirstStartAfterALoadIsSwallowedAndLaterOnesDoNothing) {
    FlowWorld w;
    ASSERT_NE(w.gm(), nullptr);
    w.gm()->StartGame();
    EXPECT_FALSE(w.gm()->isGameStarted);
    EXPECT_TRUE(w.gm()->playerMovement->TempStop);
    w.gm()->StartGame();
    EXPECT_TRUE(w.gm()->isGameStarted);
    EXPECT_FALSE(w.gm()->playerMovement->TempStop);
    w.gm()->StartGame();
    EXPECT_EQ(w.Sent("LVL_1", "_Start"), 1);
}

TEST(GameManagerTest, AnAttemptOfLevelSevenSendsItsNumberWithEveryEvent) {
    FlowWorld w;
    GameData::VisibleLevelId = 7;
    // VisibleLevelId is the number sent with the events, LevelNo the row index; different values
    // show which one is used.
    GameData::LevelNo = 1;
    w.gm()->StartGame();
    w.gm()->StartGame();
    w.gm()->LvlFail("Too small!");
    EXPECT_TRUE(w.gm()->isGameStarted);  // stays set after a failure
    w.gm()->Revive();
    w.gm()->OnFinishLine();
    // Past the five-second completion but short of the one-second fade after it, so the numbers
    // are read before the scene reloads.
    w.Seconds(5.1);
    EXPECT_EQ(w.Sent("LVL_7", "_Start"), 1);
    EXPECT_EQ(w.Sent("LVL_7", "_Fail"), 1);
    EXPECT_EQ(w.Sent("LVL_7", "_Complet"), 1);
    EXPECT_EQ(GameData::VisibleLevelId, 8);
    EXPECT_EQ(GameData::LevelNo, 2);
}

TEST(GameManagerTest, CompletingLevelOneAsksForNoInterstitialAndLevelTwoForOne) {
    struct Case {
        int visible;
        int requests;
    };
    for (Case c : {Case{1, 0}, Case{2, 1}}) {
        // A new world for each case clears the captured trace, so the counts start at zero.
        FlowWorld w;
        GameData::VisibleLevelId = c.visible;
        w.gm()->StartGame();
        w.gm()->StartGame();
        w.gm()->OnFinishLine();
        EXPECT_TRUE(w.gm()->isLevelComplete);
        // The two waits bracket the five-second delay: at 4.9 s the event is still missing, at 5.1
        // s it is there.
        w.Seconds(4.9);
        EXPECT_EQ(w.Sent("LVL_" + std::to_string(c.visible), "_Complet"), 0);
        w.Seconds(0.2);
        EXPECT_EQ(w.InterstitialRequests("LevelComplete"), c.requests) << "level " << c.visible;
        EXPECT_EQ(w.Sent("LVL_" + std::to_string(c.visible), "_Complet"), 1);
    }
}

TEST(GameManagerTest, TheCompletionFadesOutAndReloadsTheSceneWithTheNextRow) {
    FlowWorld w;
    w.gm()->StartGame();
    w.gm()->StartGame();
    // The reload destroys this manager and a new one becomes the Instance; the Ref turning false
    // proves that the scene was really rebuilt.
    Ref<GameManager> first(w.gm());
    w.gm()->OnFinishLine();
    w.Seconds(5.1 + 1.1);  // the delay, then a one-second fade-out
    EXPECT_FALSE(first);
    ASSERT_NE(w.gm(), nullptr);
    EXPECT_FALSE(w.gm()->isLevelComplete);
    EXPECT_EQ(GameData::LevelNo, 1);
    // The new level manager needs frames to load its template before obj can be read.
    w.Frames(2);
    EXPECT_EQ(w.gm()->levelManager->obj->name, "b");
}

TEST(GameManagerTest, ARestartKeepsTheLevelNumbersAndAsksForTheRestartInterstitial) {
    FlowWorld w;
    GameData::VisibleLevelId = 3;
    GameData::LevelNo = 1;
    w.gm()->StartGame();
    w.gm()->StartGame();
    Ref<GameManager> first(w.gm());
    w.gm()->RestartLevel();
    w.Seconds(1.2);
    EXPECT_FALSE(first);
    EXPECT_EQ(GameData::VisibleLevelId, 3);
    EXPECT_EQ(GameData::LevelNo, 1);
    EXPECT_EQ(w.Sent("LVL_3", "Restart"), 1);
    EXPECT_EQ(w.TraceOf("scene_reload").size(), 1u);
    EXPECT_EQ(w.InterstitialRequests("LevelRestart"), 1);
}

TEST(GameManagerTest, AReloadBeforeTheFiveSecondCompletionDropsIt) {
    FlowWorld w;
    w.gm()->StartGame();
    w.gm()->StartGame();
    w.gm()->OnFinishLine();
    w.gm()->RestartLevel();  // reloads after a one-second fade
    // The reload after one second takes the pending completion away with the old scene. Eight
    // seconds go past the five-second mark, so a completion that survived would show.
    w.Seconds(8);
    EXPECT_EQ(w.Sent("LVL_1", "_Complet"), 0);
    EXPECT_EQ(GameData::VisibleLevelId, 1);
    EXPECT_EQ(GameData::LevelNo, 0);
}

TEST(GameManagerTest, TheRunnerStartsAtTheRowsStartingPosition) {
    FlowWorld w;
    GameData::LevelNo = 1;
    // The first load already set up row 0, so the new LevelNo counts only after a reload. Without
    // StartGame the runner stays where the setup put it: z 2, the start of row "b".
    w.gm()->RestartLevel();
    w.Seconds(1.2);
    EXPECT_FLOAT_EQ(w.gm()->playerMovement->transform()->position().z, 2.f);
}
