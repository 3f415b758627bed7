/*
 * Builds the real HUD template in a small game world and checks what its components show, hide and
 * measure. Values the HUD reads while it is built, such as the level id and the progression count,
 * are statics, so a test sets them before it calls Build. After that it drives the HUD with direct
 * calls, with taps at screen points or by running frames, and reads the result from object
 * visibility, component fields and recorded trace lines. Track adds the game manager, runner and
 * finish that the distance bar and the start tap work with.
 */
#include <gtest/gtest.h>

#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/game/level_manager.hpp"
#include "fixtures/game_world.hpp"
#include "game/player/player_movement.hpp"
#include "game/ui/distance_to_finsh_line.hpp"
#include "game/ui/fixed_touch_field.hpp"
#include "game/ui/progression_handler.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/random.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/ui/ui.hpp"

using namespace jd;

namespace {
// The real HUD template from the source tree on a 1080x1920 screen, with an event system.
struct Hud : test::GameWorld {
    // Only prepares the surroundings; the HUD itself waits for Build, which leaves a test room to
    // set the level first. Multi-touch is switched on here so that a later check can tell that the
    // touch field switched it off.
    Hud() {
        Input::Reset();
        Input::multiTouchEnabled = true;
        Screen::width = 1080;
        Screen::height = 1920;
        Content::SetRoot(JD_SOURCE_DIR "/assets");
        Resources::ClearCache();
        Make("EventSystem")->AddComponent<EventSystem>();
    }
    // A failed load is reported but does not stop the test, and `ui` is then null, so callers that
    // go on to use it assert it first. A second call overwrites `root` and `ui` without destroying
    // the earlier HUD; that is left to the caller.
    GameObject* Build() {
        root = Instantiate(Resources::Load("ui/hud"));
        EXPECT_NE(root, nullptr);
        ui = root ? root->GetComponent<UIManager>() : nullptr;
        EXPECT_NE(ui, nullptr);
        return root;
    }
    // Finds hidden objects too, which the checks for hidden pieces rely on. A wrong path fails the
    // test here and gives null, so a mistyped path can't pass as a hidden object.
    GameObject* At(std::string_view path) {
        GameObject* go = ui::FindByPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // Asks for activity in the hierarchy, so a piece under a hidden parent counts as hidden: the
    // slider goes with the scale panel although only the panel is switched off.
    bool Shown(std::string_view path) {
        GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    // The centre in screen pixels, ready to be used as a touch point; (0, 0) together with a test
    // failure when the path has none.
    Vector2 Center(std::string_view path) {
        Vector2 p{0.f};
        EXPECT_TRUE(ui::ScreenCenterOf(path, p)) << path;
        return p;
    }
    GameObject* root = nullptr;
    UIManager* ui = nullptr;
};

constexpr const char* kRestart = "Canvas/RestartButton";
constexpr const char* kSettings = "Canvas/SettingsButton";
constexpr const char* kShop = "Canvas/ShopBtn";
constexpr const char* kShield = "Canvas/StartWithShieldBtn";
constexpr const char* kHand = "Canvas/HandTutorial";
constexpr const char* kAccessoryOffer = "Canvas/AccessoryOffer";
constexpr const char* kShieldOffer = "Canvas/ShieldOffer";
constexpr const char* kScalePanel = "Canvas/ScalePanel";
constexpr const char* kSlider = "Canvas/ScalePanel/SliderPanel/SizeSlider";
constexpr const char* kHint = "Canvas/ScalePanel/SliderPanel/SizeSlider/Hint";
}  // namespace

TEST(HudTemplateTest, WiresEveryHudPieceToItsObject) {
    Hud h;
    h.Build();
    ASSERT_TRUE(h.ui);
    EXPECT_EQ(UIManager::insance.get(), h.ui);
    EXPECT_EQ(h.ui->RestartBtn.get(), h.At(kRestart));
    EXPECT_EQ(h.ui->SettingsBtn.get(), h.At(kSettings));
    EXPECT_EQ(h.ui->ShopBtn.get(), h.At(kShop));
    EXPECT_EQ(h.ui->StartWithShieldBtn.get(), h.At(kShield));
    EXPECT_EQ(h.ui->HandTutorial.get(), h.At(kHand));
    EXPECT_EQ(h.ui->ScalePanel.get(), h.At(kScalePanel));
    EXPECT_EQ(h.ui->beatopponentText.get(), h.At("Canvas/beatopponentText"));
    EXPECT_FALSE(h.Shown("Canvas/beatopponentText"));  // the race cut-scene shows it
    Slider* slider = h.At(kSlider)->GetComponent<Slider>();
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->minValue, 0.f);
    EXPECT_EQ(slider->maxValue, 1.f);
    EXPECT_TRUE(slider->fillRect && slider->handleRect);
    Canvas* canvas = h.root->GetComponent<Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->referenceResolution, Vector2(1080, 1920));
    EXPECT_EQ(canvas->matchWidthOrHeight, 0.5f);
    EXPECT_TRUE(h.At("Canvas/TopBar/DistanceBar")->GetComponent<DistanceToFinshLine>()->progressBar);
    // A second HUD in the same scene does not take over the registration.
    GameObject* second = Instantiate(Resources::Load("ui/hud"));
    // The first HUD keeps the registration while it lives, and destroying it leaves the
    // registration empty: the second HUD, still alive at that point, does not move up into it.
    EXPECT_EQ(UIManager::insance.get(), h.ui);
    DestroyImmediate(h.root);
    EXPECT_FALSE(UIManager::insance);
    DestroyImmediate(second);
    // rfind with position 0 looks only at the start of the line, so a line fails when it begins
    // with "error"; other log lines are let through.
    for (auto& l : h.logs) EXPECT_NE(l.rfind("error", 0), 0u) << l;  // the template loads cleanly
}

// The waiting screen for each kind of level, offers wired as a scene would wire them.
TEST(UIManagerTest, ResetShowsTheWaitingScreenForTheLevel) {
    // An offer needs an even level whose count is not 4. Level 6 with count 2 gets one, level 4
    // with count 4 is even but a race, and level 3 is odd. The shield start and the shop depend
    // only on being past level 1.
    struct Case {
        int level, count;
        bool shieldAndShop, offer;
    } cases[] = {
        {1, 0, false, false},  // first level: no shield start, no shop, no offer
        {2, 0, true, true},    // even level: one offer
        {3, 1, true, false},   // odd level: none
        {4, 4, true, false},   // race level: none even when even
        {6, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " count " + std::to_string(c.count));
        Hud h;
        // Both statics go in before Build, so the template's components already see this case's
        // level as they come up.
        GameData::VisibleLevelId = c.level;
        ProgressionHandler::count = c.count;
        h.Build();
        // The template's own two offers, entry 0 the accessory one.
        GameObject* offers[2] = {h.At(kAccessoryOffer), h.At(kShieldOffer)};
        ASSERT_EQ(h.ui->sheildOrAccessories.size(), 2u);
        EXPECT_EQ(h.ui->sheildOrAccessories[0].get(), offers[0]);
        EXPECT_EQ(h.ui->sheildOrAccessories[1].get(), offers[1]);
        for (GameObject* o : offers) EXPECT_FALSE(o->activeSelf()) << "hidden until the reset draws one";
        // Puts these three pieces into the opposite of what the reset should leave, so a reset
        // that did nothing would fail the checks below.
        h.At(kRestart)->SetActive(true);
        h.At(kSettings)->SetActive(false);
        h.At(kHand)->SetActive(false);
        h.ui->_Reset();
        EXPECT_FALSE(h.Shown(kRestart));
        EXPECT_TRUE(h.Shown(kSettings));
        EXPECT_TRUE(h.Shown(kHand));
        EXPECT_EQ(h.Shown(kShield), c.shieldAndShop);
        EXPECT_EQ(h.Shown(kShop), c.shieldAndShop);  // level 1 keeps the template's hidden shop button
        // Which of the two is drawn is random, so the check counts them: exactly one on an offer
        // level, none otherwise.
        EXPECT_EQ(int(offers[0]->activeSelf()) + int(offers[1]->activeSelf()), c.offer ? 1 : 0);
    }
}

// One reset for each of twenty fixed seeds, so the draws repeat from run to run. The totals must
// add up to 20, one offer for each reset, and neither entry may be left at 0, which would mean
// that the draw never reaches it.
TEST(UIManagerTest, EvenLevelOffersAreDrawnFromBothEntries) {
    int seen[2] = {0, 0};
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Hud h;
        // Seeded before Build and the reset, so whatever either of them draws follows from this
        // seed alone.
        Random::InitState(seed);
        GameData::VisibleLevelId = 2;
        h.Build();
        GameObject* offers[2] = {h.At(kAccessoryOffer), h.At(kShieldOffer)};
        h.ui->_Reset();
        for (int i = 0; i < 2; ++i) seen[i] += offers[i]->activeSelf();
    }
    EXPECT_EQ(seen[0] + seen[1], 20);
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

// The first pass finds no stored key, so the reset shows the hidden panel and writes the key. The
// second pass finds the key and has to hide a panel that starts out shown. Player prefs carry over
// between the two passes, as they would between two scenes.
TEST(UIManagerTest, TutorialPanelOnlyOnTheVeryFirstReset) {
    Hud h;
    EXPECT_FALSE(PlayerPrefs::HasKey("tutorialFirst"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        h.Build();
        GameObject* panel = h.Make("Tutorial");
        panel->SetActive(attempt == 1);  // the second scene shows it by default: the reset must hide it
        h.ui->Tutorialpanel = panel;
        h.ui->_Reset();
        EXPECT_EQ(panel->activeSelf(), attempt == 0);
        // The fallback of 99 tells a stored 0 from a missing key; with a fallback of 0 the check
        // would pass even if nothing had been written.
        EXPECT_EQ(PlayerPrefs::GetInt("tutorialFirst", 99), 0);
        // The old HUD has to go before the next Build, because a living HUD keeps the registration
        // and the new one would not get it.
        DestroyImmediate(h.root);
        DestroyImmediate(panel);
    }
}

TEST(UIManagerTest, RunningFailedAndRevivedScreens) {
    Hud h;
    // Level 3 is past the first, so the reset shows the shop and shield buttons and the start of
    // the run has something to hide; being odd, it brings no offer.
    GameData::VisibleLevelId = 3;
    h.Build();
    h.ui->_Reset();
    ASSERT_TRUE(h.Shown(kScalePanel));
    h.ui->OnGameStart();
    EXPECT_TRUE(h.Shown(kRestart));
    EXPECT_FALSE(h.Shown(kSettings));
    EXPECT_FALSE(h.Shown(kShop));
    EXPECT_FALSE(h.Shown(kShield));
    EXPECT_FALSE(h.Shown(kHand));
    EXPECT_TRUE(h.Shown(kScalePanel));
    EXPECT_TRUE(h.Shown(kSlider));

    h.ui->OnlevelFail("Sliced to pieces");
    EXPECT_FALSE(h.Shown(kScalePanel));
    EXPECT_FALSE(h.Shown(kSlider));
    EXPECT_TRUE(h.Shown(kRestart));  // the fail does not touch the buttons
    h.ui->OnRevive();
    EXPECT_TRUE(h.Shown(kScalePanel));

    h.ui->HandleShieldBtn(true);
    EXPECT_TRUE(h.Shown(kShield));
    h.ui->HandleShieldBtn(false);
    EXPECT_FALSE(h.Shown(kShield));

    // Traced objects report every change of visibility.
    auto ui = h.TraceOf("ui");
    auto has = [&](const std::string& path, bool shown) {
        // The path and its state have to stand side by side in one trace line, so a show of one
        // object and a hide of another can't add up to a match.
        std::string want = "\"path\":\"" + path + "\",\"shown\":" + (shown ? "true" : "false");
        for (auto& l : ui)
            if (l.find(want) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has(kRestart, true));
    EXPECT_TRUE(has(kScalePanel, false));
    EXPECT_TRUE(has(kScalePanel, true));
    EXPECT_TRUE(has(kHand, false));
}

TEST(UIManagerTest, ShopButtonOpensTheShopPanelWhenTheSceneHasOne) {
    Hud h;
    h.Build();
    EXPECT_EQ(h.ui->ShopPanel.get(), h.At("Canvas/ShopPanel"));
    EXPECT_FALSE(h.Shown("Canvas/ShopPanel"));
    h.ui->EnableShop();
    EXPECT_TRUE(h.Shown("Canvas/ShopPanel"));
    // An empty reference stands for a HUD without a shop: opening it has to end in a log line and
    // not in a call through null.
    h.ui->ShopPanel = {};  // a HUD without one
    h.ui->EnableShop();
    EXPECT_TRUE(h.Logged("no shop panel"));
}

// With count 2, blocks 0 to 2 are filled and blocks 0 and 1 ticked: the block in progress is
// filled but has no tick yet. The loop runs from no ticks at all to the full row of five.
TEST(ProgressionHandlerTest, ShowsCountPlusOneBlocksAndCountTicks) {
    for (int count = 0; count <= 4; ++count) {
        SCOPED_TRACE(count);
        Hud h;
        ProgressionHandler::count = count;
        h.Build();
        h.Frames(1);
        for (int i = 0; i < 5; ++i) {
            std::string block = "Canvas/TopBar/ProgressionRow/Block" + std::to_string(i);
            EXPECT_EQ(h.Shown(block + "/Fill"), i <= count) << i;
            // The last block is not asked for a tick: the count goes up to 4, so `i < count` can't
            // hold for i = 4.
            if (i < 4) {
                EXPECT_EQ(h.Shown(block + "/Tick"), i < count) << i;
            }
        }
    }
}

TEST(LevelIdTextTest, LeadingZeroBelowTheShiftedThreshold) {
    // The zero is added while n + offset is below 9, and the number printed stays n. So 8 gives
    // "08" and 9 gives "9", offset -1 brings 9 down to 8 and gives "09", and 5 with offset 4
    // reaches 9 and stays "5".
    struct Case {
        int n, offset;
        const char* want;
    } cases[] = {{1, 0, "01"}, {3, 0, "03"}, {7, 0, "07"}, {8, 0, "08"}, {9, 0, "9"}, {9, -1, "09"}, {10, 0, "10"},
                 {12, 0, "12"}, {5, 4, "5"}, {5, 3, "05"}};
    for (const Case& c : cases) EXPECT_EQ(LevelId_Text::Format(c.n, c.offset), c.want) << c.n << " " << c.offset;

    Hud h;
    GameData::VisibleLevelId = 3;
    h.Build();
    EXPECT_EQ(h.At("Canvas/TopBar/LevelBadge/LevelId_Text")->GetComponent<Text>()->text, "03");
    GameData::VisibleLevelId = 12;
    // The text is filled in when the badge becomes active, so a changed level shows only after it
    // has been switched off and on again.
    h.At("Canvas/TopBar/LevelBadge")->SetActive(false);
    h.At("Canvas/TopBar/LevelBadge")->SetActive(true);
    EXPECT_EQ(h.At("Canvas/TopBar/LevelBadge/LevelId_Text")->GetComponent<Text>()->text, "12");
    // A run forced onto a level (--level 7) shows the level it plays, not the stored progress.
    LevelManager::ForcedLevelID = 7;
    h.At("Canvas/TopBar/LevelBadge")->SetActive(false);
    h.At("Canvas/TopBar/LevelBadge")->SetActive(true);
    EXPECT_EQ(h.At("Canvas/TopBar/LevelBadge/LevelId_Text")->GetComponent<Text>()->text, "07");
    // The forced level is a static and would outlive this test, so it is cleared by hand.
    LevelManager::ForcedLevelID.reset();
}

TEST(DistanceToFinshLineTest, ProgressIsTheCoveredShareAndZeroWhileTheWayIsUnknown) {
    // The share is 1 - d / total held within 0..1: 150 of 100 would be -0.5 and gives 0, and -5 of
    // 100 would be 1.05 and gives 1. With a total of 0 there is nothing to divide by, and the
    // answer is 0 whatever the distance.
    struct Case {
        float d, total, want;
    } cases[] = {{50, 100, 0.5f}, {0, 100, 1}, {100, 100, 0}, {150, 100, 0}, {10, 0, 0}, {0, 0, 0}, {-5, 100, 1}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(DistanceToFinshLine::Progress(c.d, c.total), c.want) << c.d << "/" << c.total;
}

namespace {
// The HUD with a game manager, a one-row catalogue starting at the origin, a runner and a finish 100 ahead.
struct Track : Hud {
    // Connects the manager, level and runner before Build, so they are in place when the HUD comes
    // up. The finish is created but not handed to the game manager: each test decides whether and
    // when the bar gets to know it.
    Track() {
        gm = Make("GameManager")->AddComponent<GameManager>();
        lm = Make("LevelManager")->AddComponent<LevelManager>();
        lm->Levels = {LevelData{"levels/none", {0, 0, 0}, {}, {}}};
        gm->levelManager = lm;
        GameObject* runner = Make("Player");
        player = runner->AddComponent<PlayerMovement>();
        player->TempStop = true;
        gm->playerMovement = player;
        finish = Make("Finish")->transform();
        finish->SetPosition({0, 0, 100});
        Build();
        bar = At("Canvas/TopBar/DistanceBar")->GetComponent<DistanceToFinshLine>();
        fill = bar->progressBar.get();
    }
    // Only z counts for these tests: the way runs from z = 0 to the finish at z = 100.
    void PlaceRunner(float z) { player->transform()->SetPosition({0, 0, z}); }
    GameManager* gm = nullptr;
    LevelManager* lm = nullptr;
    PlayerMovement* player = nullptr;
    Transform* finish = nullptr;
    DistanceToFinshLine* bar = nullptr;
    Image* fill = nullptr;
};
}  // namespace

TEST(DistanceToFinshLineTest, EasesTowardTheShareOnlyWhileTheRunIsOn) {
    Track t;
    t.gm->finishLine = t.finish;
    ASSERT_TRUE(t.fill);
    t.PlaceRunner(50);
    t.Seconds(1);
    // The runner already stands at 50, yet the total is 100: the way is measured from the level's
    // start to the finish, not from the runner.
    EXPECT_FLOAT_EQ(t.bar->totalDistance, 100.f);
    EXPECT_EQ(t.fill->fillAmount(), 0.f);  // not started: the bar holds still

    t.gm->isGameStarted = true;
    t.Frames(1);
    EXPECT_FLOAT_EQ(t.bar->progress, 0.5f);
    // Each frame closes 2 * dt of the remaining gap. From 0 toward 0.5 at 1/60 s, that is 0.5 * 2
    // / 60, about 0.0167.
    EXPECT_NEAR(t.fill->fillAmount(), 0.5f * 2.f / 60.f, 1e-5f);  // one easing step at 60 frames per second
    float last = t.fill->fillAmount();
    // The fill may neither fall back nor pass its target on the way. After 300 frames the gap has
    // shrunk by (1 - 1/30) to the power of 300, which leaves about 0.00002, well within the
    // tolerance below.
    for (int i = 0; i < 300; ++i) {
        t.Frames(1);
        ASSERT_GE(t.fill->fillAmount(), last);
        ASSERT_LE(t.fill->fillAmount(), 0.5f);
        last = t.fill->fillAmount();
    }
    EXPECT_NEAR(last, 0.5f, 1e-3f);

    // Past the finish the share stays 1; behind the start 0; at 3 frames per second the step stays in range.
    t.PlaceRunner(100);
    t.Seconds(20);
    EXPECT_NEAR(t.fill->fillAmount(), 1.f, 1e-3f);
    t.PlaceRunner(-400);
    for (int i = 0; i < 10; ++i) {
        // At 1/3 s a step closes two thirds of the gap, so ten frames are enough to come down from
        // 1 to about 0.00002. A step longer than half a second would overshoot if it were not
        // limited.
        t.Frames(1, 1.0 / 3.0);
        ASSERT_GE(t.fill->fillAmount(), 0.f);
        ASSERT_LE(t.fill->fillAmount(), 1.f);
    }
    EXPECT_NEAR(t.fill->fillAmount(), 0.f, 1e-3f);
    EXPECT_FLOAT_EQ(t.bar->progress, 0.f);

    t.gm->isGameStarted = false;
    // At 80 the share would be 0.8, so a bar still at 0 shows that it stops following once the run
    // is off.
    t.PlaceRunner(80);
    t.Seconds(1);
    EXPECT_NEAR(t.fill->fillAmount(), 0.f, 1e-3f);
}

// The way is measured some time after the start and the attempt is repeated, so a finish that
// arrives late is still picked up. Until then the total stays 0 and so does the bar, even with the
// runner well along the track.
TEST(DistanceToFinshLineTest, BeforeTheWayIsMeasuredTheBarStaysEmptyAndALateFinishIsFoundLater) {
    Track t;
    t.gm->isGameStarted = true;
    t.PlaceRunner(60);
    t.Frames(6);  // 0.1 s: nothing measured yet
    EXPECT_EQ(t.bar->totalDistance, 0.f);
    EXPECT_EQ(t.fill->fillAmount(), 0.f);
    t.Seconds(0.5);  // the level content (with its finish) is still loading
    EXPECT_EQ(t.bar->totalDistance, 0.f);
    EXPECT_EQ(t.fill->fillAmount(), 0.f);
    t.gm->finishLine = t.finish;
    t.Frames(1);
    // The distance left is now 40 but the total is still 0, and 40 / 0 must not reach the fill.
    EXPECT_EQ(t.fill->fillAmount(), 0.f);  // the way is still unknown: the ratio is not finite
    t.Seconds(0.3);
    EXPECT_FLOAT_EQ(t.bar->totalDistance, 100.f);
    EXPECT_GT(t.fill->fillAmount(), 0.f);
}

TEST(FixedTouchFieldTest, HintHidesWhileTheFingerIsDownAndASecondFingerIsIgnored) {
    Hud h;
    h.Build();
    h.Frames(1);
    // The fixture had switched multi-touch on, so this was turned off while the HUD came up.
    EXPECT_FALSE(Input::multiTouchEnabled);
    auto* field = h.At(kSlider)->GetComponent<FixedTouchField>();
    ASSERT_TRUE(field);
    Vector2 slider = h.Center(kSlider);
    EXPECT_TRUE(h.Shown(kHint));

    ui::PressAt(slider, 0);
    h.Frames(1);
    EXPECT_FALSE(h.Shown(kHint));
    EXPECT_TRUE(field->pressed());
    ui::PressAt(slider + Vector2(0, 100), 1);
    h.Frames(1);
    ui::ReleaseAt(slider + Vector2(0, 100), 1);
    h.Frames(1);
    EXPECT_FALSE(h.Shown(kHint));  // the second finger's release does not bring the hint back
    ui::ReleaseAt(slider, 0);
    h.Frames(1);
    EXPECT_TRUE(h.Shown(kHint));

    // Even with multi-touch on (set elsewhere), only the finger that pressed releases the field.
    PointerEventData a, b;
    // Calls the handlers directly, because with multi-touch off the second finger above may never
    // have reached the field, and the check on the pointer id would go untested.
    a.pointerId = 0;
    b.pointerId = 1;
    field->OnPointerDown(a);
    field->OnPointerDown(b);
    field->OnPointerUp(b);
    EXPECT_FALSE(h.Shown(kHint));
    field->OnPointerUp(a);
    EXPECT_TRUE(h.Shown(kHint));

    // Hidden mid-press and shown again: the hint is back and the field free.
    field->OnPointerDown(a);
    // Hiding the panel means that no release arrives for this press, so the field has to drop it
    // by itself. Otherwise it would stay pressed and keep the hint hidden.
    h.At("Canvas/ScalePanel")->SetActive(false);
    h.At("Canvas/ScalePanel")->SetActive(true);
    EXPECT_TRUE(h.Shown(kHint));
    EXPECT_FALSE(field->pressed());
}

// A field alone on its object, with no hint to switch: the press is still tracked and nothing is
// logged.
TEST(FixedTouchFieldTest, WithoutAHintPressAndReleaseChangeNothing) {
    test::GameWorld w;
    GameObject* go = w.Make("Field");
    auto* field = go->AddComponent<FixedTouchField>();
    PointerEventData e;
    field->OnPointerDown(e);
    EXPECT_TRUE(field->pressed());
    field->OnPointerUp(e);
    EXPECT_FALSE(field->pressed());
    EXPECT_TRUE(w.logs.empty());
}

TEST(StartInputTest, OneTapAnywhereStartsTheRunAndLaterTapsDoNothing) {
    Track t;
    // One frame first, so the HUD is up and laid out before the raycast asks what lies under the
    // point.
    t.Frames(1);
    Vector2 center{540, 960};
    GameObject* hit = nullptr;
    {
        RaycastResult r;
        ASSERT_TRUE(UITree::RaycastTop(center, r));
        hit = r.gameObject.get();
    }
    EXPECT_EQ(hit, t.At("Canvas/StartInput"));
    ui::TapAt(Vector2(880, 1200));  // anywhere off the slider column
    t.Frames(1);
    EXPECT_TRUE(t.gm->isGameStarted);  // the swallowed first call is part of the same tap
    // One analytics line for the start serves as the counter: a later tap that started the run
    // again would add a second.
    EXPECT_EQ(t.TraceOf("analytics").size(), 1u);
    ui::TapAt(center);
    t.Frames(1);
    EXPECT_EQ(t.TraceOf("analytics").size(), 1u);  // the run has started: later taps do nothing

    // The restart button reaches the game manager's restart.
    t.ui->OnGameStart();
    ASSERT_TRUE(ui::ClickByPath(kRestart));
    auto analytics = t.TraceOf("analytics");
    // Asserted, not just expected, because the next line reads the second entry.
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_NE(analytics[1].find("Restart"), std::string::npos) << analytics[1];
}

// The start input is there but nothing exists that could start a run; the tap has to end in a log
// line instead of a call through null.
TEST(StartInputTest, WithoutAGameManagerTheTapIsLoggedAndIgnored) {
    Hud h;
    h.Build();
    h.Frames(1);
    ui::TapAt({540, 960});
    h.Frames(1);
    EXPECT_TRUE(h.Logged("no game manager"));
}
