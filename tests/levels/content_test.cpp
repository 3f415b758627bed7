/*
 * Checks the shipped level content against the code that uses it, first as data and then by
 * playing it. Tests that need the catalogue spawn its template through Catalogue and read the rows
 * of its LevelManager, whose paths lead to the level templates. Others step the sky and the race
 * cutscene directly, and the last ones send a physics body down whole levels in simulated time.
 * The race counter is a static that the LevelsWorld constructor sets to 0, so a test must build
 * its world before changing it.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/camera/ai_on_specific_level.hpp"
#include "game/camera/multi_env.hpp"
#include "game/game/level_manager.hpp"
#include "game/level_objects/chest_ending.hpp"
#include "game/level_objects/jump_behaviour.hpp"
#include "game/level_objects/speed_slow.hpp"
#include "game/level_objects/speed_up_player.hpp"
#include "game/level_objects/stairs.hpp"
#include "game/ui/ui_manager.hpp"
#include "levels/levels_world.hpp"
#include "platform/render/render_settings.hpp"

using namespace jd;

namespace {
// Indexed by a row's SkyBoxColor cast to int, so the order here has to follow that enum;
// SkyColors::Night, for instance, is 3 and finds "SkyNight".
const char* kSkyMaterial[] = {"SkyBlue", "SkyEvening", "SkySunset", "SkyNight", "SkyMixcolors"};

// Borrows the LevelManager of an object spawned into the given world, so it must not outlive that
// world. The pointer stays null when the template does not load or carries no such component.
struct Catalogue {
    LevelManager* lm = nullptr;
    explicit Catalogue(test::LevelsWorld& w) {
        GameObject* o = w.Spawn("game/level_manager");
        lm = o ? o->GetComponent<LevelManager>() : nullptr;
    }
};

// Passing true takes in inactive objects too, so parts a template keeps switched off are counted
// as well.
template <class T>
size_t CountIn(GameObject* o) {
    std::vector<T*> all;
    o->GetComponentsInChildren<T>(all, true);
    return all.size();
}
}  // namespace

TEST(CatalogueContentTest, HasTwelveNormalAndThreeRaceRowsEachItsOwnTemplate) {
    test::LevelsWorld w;
    Catalogue c(w);
    ASSERT_NE(c.lm, nullptr);
    EXPECT_EQ(c.lm->gameObject()->name, "LevelManager");
    EXPECT_GE(c.lm->Levels.size(), 12u);
    EXPECT_GE(c.lm->VsLevels.size(), 3u);
    std::set<std::string> paths;
    std::set<int> colors, skies;
    for (auto* list : {&c.lm->Levels, &c.lm->VsLevels})
        for (auto& row : *list) {
            // One set serves both lists, so a race row that reuses a normal row's template fails
            // here too.
            EXPECT_TRUE(paths.insert(row.Path).second) << row.Path << " appears twice";
            colors.insert(int(row.PlayerColor));
            skies.insert(int(row.SkyBoxColor));
        }
    // Exact counts over both lists together: between them the rows must use three player colours
    // and all five skies of kSkyMaterial.
    EXPECT_EQ(colors.size(), 3u);
    EXPECT_EQ(skies.size(), 5u);
    // The LevelsWorld constructor clears its log, so a line found here comes from spawning the
    // catalogue. The message is built only on failure, when front() has an element to return.
    EXPECT_TRUE(w.logs.empty()) << w.logs.front();
}

TEST(CatalogueContentTest, EveryLevelLoadsWithoutErrorsAndEndsInOneFinishChest) {
    test::LevelsWorld w;
    Catalogue c(w);
    ASSERT_NE(c.lm, nullptr);
    // A failed ASSERT leaves only this lambda, so the remaining rows are still checked;
    // SCOPED_TRACE puts the row's path on each failure.
    auto check = [&](const LevelData& row, bool race) {
        SCOPED_TRACE(row.Path);
        auto tpl = Resources::Load(row.Path);
        ASSERT_TRUE(tpl);
        EXPECT_TRUE(tpl->ok()) << (tpl->errors().empty() ? "" : tpl->errors().front().reason);
        GameObject* level = Instantiate(tpl);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(CountIn<ChestEnding>(level), 1u);
        auto* chest = level->GetComponentInChildren<ChestEnding>(true);
        ASSERT_NE(chest, nullptr);
        // The run length is measured along z from the row's start to the chest: a start at z 2 and
        // a chest at z 302 give 300, inside the 180 to 450 allowed.
        float length = chest->transform()->position().z - row.StartingPos.z;
        EXPECT_GE(length, 180.f);
        EXPECT_LE(length, 450.f);
        EXPECT_EQ(chest->gems.size(), 5u);
        EXPECT_TRUE(chest->boxCollider && chest->LeftConfetti && chest->RightConfettil);
        size_t zones = CountIn<SpeedUpPlayer>(level) + CountIn<SpeedSlow>(level) + CountIn<JumpBehaviour>(level) +
                       CountIn<Stairs>(level);
        EXPECT_GE(zones, 1u);
        auto* cut = level->GetComponent<AIOnSpecificLevel>();
        // The cutscene component must sit on the root of each race level and be absent from each
        // normal one.
        EXPECT_EQ(cut != nullptr, race);
        if (cut) {
            EXPECT_TRUE(cut->aiStartPos && cut->campos && cut->Endpos);
            EXPECT_GT(cut->duration, 0);
            EXPECT_EQ(CountIn<JumpBehaviour>(level), 0u) << "the AI runner cannot take a jump pad";
        }
        // Removes the level at once so that the next row is not instantiated beside it in the
        // shared world.
        DestroyImmediate(level);
    };
    for (auto& row : c.lm->Levels) check(row, false);
    for (auto& row : c.lm->VsLevels) check(row, true);
    for (auto& l : w.logs) ADD_FAILURE() << l;
}

TEST(MultiEnvTest, AppliesTheSkyAndFogOfTheCurrentRow) {
    test::LevelsWorld w;
    Catalogue c(w);
    GameObject* skyObj = w.Spawn("game/sky");
    ASSERT_NE(skyObj, nullptr);
    EXPECT_EQ(skyObj->name, "SkyManager");
    auto* sky = skyObj->GetComponent<MultiEnv>();
    ASSERT_NE(sky, nullptr);
    ASSERT_EQ(sky->skys.size(), 5u);
    ASSERT_EQ(sky->FogColors.size(), 5u);
    w.gm->levelManager = c.lm;
    for (int i = 0; i < int(c.lm->Levels.size()); ++i) {
        // LevelNo counts from 0 here, unlike the 1-based row numbers used to force a level.
        GameData::LevelNo = i;
        // Switched off before each row, so finding it on afterwards proves that ResetValues did
        // it.
        RenderSettings::fog = false;
        sky->ResetValues();
        int want = int(c.lm->Levels[size_t(i)].SkyBoxColor);
        EXPECT_EQ(sky->currentIndex, want);
        EXPECT_EQ(RenderSettings::skybox, kSkyMaterial[want]) << "row " << i;
        EXPECT_TRUE(RenderSettings::fog);
        EXPECT_EQ(RenderSettings::fogColor, sky->FogColors[size_t(want)]);
    }
    // A race attempt reads the race row.
    ProgressionHandler::count = 4;
    // Also 0-based, so 2 is the third race row. The counter at 4 is what makes the lookup use
    // VsLevels rather than Levels.
    GameData::VsLevelNo = 2;
    sky->ResetValues();
    EXPECT_EQ(RenderSettings::skybox, kSkyMaterial[int(c.lm->VsLevels[2].SkyBoxColor)]);
}

TEST(MultiEnvTest, SetWithNightUsesTheFourthEntriesAndAMissingEntryKeepsTheSky) {
    test::LevelsWorld w;
    auto* sky = w.Spawn("game/sky")->GetComponent<MultiEnv>();
    sky->Set(int(SkyColors::Night));
    EXPECT_EQ(RenderSettings::skybox, "SkyNight");
    EXPECT_EQ(RenderSettings::fogColor, sky->FogColors[3]);
    // There are five entries, so 7 is out of range. The Night call above must come first, since
    // its sky is the one expected to survive.
    sky->Set(7);
    EXPECT_EQ(RenderSettings::skybox, "SkyNight");
    EXPECT_TRUE(w.Logged("no sky and fog colour for sky 7"));
}

TEST(AIOnSpecificLevelTest, MarksTheRacePlacesTheAIAndFliesTheCameraToItsMark) {
    test::LevelsWorld w;
    // Parked away from the level's mark and switched off, so both the move and the activation can
    // be seen later.
    test::Runner ai = w.AddAI(Vector3(9, 0, 9));
    ai.root->SetActive(false);
    GameObject* cam = w.Make("CutsceneCamera");
    cam->SetActive(false);
    GameObject* slider = w.Make("SizeSlider");
    // The camera, slider and caption are wired up before the level is spawned, because the
    // cutscene switches the camera on during the spawn itself, before a frame has run.
    w.gm->cameraMain = cam->transform();
    w.gm->scaleSlider = slider->transform();
    GameObject* caption = w.Make("BeatOpponent");
    caption->SetActive(false);
    GameObject* uiObj = w.Make("UIManager");
    uiObj->SetActive(false);  // only its caption field takes part here
    auto* ui = uiObj->AddComponent<UIManager>();
    ui->beatopponentText = caption;
    UIManager::insance = ui;
    GameObject* level = w.Spawn("levels/race01");
    ASSERT_NE(level, nullptr);
    auto* cut = level->GetComponent<AIOnSpecificLevel>();
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(w.gm->isAiLevel);
    EXPECT_TRUE(cam->activeSelf());
    w.Frames(1);  // Start
    EXPECT_TRUE(ai.root->activeSelf());
    EXPECT_EQ(ai.root->transform()->position(), cut->aiStartPos->position());
    EXPECT_FALSE(slider->activeSelf());
    EXPECT_TRUE(caption->activeSelf());
    Vector3 start = cut->campos->position();
    float d0 = glm::distance(start, cut->Endpos->position());
    EXPECT_LT(glm::distance(cam->transform()->position(), start), 1e-4f) << "no movement on the first frame";
    w.Frames(1);
    // At 60 frames per second each frame covers (1/60) / duration of what is left.
    const float step = (1.f / 60.f) / float(cut->duration);
    // The camera covers a share of the remaining distance, not a fixed length. With a duration of
    // 2 the share is 1/120, so 12 units left become 11.9 after one frame.
    EXPECT_NEAR(glm::distance(cam->transform()->position(), cut->Endpos->position()), d0 * (1.f - step), 1e-3f);
    int frames = 0;
    // Such an approach never lands exactly on the mark, so the cutscene ends within 0.2 of it. The
    // cap of 1800 frames, 30 s, keeps a stuck camera from hanging the test.
    while (w.gm->isAiLevel && frames < 60 * 30) {
        w.Frames(1);
        ++frames;
    }
    EXPECT_FALSE(w.gm->isAiLevel);
    EXPECT_LE(glm::distance(cam->transform()->position(), cut->Endpos->position()), 0.2f);
    EXPECT_TRUE(slider->activeSelf());
    EXPECT_FALSE(caption->activeSelf());
    EXPECT_TRUE(cam->activeSelf()) << "the camera stays 0.1 s longer";
    w.Seconds(0.15);
    EXPECT_FALSE(cam->activeSelf());
}

// Every row played through: the player's runner from the row's start, size 0.35, no obstacles yet.
class LevelRunTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelRunTest, APlayerDroppedAtTheStartReachesTheChest) {
    test::LevelsWorld w;
    Catalogue c(w);
    ASSERT_NE(c.lm, nullptr);
    std::optional<LevelData> row;
    bool race = false;
    for (auto& r : c.lm->Levels)
        if (r.Path == GetParam()) row = r;
    // The comma joins both assignments under the one if, so race is set only for a match in this
    // list.
    for (auto& r : c.lm->VsLevels)
        if (r.Path == GetParam()) row = r, race = true;
    ASSERT_TRUE(row) << GetParam() << " is not in the catalogue";
    test::Runner ai;
    // The AI has to exist before the race level's first frame, which is when the cutscene places
    // it.
    if (race) ai = w.AddAI();
    GameObject* level = w.Spawn(row->Path);
    ASSERT_NE(level, nullptr);
    w.player.root->transform()->SetPosition(row->StartingPos);
    w.Frames(1);
    const double dt = 1.0 / 30.0;
    if (race) {
        // The AI runner alone first: the chest stays armed for the player after the AI's finish.
        w.gm->isGameStarted = true;
        w.Frames(1, dt);
        ASSERT_FALSE(ai.movement->TempStop) << "the AI runner starts with the run";
        // Starts at one step because a frame has already been played above.
        double s = dt;
        for (; s < 60.0 && !ai.movement->TempStop; s += dt) w.Frames(1, dt);
        EXPECT_TRUE(ai.movement->TempStop) << "the AI runner stuck at z " << ai.root->transform()->position().z;
        EXPECT_NEAR(ai.blob->transform()->localScale().x, 4.f, 1e-3f) << "the stairs grew the AI";
        EXPECT_FALSE(w.gm->isLevelComplete);
        std::printf("%s: AI at the chest after %.1f s\n", row->Path.c_str(), s);
    }
    w.player.movement->OnStartMove();
    // Time is counted from the player's own start, so the AI's run before it does not eat into the
    // limits below.
    double t = 0;
    while (!w.gm->isLevelComplete && t < 60.0) {
        w.Frames(1, dt);
        t += dt;
    }
    ASSERT_TRUE(w.gm->isLevelComplete) << "stuck at z " << w.player.root->transform()->position().z;
    // The world began with the counter at 0, so 1 means the finish was counted exactly once, even
    // after an AI finish.
    EXPECT_EQ(ProgressionHandler::count, 1);
    // At 30 steps per second the allowed 20 to 40 s are about 600 to 1200 frames.
    EXPECT_GE(t, 20.0);
    EXPECT_LE(t, 40.0);
    std::printf("%s: chest reached after %.1f s at z %.1f, height %.2f\n", row->Path.c_str(), t,
                double(w.player.root->transform()->position().z), double(w.player.root->transform()->position().y));
}

// The paths are listed by hand: a new catalogue row is not played until it is added here, and a
// path without a row fails the lookup. Test names may not contain a slash, so "levels/race02"
// becomes "race02".
INSTANTIATE_TEST_SUITE_P(Catalogue, LevelRunTest,
                         ::testing::Values("levels/level01", "levels/level02", "levels/level03", "levels/level04",
                                           "levels/level05", "levels/level06", "levels/level07", "levels/level08",
                                           "levels/level09", "levels/level10", "levels/level11", "levels/level12",
                                           "levels/race01", "levels/race02", "levels/race03"),
                         [](const auto& info) { return info.param.substr(info.param.find('/') + 1); });

// A run that fails halfway stops there: the body comes to rest where it failed and never reaches the
// chest, so a failed level can never complete.
TEST(FailedRunTest, TheBlobStopsWhereItFailedAndNeverReachesTheChest) {
    test::LevelsWorld w;
    ASSERT_NE(w.Spawn("levels/level01"), nullptr);
    w.player.root->transform()->SetPosition(Vector3(0, 0, 2));
    w.Frames(1);
    w.player.movement->OnStartMove();
    const double dt = 1.0 / 30.0;
    for (double t = 0; t < 8.0; t += dt) w.Frames(1, dt);
    w.gm->LvlFail("All BodyParts Have Removed");
    float failedAt = w.player.root->transform()->position().z;
    // Ten frames, a third of a second, are allowed for coming to rest; the position after them is
    // the reference for the final check.
    w.Frames(10, dt);
    float restedAt = w.player.root->transform()->position().z;
    EXPECT_LT(restedAt - failedAt, 1.f) << "slid on after the fail";
    // Another 40 s is the longest a full run may take in LevelRunTest, so a body that kept its
    // running speed would have had time to reach the chest.
    for (double t = 0; t < 40.0; t += dt) w.Frames(1, dt);
    EXPECT_FALSE(w.gm->isLevelComplete);
    EXPECT_EQ(ProgressionHandler::count, 0);
    EXPECT_NEAR(w.player.root->transform()->position().z, restedAt, 1e-3f) << "moved after coming to rest";
}
