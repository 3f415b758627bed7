/*
 * Checks the shipped level catalogue and what depends on its rows: sky and fog, the race cutscene,
 * and whether each level can be won. Catalogue spawns the level manager in a test world, and the
 * tests walk its normal and race lists, loading each row's template to inspect the pieces. Cheaper
 * tests read structure, such as chest distance and size gates, while LevelRunTest plays whole
 * levels with a bot. The current row is chosen through static game state (the finish counter,
 * LevelNo and VsLevelNo), which has to be set before the sky is reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/camera/ai_on_specific_level.hpp"
#include "game/camera/multi_env.hpp"
#include "game/game/level_manager.hpp"
#include "game/level_objects/chest_ending.hpp"
#include "game/level_objects/jump_behaviour.hpp"
#include "game/level_objects/level_timing.hpp"
#include "game/level_objects/speed_slow.hpp"
#include "platform/registration/materials.hpp"
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"
#include "game/level_objects/speed_up_player.hpp"
#include "game/level_objects/stairs.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/bot/size_bot.hpp"
#include "game/level_objects/size_gate.hpp"
#include "fixtures/hazard_world.hpp"
#include "fixtures/levels_world.hpp"
#include "platform/render/render_settings.hpp"

using namespace jd;

namespace {
// Indexed by a row's SkyBoxColor, so the order has to follow the SkyColors values: Night is
// expected at index 3.
const char* kSkyMaterial[] = {"SkyBlue", "SkyEvening", "SkySunset", "SkyNight", "SkyMixcolors"};

// lm stays null when the template or its component cannot be had, so tests assert on it first. It
// points into the world passed in and must not be used after that world is gone.
struct Catalogue {
    LevelManager* lm = nullptr;
    explicit Catalogue(test::LevelsWorld& w) {
        GameObject* o = w.Spawn("game/level_manager");
        lm = o ? o->GetComponent<LevelManager>() : nullptr;
    }
};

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
    // Lower bounds, so adding rows does not break this test, whereas the colour and sky counts
    // below are exact.
    EXPECT_GE(c.lm->Levels.size(), 12u);
    EXPECT_GE(c.lm->VsLevels.size(), 3u);
    // One set serves both lists, so a race row may not reuse a normal row's template either.
    std::set<std::string> paths;
    std::set<int> colors, skies;
    for (auto* list : {&c.lm->Levels, &c.lm->VsLevels})
        for (auto& row : *list) {
            EXPECT_TRUE(paths.insert(row.Path).second) << row.Path << " appears twice";
            colors.insert(int(row.PlayerColor));
            skies.insert(int(row.SkyBoxColor));
        }
    EXPECT_EQ(colors.size(), 3u);
    EXPECT_EQ(skies.size(), 5u);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(w.logs.empty()) << w.logs.front();
}

TEST(CatalogueContentTest, EveryLevelLoadsWithoutErrorsAndEndsInOneFinishChest) {
    test::LevelsWorld w;
    Catalogue c(w);
    ASSERT_NE(c.lm, nullptr);
    // The asserts return from this lambda alone: a row that cannot load is reported and the loops
    // below carry on with the next one.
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
        // Distance from the row's own start to the chest, not from the origin. A row starting at z
        // 2 needs its chest between z 182 and z 452.
        float length = chest->transform()->position().z - row.StartingPos.z;
        EXPECT_GE(length, 180.f);
        EXPECT_LE(length, 450.f);
        EXPECT_EQ(chest->gems.size(), 5u);
        EXPECT_TRUE(chest->boxCollider && chest->LeftConfetti && chest->RightConfettil);
        // The four kinds are added together, so a single zone of one kind is enough.
        size_t zones = CountIn<SpeedUpPlayer>(level) + CountIn<SpeedSlow>(level) + CountIn<JumpBehaviour>(level) +
                       CountIn<Stairs>(level);
        EXPECT_GE(zones, 1u);
        auto* cut = level->GetComponent<AIOnSpecificLevel>();
        // Works both ways: a race row must have the cutscene component and a normal row must not.
        EXPECT_EQ(cut != nullptr, race);
        if (cut) {
            EXPECT_TRUE(cut->aiStartPos && cut->campos && cut->Endpos);
            EXPECT_GT(cut->duration, 0);
            EXPECT_EQ(CountIn<JumpBehaviour>(level), 0u) << "the AI runner cannot take a jump pad";
        }
        // A row that passes its asserts is removed before the next is loaded; an early return
        // above leaves its level in the world.
        DestroyImmediate(level);
    };
    for (auto& row : c.lm->Levels) check(row, false);
    for (auto& row : c.lm->VsLevels) check(row, true);
    // Messages gather over all rows and are reported here, outside the per-row trace, so a failure
    // shows only the logged text.
    for (auto& l : w.logs) ADD_FAILURE() << l;
}

// Every row asks for at least four size decisions: set pieces whose hazards let only some sizes through.
TEST(CatalogueContentTest, EveryRowAsksForAtLeastFourSizeDecisions) {
    test::LevelsWorld w;
    Catalogue c(w);
    ASSERT_NE(c.lm, nullptr);
    for (auto* list : {&c.lm->Levels, &c.lm->VsLevels})
        for (auto& row : *list) {
            SCOPED_TRACE(row.Path);
            GameObject* level = w.Spawn(row.Path);
            ASSERT_NE(level, nullptr);
            w.Frames(1);
            int decisions = 0;
            // Only the level's direct children count as pieces, so a piece with several gates is
            // still one decision.
            for (Transform* piece : level->transform()->children()) {
                std::vector<SizeGate*> gates;
                piece->gameObject()->GetComponentsInChildren<SizeGate>(gates, true);
                SizeWindow all;
                bool any = false;
                for (SizeGate* g : gates) {
                    SizeWindow one;
                    // A false return means the gate gives no window, and it then has no part in
                    // the intersection.
                    if (g->PassingSizes(one)) {
                        all = all.Intersect(one);
                        any = true;
                    }
                }
                // Counts a piece only if some size is shut out. Gates passing 0.31 to 1 and 0 to
                // 0.78 leave 0.31 to 0.78, which adds one; a piece that passes everything from 0
                // to 1 adds nothing.
                decisions += any && (all.lo > 0.f || all.hi < 1.f);
            }
            EXPECT_GE(decisions, 4);
            DestroyImmediate(level);
        }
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
        GameData::LevelNo = i;
        // Switched off for every row, so the check below proves that this reset turned it on and
        // not an earlier one.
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
    // LevelNo still points at the last normal row, so it is the counter at 4, together with
    // VsLevelNo, that selects the race row.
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
    // With five entries the valid indices are 0 to 4, so 7 has to be logged and the night sky left
    // in place.
    sky->Set(7);
    EXPECT_EQ(RenderSettings::skybox, "SkyNight");
    EXPECT_TRUE(w.Logged("no sky and fog colour for sky 7"));
}

TEST(AIOnSpecificLevelTest, MarksTheRacePlacesTheAIAndFliesTheCameraToItsMark) {
    test::LevelsWorld w;
    // Placed off its mark and then deactivated, so the checks after Start show that the cutscene
    // both wakes the runner and moves it.
    test::Runner ai = w.AddAI(Vector3(9, 0, 9));
    ai.root->SetActive(false);
    GameObject* cam = w.Make("CutsceneCamera");
    cam->SetActive(false);
    GameObject* slider = w.Make("SizeSlider");
    // The manager's references have to be in place before the level is spawned, because spawning
    // alone already marks the race and turns the camera on, as the checks ahead of the first frame
    // show.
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
    // The camera covers a fraction of the remaining distance, not a fixed length. With a duration
    // of 2 the step is 1/120, so 10 units left become about 9.92. The distance shrinks ever more
    // slowly without reaching zero, which is why the flight ends within 0.2 of the mark.
    EXPECT_NEAR(glm::distance(cam->transform()->position(), cut->Endpos->position()), d0 * (1.f - step), 1e-3f);
    int frames = 0;
    // The limit of 30 s keeps a flight that does not end from hanging the test; the flag check
    // below then fails.
    while (w.gm->isAiLevel && frames < 60 * 30) {
        w.Frames(1);
        ++frames;
    }
    EXPECT_FALSE(w.gm->isAiLevel);
    EXPECT_LE(glm::distance(cam->transform()->position(), cut->Endpos->position()), 0.2f);
    EXPECT_TRUE(slider->activeSelf());
    EXPECT_FALSE(caption->activeSelf());
    EXPECT_TRUE(cam->activeSelf()) << "the camera stays 0.1 s longer";
    // Just past the 0.1 s for which the camera outlasts the cutscene.
    w.Seconds(0.15);
    EXPECT_FALSE(cam->activeSelf());
}

// Every row played through in the real game scene by the autoplay bot: it reads the hazards, wins
// without losing a part in 20 to 60 s, and in a race the AI runner gets to the chest as well.
class LevelRunTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelRunTest, TheBotWinsTheRowWithoutLosingAPart) {
    // "levels/race02" gives "race02", a race with number 2 after its four-letter prefix;
    // "levels/level08" gives "level08", a normal row with number 8 after five letters.
    const std::string name = GetParam().substr(GetParam().find('/') + 1);
    const bool race = name.rfind("race", 0) == 0;
    test::HazardWorld w({race, std::stoi(name.substr(race ? 4 : 5))}, true);
    ASSERT_NE(w.gm, nullptr);
    ASSERT_TRUE(w.gm->levelManager && w.gm->levelManager->obj);
    // Makes sure the scene loaded the row this parameter names, so a run is not credited to
    // another level.
    ASSERT_EQ(w.gm->levelManager->obj->name, name);
    GameObject* botObj = w.Make("Autoplay");
    auto* bot = botObj->AddComponent<SizeBot>();
    bot->startAfter = 0.f;
    PlayerMovement* ai = w.gm->AIPlayerMovement.get();
    double t = 0;
    const double dt = 1.0 / 30.0;
    int worst = 0;
    std::vector<float> aiZ;  // one sample a second
    // Ends on a win, a failure or 70 s of game time. The cap lies 10 s beyond the limit checked
    // below, so a slightly slow win still shows its real time.
    while (!w.gm->isLevelComplete && !w.failed() && t < 70.0) {
        w.Frames(1, dt);
        t += dt;
        // The highest count seen is kept, because a jelly pickup could restore a lost part before
        // the run ends.
        worst = std::max(worst, w.slicer()->SlicedCount());
        // t / dt is the number of frames so far, so every 30th frame at 1/30 s gives one sample.
        if (race && int(t / dt) % 30 == 0) aiZ.push_back(ai->transform()->position().z);
    }
    ASSERT_TRUE(w.gm->isLevelComplete) << "stuck at z " << w.z() << (w.failed() ? ", dead" : "");
    EXPECT_EQ(worst, 0);
    EXPECT_GE(t, 20.0);
    EXPECT_LE(t, 60.0);
    if (race) {
        // Done at the chest (halted there), or still running: never stuck behind a hazard.
        ASSERT_GE(aiZ.size(), 4u);
        // Four samples span three seconds, hence the size check before this index; gaining more
        // than 5 units in that time counts as moving.
        const bool moving = aiZ.back() - aiZ[aiZ.size() - 4] > 5.f;
        EXPECT_TRUE(moving || ai->TempStop) << "the AI runner stuck at z " << aiZ.back();
        EXPECT_GT(aiZ.back(), 100.f);
    }
    std::printf("%s: chest after %.1f s at z %.1f\n", name.c_str(), t, double(w.z()));
}

// Rows are listed by hand, so a level added to the catalogue is not played until its path is added
// here. The name generator drops the folder because GoogleTest accepts only letters, digits and
// underscores in these names, not a slash.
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
    // Ten frames, a third of a second, are allowed for coming to rest; the long wait below then
    // compares with this resting place and not with the point of failure.
    w.Frames(10, dt);
    float restedAt = w.player.root->transform()->position().z;
    EXPECT_LT(restedAt - failedAt, 1.f) << "slid on after the fail";
    for (double t = 0; t < 40.0; t += dt) w.Frames(1, dt);
    EXPECT_FALSE(w.gm->isLevelComplete);
    EXPECT_EQ(ProgressionHandler::count, 0);
    EXPECT_NEAR(w.player.root->transform()->position().z, restedAt, 1e-3f) << "moved after coming to rest";
}

// Every surface the blob runs on reads as the same track: the ramp and the stairs wear the track's grid
// (in their own tints), not a bare flat colour.
TEST(CatalogueContentTest, RampsAndStairsAreTexturedLikeTheTrack) {
    test::LevelsWorld w;
    // Reads the real material file from the source tree, so the comparison uses the shipped track
    // texture.
    LoadMaterials(std::string(JD_SOURCE_DIR) + "/assets/materials.json");
    auto track = Materials::Find("Track");
    ASSERT_TRUE(track);
    struct Case {
        const char* tpl;
        const char* surface;
    } const cases[] = {{"track/ramp", "Slope/Surface"}, {"track/stairs", "Step1"}, {"track/stairs", "Step5"},
                       {"track/straight_10", "Floor"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tpl << " " << c.surface);
        GameObject* piece = w.Spawn(c.tpl);
        ASSERT_NE(piece, nullptr);
        // The name is a path below the piece: "Slope/Surface" is the child Surface of the child
        // Slope.
        Transform* s = piece->transform()->Find(c.surface);
        ASSERT_NE(s, nullptr);
        auto m = s->GetComponent<MeshRenderer>()->sharedMaterial();
        // Only the texture is compared, which leaves each piece free to have its own tint.
        EXPECT_EQ(m->mainTexture, track->mainTexture) << m->name;
    }
}

// The catalogue's authoring aid: a row takes the place where the player's runner stands, found through
// the game manager (looked up again when none is registered); without a runner the row stays as it was.
TEST(CatalogueContentTest, GetPosCopiesTheRunnersPlaceIntoTheRow) {
    test::LevelsWorld w;
    w.player.root->transform()->SetPosition(Vector3(0.f, 1.5f, 123.f));
    LevelData row;
    row.Path = "levels/level05";
    ASSERT_TRUE(row.GetPos());
    EXPECT_EQ(row.StartingPos, Vector3(0.f, 1.5f, 123.f));
    GameManager::Instance.reset();  // not registered: SetInstance finds the scene's manager
    w.player.root->transform()->SetPosition(Vector3(0.f, 0.f, 40.f));
    ASSERT_TRUE(row.GetPos());
    EXPECT_EQ(row.StartingPos, Vector3(0.f, 0.f, 40.f));
    EXPECT_EQ(row.Path, "levels/level05");
    // Only the runner is taken away while the manager stays, so the false result comes from the
    // missing runner.
    w.gm->playerMovement = nullptr;
    EXPECT_FALSE(row.GetPos());
    EXPECT_EQ(row.StartingPos, Vector3(0.f, 0.f, 40.f)) << "unchanged";
}

// The time a level leaves for each change of size, measured on the real pieces: blades and then a wall
// far apart, close together, and close after a speed pad (the boost halves the time).
TEST(DecisionTimeTest, ClosePiecesAndBoostsLeaveTooLittleTimeToResize) {
    // The first and third cases have the same 30 units between blades and wall, so the pad alone
    // turns a fair gap into an unfair one.
    struct Case {
        const char* name;
        float wallAfter;  // units from the blades to the wall
        bool pad;         // a speed pad right before the blades
        bool fair;
    };
    const Case cases[] = {
        {"far apart", 30.f, false, true}, {"close", 8.f, false, false}, {"after a boost", 30.f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LevelsWorld w;
        GameObject* level = w.Make("Level");
        // Pieces are put under one level object because DecisionTimes is handed that object. A
        // failed assert leaves only this lambda, so the test goes on after a missing piece.
        auto place = [&](const char* path, float z) {
            GameObject* o = w.Spawn(path, Vector3(0.f, 0.f, z));
            ASSERT_NE(o, nullptr) << path;
            o->transform()->SetParent(level->transform(), true);
        };
        // Twelve pieces starting at z 0 to 110, enough to run past the farthest wall at z 75.
        for (float z = 0.f; z < 120.f; z += 10.f) place("track/straight_10", z);
        if (c.pad) place("track/speed_pad", 35.f);  // its pad at 40: the boost carries the blob past the blades
        place("hazards/blade_trap", 45.f);
        place("hazards/brick_wall", 45.f + c.wallAfter);
        std::vector<DecisionTime> times = DecisionTimes(level, Vector3(0.f, 0.f, 2.f));
        // Each hazard closes one stretch, and the pad adds no entry of its own, so the count is
        // two in every case.
        ASSERT_EQ(times.size(), 2u) << "the blades from the start, the wall from the blades";
        EXPECT_EQ(times[1].from, "BladeTrap");
        EXPECT_EQ(times[1].to, "BrickWall");
        // Compares two booleans, so an unfair case fails if it leaves enough time, just as a fair
        // one fails if it leaves too little.
        EXPECT_EQ(times[1].seconds >= kFairSeconds, c.fair) << times[1].seconds << " s";
        EXPECT_GT(times[0].seconds, kFairSeconds) << "the run-up to the blades";
    }
}
