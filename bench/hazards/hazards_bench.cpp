// Whole frames of the hazard levels, headless, the way a device runs them (60 frames a second, physics
// at 50 steps a second, no drawing), with the game scene built as the app builds it.
//
// BM_HazardLevel/N plays row N with the autoplay bot sizing the blob, so every hazard meets the runner
// and does its work (walls burst, doors swing, enemies fight). At the end of a run (finish or failure)
// the scene is reloaded and started again untimed. BM_HazardRace/N does the same for race row N, the
// densest content (a wall of bricks every few pieces, in both lanes).
//
// BM_BrickWallBurst runs a big blob through a 60-brick wall on a straight track: the frame in which the
// wall bursts, and the frames after it while the bricks fall and are cleared away.
//
// BM_JellyBodyStep steps the soft bodies of the blob's own jelly body (torso, hips, head) as the physics
// step does, and reports the cost per vertex.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_engine.hpp"
#include "log_counter.hpp"
#include "game/game/game_manager.hpp"
#include "game/game/level_manager.hpp"
#include "game/bot/size_bot.hpp"
#include "game/level_objects/wall_behaviour.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "game/player/scale_controller.hpp"
#include "game/player/soft_body.hpp"
#include "game/ui/progression_handler.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/sound_synth.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/device/reachability.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/registration/materials.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_actions.hpp"

namespace fs = std::filesystem;
using namespace jd;

namespace {

constexpr double kFrame = 1.0 / 60.0;
using Clock = std::chrono::steady_clock;

using bench::LogCounter;

double Micros(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

double At(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[size_t(q * double(v.size() - 1))];
}

// The engine as the app builds it, on a forced normal or race row, in a fresh data folder.
struct Game : bench::GameEngine {
    explicit Game(int row, bool race = false) : GameEngine("jd-bench-hazards-"), race(race) {
        (race ? LevelManager::ForcedRaceID : LevelManager::ForcedLevelID) = row;
    }
    const bool race;

    GameManager* Manager() const { return GameManager::Instance.get(); }
    bool Running() const {
        GameManager* gm = Manager();
        const BlobSliceController* slicer = gm ? gm->blobSliceController.get() : nullptr;
        return gm && gm->isGameStarted && !gm->isLevelComplete && !(slicer && slicer->isPlayerDead);
    }
    bool LevelLoaded() const {
        GameManager* gm = Manager();
        return gm && gm->levelManager && gm->levelManager->obj;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    // Loads the game scene and waits for the level content (it loads in the background). A race is the
    // attempt after the fourth finish.
    bool Load() {
        ProgressionHandler::count = race ? 4 : 0;
        if (!engine->LoadSceneNow(1)) return false;
        for (int i = 0; i < 60 && !LevelLoaded(); ++i) Frames(1);
        return LevelLoaded();
    }
    // Taps at the screen centre until the run is on, as a player would.
    bool Start() {
        for (int tap = 0; tap < 4 && !Running(); ++tap) {
            ui::TapAt(Screen::size() * 0.5f);
            Frames(3);
        }
        return Running();
    }
};

// ---- a whole level ----------------------------------------------------------------------------------

void PlayRow(benchmark::State& state, bool race) {
    LogCounter logs;
    Game game(int(state.range(0)), race);
    AddAutoplay(*game.engine);
    auto restart = [&] { return game.Load() && (game.Frames(30), game.Start()); };
    if (!restart()) {
        state.SkipWithError("the level did not start a run");
        return;
    }
    std::vector<double> frameUs;
    frameUs.reserve(1 << 16);
    long runs = 0, won = 0, framesThisRun = 0, framesPerRun = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game.engine->Frame(kFrame);
        frameUs.push_back(Micros(t0, Clock::now()));
        ++framesThisRun;
        if (!game.Running()) {
            state.PauseTiming();
            ++runs;
            won += game.Manager() && game.Manager()->isLevelComplete;
            framesPerRun = std::max(framesPerRun, framesThisRun);
            framesThisRun = 0;
            if (!restart()) {
                state.SkipWithError("the run did not start again after a reload");
                return;
            }
            state.ResumeTiming();
        }
    }
    state.counters["p50_us"] = At(frameUs, 0.5);
    state.counters["p99_us"] = At(frameUs, 0.99);
    state.counters["max_us"] = At(frameUs, 1.0);
    state.counters["runs"] = double(runs);
    state.counters["won"] = double(won);
    state.counters["frames_per_run"] = double(framesPerRun);
    logs.Report(state, "the level");
}
void BM_HazardLevel(benchmark::State& state) { PlayRow(state, false); }
void BM_HazardRace(benchmark::State& state) { PlayRow(state, true); }
BENCHMARK(BM_HazardLevel)
    ->Arg(12)
    ->Arg(10)
    ->Arg(7)
    ->Iterations(3600)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
// The races hold the most colliders and bodies: the bricks of the walls in both lanes.
BENCHMARK(BM_HazardRace)->Arg(1)->Iterations(3600)->Repetitions(3)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// ---- a brick wall bursting --------------------------------------------------------------------------

constexpr float kWallAt = 20.f;
constexpr int kAfterFrames = 5 * 60;  // the bricks fall, and are cleared away 4 s after the burst

void BM_BrickWallBurst(benchmark::State& state) {
    LogCounter logs;
    Game game(1);
    std::vector<double> afterP50, afterMax;
    long bricks = 0, cleared = 0;
    for (auto _ : state) {
        if (!game.Load()) {
            state.SkipWithError("the game scene did not load");
            return;
        }
        // The row's content gives way to a straight track and the wall alone.
        game.engine->DestroyImmediate(game.Manager()->levelManager->obj.get());
        for (float z = 0.f; z < 120.f; z += 10.f) {
            GameObject* piece = Instantiate(Resources::Load("track/straight_10"));
            piece->transform()->SetPosition(Vector3(0.f, 0.f, z));
        }
        GameObject* wallObject = Instantiate(Resources::Load("hazards/brick_wall"));
        wallObject->transform()->SetPosition(Vector3(0.f, 0.f, kWallAt));
        auto* wall = wallObject->GetComponent<WallBehaviour>();
        bricks = long(wall->WallPieces.size());
        game.Frames(1);
        if (Slider* s = game.Manager()->scaleController->_ScaleSlider.get()) s->SetValue(0.8f);
        game.Frames(20);
        if (!game.Start()) {
            state.SkipWithError("the run did not start");
            return;
        }
        // Frame by frame up to the burst; the frame that breaks the wall is the iteration's time.
        double burst = 0.0;
        for (int i = 0; i < 60 * 20 && !wall->broken(); ++i) {
            const auto t0 = Clock::now();
            game.engine->Frame(kFrame);
            burst = Micros(t0, Clock::now());
        }
        if (!wall->broken()) {
            state.SkipWithError("the blob never broke the wall");
            return;
        }
        state.SetIterationTime(burst * 1e-6);
        std::vector<double> after;
        for (int i = 0; i < kAfterFrames; ++i) {
            const auto t0 = Clock::now();
            game.engine->Frame(kFrame);
            after.push_back(Micros(t0, Clock::now()));
        }
        afterP50.push_back(At(after, 0.5));
        afterMax.push_back(At(after, 1.0));
        cleared = 0;
        for (auto& b : wall->WallPieces) cleared += b && !b->gameObject()->activeSelf();
    }
    state.counters["bricks"] = double(bricks);
    state.counters["cleared"] = double(cleared);
    // Medians over the iterations of the frames that follow the burst.
    state.counters["after_p50_us"] = At(afterP50, 0.5);
    state.counters["after_max_us"] = At(afterMax, 0.5);
    logs.Report(state, "the wall");
}
BENCHMARK(BM_BrickWallBurst)->Iterations(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- the jelly body ---------------------------------------------------------------------------------

void BM_JellyBodyStep(benchmark::State& state) {
    LogCounter logs;
    Engine engine;
    Content::SetRoot(std::string(JD_SOURCE_DIR) + "/assets");
    LoadMaterials(std::string(JD_SOURCE_DIR) + "/assets/materials.json");
    // Under an animator, as on the player (the rig looks for one above it).
    GameObject* blob = engine.CreateGameObject("Blob");
    blob->AddComponent<Animator>();
    GameObject* body = Instantiate(Resources::Load("characters/jelly_body"), blob->transform());
    if (!body) {
        state.SkipWithError("no jelly body template");
        return;
    }
    engine.Frame(kFrame);  // Start: each soft body copies its primitive
    std::vector<SoftBody*> softs;
    body->GetComponentsInChildren<SoftBody>(softs);
    size_t n = 0;
    for (SoftBody* s : softs) n += s->vertexCount();
    // Moving the body (which marks its whole tree of transforms as changed) is timed apart: it is the
    // rig's and the runner's cost, not the soft bodies'.
    float z = 0.f;
    double moveSeconds = 0.0;
    for (auto _ : state) {
        z += 0.2f;  // a runner at 10 units a second
        const auto t0 = Clock::now();
        body->transform()->SetPosition(Vector3(0.f, 0.f, z));
        const auto t1 = Clock::now();
        for (SoftBody* s : softs) s->Step();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        moveSeconds += std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["move_ns"] = moveSeconds * 1e9 / double(std::max<int64_t>(1, state.iterations()));
    state.counters["bodies"] = double(softs.size());
    state.counters["vertices"] = double(n);
    state.counters["per_vertex"] = benchmark::Counter(double(state.iterations()) * double(n),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    logs.Report(state, "the jelly body");
}
BENCHMARK(BM_JellyBodyStep)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
