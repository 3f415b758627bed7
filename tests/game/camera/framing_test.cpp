// What the follow camera shows of the blob in the real game scene, measured through the main camera's
// own matrices on the three screen shapes the game is played on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fixtures/game_scene.hpp"
#include "fixtures/real_hud.hpp"
#include "game/bot/size_bot.hpp"
#include "game/player/player_movement.hpp"
#include "platform/camerarig/virtual_camera.hpp"
#include "platform/core/transform.hpp"

using namespace jd;

namespace {
struct Shape {
    const char* name;
    int w, h;
} const kShapes[] = {{"9:16", 540, 960}, {"9:19.5", 540, 1170}, {"3:4", 720, 960}};

// The HUD items a box on screen overlaps, by what they draw now.
std::vector<std::string> HudItemsUnder(const test::ScreenBox& box) {
    const Rect px(box.xMin * float(Screen::width), box.yMin * float(Screen::height), box.width() * float(Screen::width),
                  box.height() * float(Screen::height));
    std::vector<std::string> out;
    for (const char* item : test::kHudItems)
        for (const Rect& r : test::Footprint(ui::FindByPath(item), false))
            if (test::Overlap(px, r)) out.push_back(item);
    return out;
}

// Plays through a race's camera flight (ten seconds at most); false when it has not ended.
bool PassTheFlight(test::GameScene& g) {
    for (int i = 0; i < 60 * 10 && g.gm()->isAiLevel; ++i) g.Frames(1);
    return !g.gm()->isAiLevel;
}
}  // namespace

// At every size the blob stays between a tenth and a quarter of the screen's height, whole on screen,
// with the track ahead of it in view.
TEST(FramingTest, TheBlobKeepsItsShareOfTheScreenAtEverySize) {
    for (const Shape& shape : kShapes) {
        for (float v : {0.f, 0.2f, 0.35f, 0.55f, 0.8f, 1.f}) {
            SCOPED_TRACE(testing::Message() << shape.name << " slider " << v);
            test::GameScene g(shape.w, shape.h);
            ASSERT_TRUE(g.Load());
            ASSERT_TRUE(g.Slider(v));
            g.Seconds(1.5);  // the size eases in, the camera glides to its band
            ASSERT_TRUE(g.Start());
            g.Seconds(0.8);
            GameObject* blob = ui::FindByPath("Player/Blob");
            ASSERT_NE(blob, nullptr);
            test::ScreenBox box = g.OnScreen(blob);
            EXPECT_TRUE(box.Inside()) << box.xMin << ".." << box.xMax << " x " << box.yMin << ".." << box.yMax;
            EXPECT_GE(box.height(), 0.1f) << "height " << box.height();
            EXPECT_LE(box.height(), 0.25f);
            // The track 25 units ahead is on screen, above the blob's feet.
            Vector3 feet = blob->transform()->position();
            Bounds ahead{feet + Vector3(0.f, 0.f, 25.f), Vector3(0.f)};
            test::ScreenBox a = g.Project(ahead);
            EXPECT_TRUE(a.Inside()) << "ahead at " << a.xMin << ", " << a.yMin;
            EXPECT_GT(a.yMin, box.yMin);
        }
    }
}

// The slider pulled from small to big in one move, on every screen shape: the blob grows within a few
// frames while the follow camera glides back to its new size's place; every frame of it the blob stays
// whole on screen instead of a giant cut by the top edge.
TEST(FramingTest, ABlobGrownAtOnceStaysWholeOnScreen) {
    struct Case {
        float from, to;
    } const cases[] = {{0.f, 1.f}, {0.24f, 0.6f}, {0.35f, 0.8f}};
    for (const Shape& shape : kShapes)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << shape.name << " slider " << c.from << " to " << c.to);
            test::GameScene g(shape.w, shape.h);
            ASSERT_TRUE(g.Load());
            ASSERT_TRUE(g.Slider(c.from));
            g.Seconds(1.5);
            ASSERT_TRUE(g.Start());
            g.Seconds(1.0);
            ASSERT_TRUE(g.Slider(c.to));
            GameObject* blob = ui::FindByPath("Player/Blob");
            for (int frame = 0; frame < 90; ++frame) {
                g.Frames(1);
                test::ScreenBox box = g.OnScreen(blob);
                EXPECT_TRUE(box.Inside()) << "frame " << frame << ": " << box.xMin << ".." << box.xMax << " x " << box.yMin
                                          << ".." << box.yMax;
            }
        }
}

// The camera held at the finish shows the stopped blob and the chest together, whatever the blob's size:
// a small blob is not lost under a chest that fills the screen, a big one does not push the chest out.
TEST(FramingTest, TheFinishHoldShowsTheBlobAndTheChestTogether) {
    for (float v : {0.f, 0.35f, 1.f}) {
        SCOPED_TRACE(testing::Message() << "slider " << v);
        test::GameScene g(540, 960);
        ASSERT_TRUE(g.Load());
        ASSERT_TRUE(g.Slider(v));
        g.Seconds(1.0);
        ASSERT_TRUE(g.Start());
        // Straight to the last stretch of the level: the finish itself is what is measured.
        Transform* chest = g.gm()->finishLine.get();
        ASSERT_NE(chest, nullptr);
        Transform* runner = ui::FindByPath("Player")->transform();
        runner->SetPosition(Vector3(0.f, runner->position().y, chest->position().z - 20.f));
        for (int i = 0; i < 60 * 8 && !g.gm()->isLevelComplete; ++i) g.Frames(1);
        ASSERT_TRUE(g.gm()->isLevelComplete);
        // The gems burst out of the chest: through their flight they stay below the HUD's top bar.
        const Rect bar = RectTransform::On(ui::FindByPath("Canvas/TopBar"))->GetWorldRect();
        float highest = 0.f;
        for (int i = 0; i < 60; ++i) {
            g.Frames(1);
            if (i < 20) continue;  // the camera tips up over the first third of a second
            test::ScreenBox gems = g.OnScreen(chest->Find("Chest/Gems")->gameObject());
            highest = std::max(highest, gems.yMax);
        }
        // (The smallest blob's camera sits at its heels: tipping it up far enough would lose the blob.)
        if (v > 0.f) {
            EXPECT_LE(highest * float(Screen::height), bar.yMin() + 0.02f * float(Screen::height)) << "gems reach " << highest;
        }

        test::ScreenBox blob = g.OnScreen(ui::FindByPath("Player/Blob"));
        // The chest itself; its gems have burst into the air by now.
        test::ScreenBox box;
        for (const char* part : {"Chest/Base", "Chest/Lid"}) {
            Transform* t = chest->Find(part);
            ASSERT_NE(t, nullptr) << part;
            box = g.Project(t->GetComponent<MeshRenderer>()->bounds(), box);
        }
        EXPECT_TRUE(blob.Inside()) << "blob " << blob.xMin << ".." << blob.xMax << " x " << blob.yMin << ".." << blob.yMax;
        // The chest's front and sides are in view (the open lid of a chest seen by the smallest blob's low
        // camera may reach past the top edge) and it does not fill the screen.
        EXPECT_GE(box.xMin, 0.f);
        EXPECT_LE(box.xMax, 1.f);
        EXPECT_GE(box.yMin, 0.f);
        EXPECT_LT(box.yMin, 0.95f);
        EXPECT_GE(blob.height(), 0.015f);
        EXPECT_LE(box.height(), 0.4f);
        EXPECT_LE(box.width(), 0.9f);
        // The chest sits below the HUD's top bar, not under the LEVEL badge.
        EXPECT_LE(box.yMax * float(Screen::height), bar.yMin()) << "the chest reaches " << box.yMax;
    }
}

// A race after the camera flight: while the opponent leads, it is on screen and covers no HUD item, at
// the starting size and for a big, slow blob that it leaves far behind (and that sees it grow on the stairs).
TEST(FramingTest, TheOpponentStaysInViewAndClearOfTheHudWhileItLeads) {
    for (float v : {0.35f, 1.f}) {
        SCOPED_TRACE(testing::Message() << "slider " << v);
        test::GameScene g;
        ProgressionHandler::count = 4;  // the next level is a race
        ASSERT_TRUE(g.Load());
        ASSERT_TRUE(g.gm()->isAiLevel);
        ASSERT_TRUE(PassTheFlight(g)) << "the flight ended";
        ASSERT_TRUE(g.Slider(v));
        ASSERT_TRUE(g.Start());
        GameObject* ai = ui::FindByPath("AIPlayer");
        GameObject* player = ui::FindByPath("Player");
        ASSERT_NE(ai, nullptr);
        int seen = 0;
        // While the opponent leads by more than a few steps: drawing level with it, the player leaves it
        // beside and then behind the camera.
        for (int step = 0; step < 200 && g.Running(); ++step) {
            g.Seconds(0.25);
            if (ai->transform()->position().z < player->transform()->position().z + 4.f) break;
            if (ai->GetComponent<PlayerMovement>()->TempStop && seen > 0) break;  // the opponent has finished
            test::ScreenBox box = g.OnScreen(ai);
            SCOPED_TRACE(testing::Message() << "after " << step * 0.25 << " s, opponent " << box.xMin << ".." << box.xMax
                                            << " x " << box.yMin << ".." << box.yMax);
            EXPECT_TRUE(box.Inside());
            const std::vector<std::string> covered = HudItemsUnder(box);
            EXPECT_TRUE(covered.empty()) << covered.front();
            ++seen;
        }
        EXPECT_GE(seen, 16) << "the opponent leads for at least four seconds after the flight";
    }
}

// Every race row: the opponent's jelly is never the player's colour, so the two read apart at a glance.
TEST(FramingTest, TheOpponentNeverWearsThePlayersColour) {
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(testing::Message() << "race row " << row);
        // The row goes in the setup: the scene's world puts the game's statics back first.
        test::GameScene g({.level = row, .race = true, .load = false});
        ASSERT_TRUE(g.Load());
        ASSERT_TRUE(g.gm()->isAiLevel);
        auto* torso = ui::FindByPath("Player/Blob/Body/UpperTorso/_parent/Shape")->GetComponent<MeshRenderer>();
        const Color mine = torso->sharedMaterial()->color;
        std::vector<MeshRenderer*> rs;
        ui::FindByPath("AIPlayer/Blob/Body")->GetComponentsInChildren(rs);
        int jelly = 0;
        for (MeshRenderer* r : rs) {
            if (r->sharedMaterial()->shader != "Jelly") continue;
            const Color c = r->sharedMaterial()->color;
            EXPECT_GT(std::fabs(c.r - mine.r) + std::fabs(c.g - mine.g) + std::fabs(c.b - mine.b), 0.5f)
                << r->gameObject()->name;
            ++jelly;
        }
        EXPECT_GE(jelly, 10);
        LevelManager::ForcedRaceID.reset();
    }
}

namespace {

// The opponent as the main camera shows it at one moment of a race.
struct RaceMoment {
    float t = 0.f;     // seconds since the run started
    float lead = 0.f;  // the opponent's lead on the blob along the track
    float scale = 0.f;  // the opponent's blob scale: traps shrink it to 0.2, walls and stairs grow it
    test::ScreenBox box;
    std::vector<std::string> covers;  // HUD items it overlaps
};

// Race `row` on a `shape` screen from the end of its camera flight, the slider held at `v` (the autoplay
// bot plays below 0), the opponent looked at every quarter second while it is drawn, until the player
// finishes or a minute has passed. Empty after a failure to start.
std::vector<RaceMoment> WatchRace(const Shape& shape, int row, float v) {
    std::vector<RaceMoment> seen;
    test::GameScene g({.level = row, .race = true, .load = false, .width = shape.w, .height = shape.h});
    const bool started = [&] {
        if (!g.Load()) return false;
        if (!PassTheFlight(g)) return false;
        if (v < 0.f) {
            AddAutoplay(g.engine)->startAfter = 0.f;
            g.Frames(3);
        } else if (!g.Slider(v)) {
            return false;
        }
        return g.Start();
    }();
    LevelManager::ForcedRaceID.reset();
    GameObject* ai = ui::FindByPath("AIPlayer");
    GameObject* player = ui::FindByPath("Player");
    if (!started || !ai || !player) {
        ADD_FAILURE() << "the race did not start";
        return seen;
    }
    for (int step = 0; step < 4 * 60 && g.Running(); ++step) {
        g.Seconds(0.25);
        if (!g.Running()) break;
        std::vector<MeshRenderer*> rs;
        ai->GetComponentsInChildren(rs);
        bool visible = false;
        for (MeshRenderer* r : rs) visible |= r->enabled();
        if (!visible) continue;
        RaceMoment m;
        m.t = float(step + 1) * 0.25f;
        m.lead = ai->transform()->position().z - player->transform()->position().z;
        m.scale = ai->transform()->Find("Blob")->localScale().y;
        m.box = g.OnScreen(ai);
        m.covers = HudItemsUnder(m.box);
        seen.push_back(m);
    }
    return seen;
}

std::string Describe(const RaceMoment& m) {
    std::ostringstream o;
    o << "after " << m.t << " s, lead " << m.lead << ", scale " << m.scale << ", opponent " << m.box.xMin << ".."
      << m.box.xMax << " x " << m.box.yMin << ".." << m.box.yMax;
    return o.str();
}

}  // namespace

// The race's camera flight on every screen shape, before the player takes control: it shows the opponent
// whole and big enough to read from its first frame to its last, never under the caption or the HUD, and
// ends with the player in view as well, so the follow camera takes over a picture of both.
TEST(FramingTest, TheRaceFlightShowsTheOpponentThenBothRunners) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        test::GameScene g({.level = 1, .race = true, .load = false, .width = shape.w, .height = shape.h});
        ASSERT_TRUE(g.Load());
        GameObject* ai = ui::FindByPath("AIPlayer");
        ASSERT_NE(ai, nullptr);
        const float scale = ai->transform()->Find("Blob")->localScale().y;
        int frames = 0;
        for (; frames < 60 * 10 && g.gm()->isAiLevel; frames += 5) {
            g.Frames(5);
            test::ScreenBox box = g.OnScreen(ai);
            SCOPED_TRACE(testing::Message() << "frame " << frames << ", opponent " << box.xMin << ".." << box.xMax << " x "
                                            << box.yMin << ".." << box.yMax);
            EXPECT_TRUE(box.Inside());
            EXPECT_GE(box.height() / scale, 0.04f) << "a speck";
            const std::vector<std::string> covered = HudItemsUnder(box);
            EXPECT_TRUE(covered.empty()) << covered.front();
        }
        EXPECT_FALSE(g.gm()->isAiLevel) << "the flight ended";
        EXPECT_GE(frames, 60) << "a flight, not a cut";
        test::ScreenBox me = g.OnScreen("Player/Blob");
        EXPECT_TRUE(me.Inside()) << "the player at the flight's end " << me.xMin << ".." << me.xMax << " x " << me.yMin << ".." << me.yMax;
    }
}

// A whole race on every race row, with the blob held at three sizes (stopped by walls, level with the
// opponent, or left behind by it) and played by the bot as a player who resizes for each piece (a close
// race, on the three screen shapes): whenever the opponent is drawn it is whole on screen, never a giant
// cut by the edge near the camera; while the race is close it covers no HUD item and is big enough to
// read for its size and distance (a trap shrinks it to a fifth). A blob the bot has grown for a wall has
// its camera too far back for a rival fifteen units ahead, or a grown one, to read as well: the bot's race
// is read within ten units, the opponent counted at most at its starting size.
TEST(FramingTest, TheOpponentIsReadableThroughAWholeRace) {
    struct Case {
        const Shape& shape;
        int row;
        float v;         // the slider held there; below 0 the bot plays
        int close;       // quarter seconds the race is close at least (the big slow blob is left behind at once)
        float readAhead;  // how far ahead the opponent is still measured for size
        float scaleCap;
    };
    std::vector<Case> cases;
    for (int row = 1; row <= 3; ++row) {
        for (float v : {0.f, 0.35f}) cases.push_back({kShapes[0], row, v, 8, 15.f, 1e9f});
        cases.push_back({kShapes[0], row, 1.f, 0, 15.f, 1e9f});
        for (const Shape& shape : kShapes) cases.push_back({shape, row, -1.f, 24, 10.f, 1.4f});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape.name << ", race " << c.row << ", "
                                        << (c.v < 0.f ? std::string("the bot") : "slider " + std::to_string(c.v)));
        const std::vector<RaceMoment> race = WatchRace(c.shape, c.row, c.v);
        int close = 0;
        for (const RaceMoment& m : race) {
            SCOPED_TRACE(Describe(m));
            EXPECT_TRUE(m.box.Inside());
            if (m.lead < -0.5f || m.lead > 15.f) continue;
            ++close;
            EXPECT_TRUE(m.covers.empty()) << m.covers.front();
            if (m.lead <= c.readAhead) {
                EXPECT_GE(m.box.height() / std::min(m.scale, c.scaleCap), 0.04f) << "a speck";
            }
        }
        EXPECT_GE(race.size(), 12u);
        EXPECT_GE(close, c.close);
    }
}

// The treasure camera while its offer is up, on every screen shape and at three sizes: the blob keeps a
// tenth of the screen's height and stays out from under the offer's window; the chest shows beside it
// (the smallest blob, a fifth of a unit tall, is framed alone rather than shrunk to a speck).
TEST(FramingTest, TheTreasureCameraShowsTheBlobBesideTheChest) {
    for (const Shape& shape : kShapes) {
        for (float v : {0.f, 0.35f, 1.f}) {
            SCOPED_TRACE(testing::Message() << shape.name << " slider " << v);
            test::GameScene g(shape.w, shape.h);
            LevelManager::ForcedLevelID = 3;
            ASSERT_TRUE(g.Load());
            ASSERT_TRUE(g.Slider(v));
            g.Seconds(1.0);
            ASSERT_TRUE(g.Start());
            GameObject* chest = ui::FindByPath("LevelManager/level03/TreasureChest");
            ASSERT_NE(chest, nullptr);
            Transform* runner = ui::FindByPath("Player")->transform();
            runner->SetPosition(Vector3(0.f, chest->transform()->position().y + 0.5f, chest->transform()->position().z - 6.f));
            GameObject* panel = nullptr;
            for (int i = 0; i < 60 * 4 && !(panel = GameObject::Find("Canvas/TreasurePanel/Window")); ++i) g.Frames(1);
            ASSERT_NE(panel, nullptr) << "the offer opened";
            g.Seconds(1.5);  // the brain's blend to the chest camera, the window's entrance
            const float H = float(Screen::height);
            const Rect window = RectTransform::On(panel)->GetWorldRect();
            test::ScreenBox blob = g.OnScreen(ui::FindByPath("Player/Blob"));
            test::ScreenBox box = g.OnScreen(chest->transform()->Find("Chest")->gameObject());
            EXPECT_GE(blob.height(), 0.09f) << "the blob is " << blob.height() * H << " px tall";
            EXPECT_TRUE(blob.Inside()) << blob.xMin << ".." << blob.xMax << " x " << blob.yMin << ".." << blob.yMax;
            EXPECT_LE(blob.yMax, window.yMin() / H + 0.01f) << "the blob is under the offer";
            if (v == 0.f) continue;
            EXPECT_GE(box.xMax, 0.f);
            EXPECT_LE(box.xMin, 1.f);
            EXPECT_LE(box.yMin, window.yMin() / H) << "the chest shows below the offer";
        }
    }
}

// Coming up to the finish on every screen shape, the chest and the gems on it show below the HUD's top
// bar (the LEVEL badge, the progress row and the distance bar), from far away to close.
TEST(FramingTest, TheFinishChestComesIntoSightBelowTheHud) {
    for (const Shape& shape : kShapes) {
        for (float ahead : {80.f, 40.f, 20.f}) {
            SCOPED_TRACE(testing::Message() << shape.name << ", " << ahead << " units ahead");
            test::GameScene g(shape.w, shape.h);
            ASSERT_TRUE(g.Load());
            ASSERT_TRUE(g.Start());
            Transform* chest = g.gm()->finishLine.get();
            ASSERT_NE(chest, nullptr);
            Transform* runner = ui::FindByPath("Player")->transform();
            runner->SetPosition(Vector3(0.f, runner->position().y, chest->position().z - ahead));
            g.Seconds(0.5);
            test::ScreenBox box = g.OnScreen(chest->Find("Chest")->gameObject());  // with its gems; the gate may rise behind
            const Rect bar = RectTransform::On(ui::FindByPath("Canvas/TopBar"))->GetWorldRect();
            EXPECT_LE(box.yMax * float(Screen::height), bar.yMin()) << "chest and gems reach " << box.yMax;
        }
    }
}

// With the shop open on every screen shape, the character trying things on shows whole between the shop's
// top bar and its sheet, big enough to see the item.
TEST(FramingTest, TheShopShowsTheCharacterBetweenItsBarAndItsSheet) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        test::GameScene g(shape.w, shape.h);
        ASSERT_TRUE(g.Load());
        g.gm()->uiManager->EnableShop();
        g.Seconds(1.5);  // the brain's blend to the shop's camera
        GameObject* bar = GameObject::Find("Canvas/ShopPanel/TopBar");
        GameObject* sheet = GameObject::Find("Canvas/ShopPanel/Sheet");
        ASSERT_TRUE(bar && sheet);
        const float H = float(Screen::height);
        const float top = RectTransform::On(bar)->GetWorldRect().yMin() / H;
        const float bottom = RectTransform::On(sheet)->GetWorldRect().yMax() / H;
        test::ScreenBox blob = g.OnScreen(ui::FindByPath("Player/Blob"));
        EXPECT_TRUE(blob.Inside());
        EXPECT_GE(blob.yMin, bottom) << "under the sheet";
        EXPECT_LE(blob.yMax, top) << "under the bar";
        EXPECT_GE(blob.height(), 0.15f);
    }
}

// The bot's runs past the trucks and cars of two levels and a race: every frame the camera is outside
// each vehicle's solid parts (trailer, wheel stacks, cab, cars), and the line from the blob to the camera
// passes clear of them; in the race, where the camera keeps the pose that frames both runners, a part
// across that line turns see-through within a few frames instead, and is solid again once passed.
TEST(FramingTest, AVehicleNeverHidesTheBlobNorHasTheCameraInside) {
    struct Case {
        int level;
        bool race;
    } const cases[] = {{2, false}, {4, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.race ? "race " : "level ") << c.level);
        test::GameScene g;
        if (c.race) {
            LevelManager::ForcedRaceID = c.level;
            ProgressionHandler::count = 4;  // the next level is a race
        } else {
            LevelManager::ForcedLevelID = c.level;
        }
        ASSERT_TRUE(g.Load());
        PassTheFlight(g);  // a race's camera flight; a level has none
        LevelManager::ForcedRaceID.reset();
        AddAutoplay(g.engine)->startAfter = 0.f;
        g.Frames(3);
        ASSERT_TRUE(g.Start());
        const std::vector<CameraObstacle*> pieces = CameraObstacle::Enabled();
        ASSERT_FALSE(pieces.empty());
        float lastZ = 0.f;
        for (const CameraObstacle* o : pieces) lastZ = std::max(lastZ, o->WorldBounds().max().z);
        GameObject* player = ui::FindByPath("Player");
        GameObject* blob = ui::FindByPath("Player/Blob");
        std::vector<int> hiding(pieces.size(), 0);  // frames in a row each has stood across the line
        std::vector<std::vector<std::pair<MeshRenderer*, float>>> placedOf;
        for (const CameraObstacle* o : pieces) {
            std::vector<MeshRenderer*> drawn;
            o->gameObject()->GetComponentsInChildren(drawn);
            placedOf.emplace_back();
            for (MeshRenderer* r : drawn) placedOf.back().emplace_back(r, r->sharedMaterial()->transparency);
        }
        int close = 0, seeThrough = 0;
        for (int frame = 0; frame < 60 * 60 && g.Running() && player->transform()->position().z < lastZ + 6.f; ++frame) {
            g.Frames(1);
            const Vector3 eye = Camera::main()->transform()->position();
            Bounds body;
            ASSERT_TRUE(MeshBounds(*blob, body));
            for (size_t k = 0; k < pieces.size(); ++k) {
                const CameraObstacle* o = pieces[k];
                const Bounds box = o->WorldBounds();
                if (glm::distance(box.center, eye) < 10.f) ++close;
                bool across = false;
                if (!box.Contains(body.center))  // under it nothing could see the blob
                    for (int i = 1; i < 40 && !across; ++i) across = box.Contains(glm::mix(body.center, eye, float(i) / 40.f));
                if (box.Contains(eye)) across = true;
                hiding[k] = across ? hiding[k] + 1 : 0;
                // How much of its drawn self each part shows, 1 as placed (the cab's windows are see-through
                // as placed).
                float solid = 1.f;
                for (const auto& [r, placed] : placedOf[k])
                    solid = std::min(solid, (1.f - r->sharedMaterial()->transparency) / (1.f - placed));
                if (!c.race) {
                    EXPECT_FALSE(across) << "frame " << frame << ": " << o->gameObject()->name << " hides the blob at z "
                                         << body.center.z << (box.Contains(eye) ? ", the camera inside" : "");
                } else if (hiding[k] > 10) {
                    ++seeThrough;
                    EXPECT_LE(solid, 0.3f) << "frame " << frame << ": " << o->gameObject()->name << " solid across the line for " << hiding[k]
                                           << " frames";
                }
                if (hiding[k] == 0 && glm::distance(box.center, eye) > 12.f && box.max().z < body.center.z) {
                    EXPECT_GE(solid, 0.99f) << o->gameObject()->name << " stays see-through after it is passed";
                }
            }
        }
        EXPECT_GT(player->transform()->position().z, lastZ) << "the bot did not get past the trucks";
        EXPECT_GT(close, 30) << "the camera never came near a vehicle";
        if (c.race) {
            EXPECT_GT(seeThrough, 0) << "nothing was ever across the race camera's line: the case shows nothing";
        }
    }
}
