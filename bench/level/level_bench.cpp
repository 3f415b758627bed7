// Whole frames of a level, the way a player's device runs them: 60 frames a second, physics at 50 steps a
// second, tweens and routines, no drawing.
//
// BM_RealLevel plays level 1 of the game scene, built exactly as the app builds it, with the runner
// started by two taps (the first start input of a load is swallowed) and sized by the autoplay bot, which
// takes it through the tutorial stops that halt a runner of the wrong size. When the runner reaches the
// chest the scene is reloaded (untimed) and started again, so every timed frame is a frame of running.
//
// BM_SyntheticLevel is a runner on a 400-unit track with N of each kind of content a level holds:
// static obstacles, trigger zones, resting crates and behaviours easing something every frame.
// BM_MixedLevel holds the same kinds in a level's proportions, with the bodies moving.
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
#include "game/bot/size_bot.hpp"
#include "game/game/game_manager.hpp"
#include "platform/audio/sound_synth.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/device/reachability.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/registration/materials.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/ui_actions.hpp"

namespace fs = std::filesystem;
using namespace jd;

namespace {

constexpr double kFrame = 1.0 / 60.0;

using bench::LogCounter;

// ---- the real level ---------------------------------------------------------------------------------

struct Game : bench::GameEngine {
    Game() : GameEngine("jd-bench-level-") {}

    GameManager* Manager() const { return GameManager::Instance.get(); }
    bool Running() const {
        GameManager* gm = Manager();
        return gm && gm->isGameStarted && !gm->isLevelComplete;
    }

    // Loads the game scene and taps at the screen centre until the run is on, as a player would.
    bool LoadAndStart() {
        if (!engine->LoadSceneNow(1)) return false;
        for (int i = 0; i < 30; ++i) engine->Frame(kFrame);
        for (int tap = 0; tap < 4 && !Running(); ++tap) {
            ui::TapAt(Screen::size() * 0.5f);
            for (int i = 0; i < 3; ++i) engine->Frame(kFrame);
        }
        return Running();
    }
};

void BM_RealLevel(benchmark::State& state) {
    LogCounter logs;
    Game game;
    AddAutoplay(*game.engine);
    if (!game.LoadAndStart()) {
        state.SkipWithError("the game scene did not start a run after four taps");
        return;
    }
    std::vector<double> frameUs;
    frameUs.reserve(1 << 16);
    long runs = 0, framesThisRun = 0, framesPerRun = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        game.engine->Frame(kFrame);
        auto t1 = std::chrono::steady_clock::now();
        frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        ++framesThisRun;
        if (!game.Running()) {
            state.PauseTiming();
            ++runs;
            framesPerRun = std::max(framesPerRun, framesThisRun);
            framesThisRun = 0;
            if (!game.LoadAndStart()) {
                state.SkipWithError("the run did not start again after a reload");
                return;
            }
            state.ResumeTiming();
        }
    }
    std::sort(frameUs.begin(), frameUs.end());
    auto at = [&](double q) { return frameUs.empty() ? 0.0 : frameUs[size_t(q * double(frameUs.size() - 1))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = frameUs.empty() ? 0.0 : frameUs.back();
    state.counters["finished_runs"] = double(runs);
    state.counters["frames_per_run"] = double(framesPerRun);
    // Shown even when only the aggregates are: an error here means the level is not what it should be.
    logs.Report(state, "level 1");
}
// Enough frames for more than one whole run of level 1 (about 20 to 40 s of running).
BENCHMARK(BM_RealLevel)
    ->Iterations(6000)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// ---- the synthetic level ----------------------------------------------------------------------------

// A behaviour of the kind levels are full of: eases a float and its transform's height every frame.
class EaseBob : public Component {
public:
    float t = 0.f, value = 0.f, period = 1.f, base = 0.f;
    void Update() override {
        t += Time::deltaTime / period;
        if (t > 1.f) t -= 1.f;
        float k = t < 0.5f ? t * 2.f : 2.f - t * 2.f;
        value = EaseValue(Ease::InOutSine, k);
        Vector3 p = transform()->localPosition();
        p.y = base + value * 0.25f;
        transform()->SetLocalPosition(p);
    }
};

// Moves its body forward at a constant speed before each physics step, as the runner does.
class ForwardRunner : public Component {
public:
    Rigidbody* rb = nullptr;
    float speed = 10.f;
    void FixedUpdate() override {
        if (rb) rb->SetVelocity(Vector3(0.f, 0.f, speed));
    }
};

struct Synthetic {
    std::unique_ptr<Engine> engine;
    Transform* runner = nullptr;
    std::vector<Rigidbody*> crates;
};

constexpr float kTrack = 400.f;

Synthetic MakeSynthetic(int n, bool settle = true) {
    Synthetic s;
    s.engine = std::make_unique<Engine>();
    Engine& e = *s.engine;
    PhysicsWorld::Install(e);
    TweenManager::Install(e);
    Random::InitState(7);

    auto* track = e.CreateGameObject("Track");
    track->transform()->SetPosition({0.f, -0.5f, kTrack * 0.5f});
    track->AddComponent<BoxCollider>()->SetSize({20.f, 1.f, kTrack});

    // Obstacles and crates stand in columns beside the runner's lane (one that runs into them stops, and
    // a frame of a stopped runner is not a frame of a level); the zones lie across the lane, so the
    // runner passes through every one of them. Columns keep the same spacing at every N: content that
    // overlaps would measure contacts no level has.
    const int columns = std::max(1, (n + 399) / 400);
    const int perColumn = (n + columns - 1) / columns;
    auto at = [&](int i, float x0, float dx) {
        int c = i % columns, k = i / columns;
        return Vector3(x0 + dx * float(c), 0.f, 5.f + (kTrack - 10.f) * (float(k) + 0.5f) / float(perColumn));
    };
    for (int i = 0; i < n; ++i) {
        auto* o = e.CreateGameObject("Obstacle");
        o->transform()->SetPosition(at(i, -2.f, -1.f) + Vector3(0.f, 0.5f, 0.f));
        o->AddComponent<BoxCollider>()->SetSize({0.8f, 1.f, 0.3f});
    }
    for (int i = 0; i < n; ++i) {
        auto* o = e.CreateGameObject("Zone");
        o->transform()->SetPosition({0.f, 1.f, 5.f + (kTrack - 10.f) * (float(i) + 0.5f) / float(n)});
        auto* c = o->AddComponent<BoxCollider>();
        c->SetSize({3.f, 2.f, 0.1f});
        c->SetTrigger(true);
    }
    for (int i = 0; i < n; ++i) {
        auto* o = e.CreateGameObject("Crate");
        o->transform()->SetPosition(at(i, 2.f, 0.8f) + Vector3(0.f, 0.25f, 0.f));
        o->transform()->SetLocalScale(Vector3(0.5f));
        o->AddComponent<BoxCollider>();
        s.crates.push_back(o->AddComponent<Rigidbody>());
    }
    for (int i = 0; i < n; ++i) {
        auto* o = e.CreateGameObject("Bobber");
        o->transform()->SetPosition(at(i, -9.f, 0.f) + Vector3(0.f, 2.f, 0.f));
        auto* b = o->AddComponent<EaseBob>();
        b->base = 2.f;
        b->period = 0.5f + 0.001f * float(i % 1000);
    }

    // The crates settle and fall asleep before the runner sets off (two seconds without motion).
    if (!settle) return s;
    for (int i = 0; i < 180; ++i) e.Frame(kFrame);

    auto* r = e.CreateGameObject("Player");
    r->tag = "Player";
    r->transform()->SetPosition({0.f, 0.f, 1.f});
    auto* rb = r->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
    auto* c = r->AddComponent<CapsuleCollider>();
    c->SetRadius(0.3f);
    c->SetHeight(1.f);
    c->SetCenter(Vector3(0.f, 0.5f, 0.f));
    auto* fr = r->AddComponent<ForwardRunner>();
    fr->rb = rb;
    s.runner = r->transform();
    return s;
}

void BM_SyntheticLevel(benchmark::State& state) {
    LogCounter logs;
    const int n = int(state.range(0));
    Synthetic s = MakeSynthetic(n);
    long laps = 0;
    for (auto _ : state) {
        s.engine->Frame(kFrame);
        if (s.runner->position().z > kTrack - 2.f) {
            state.PauseTiming();
            s.runner->SetPosition({0.f, 0.f, 1.f});
            ++laps;
            state.ResumeTiming();
        }
    }
    int asleep = 0;
    for (auto* rb : s.crates) asleep += rb->IsSleeping();
    state.counters["asleep"] = asleep;
    state.counters["runner_z"] = s.runner->position().z;
    state.counters["laps"] = double(laps);
    state.counters["errors"] = logs.errors;
    state.SetComplexityN(n);
}
BENCHMARK(BM_SyntheticLevel)
    ->Arg(30)
    ->Arg(300)
    ->Arg(3000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// The first two physics steps of a freshly built synthetic level: in the first every collider enters the
// broad phase at once, in track order; in the second Bullet moves the ones that did not move into its
// tree of resting objects. N = 4333 holds 13,000 colliders.
void BM_SyntheticFirstStep(benchmark::State& state) {
    LogCounter logs;
    const int n = int(state.range(0));
    const int step = int(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        Synthetic s = MakeSynthetic(n, false);
        if (step == 2) s.engine->Frame(0.02);
        state.ResumeTiming();
        s.engine->Frame(0.02);  // one fixed step
        state.PauseTiming();
        s = Synthetic{};
        state.ResumeTiming();
    }
    state.counters["errors"] = logs.errors;
}
BENCHMARK(BM_SyntheticFirstStep)
    ->ArgNames({"n", "step"})
    ->ArgsProduct({{30, 300, 3000, 4333}, {1, 2}})
    ->Iterations(8)->Unit(benchmark::kMillisecond);

// Unloading a settled synthetic level: every object's OnDisable and OnDestroy, colliders and bodies out
// of the physics world, the objects freed.
void BM_SyntheticTeardown(benchmark::State& state) {
    LogCounter logs;
    const int n = int(state.range(0));
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Synthetic s = MakeSynthetic(n);
        s.engine->SetSceneBuilder([](int, Scene&) { return true; }, 1);
        objects = s.engine->objectCount();
        state.ResumeTiming();
        s.engine->LoadSceneNow(0);
        state.PauseTiming();
        s = Synthetic{};
        state.ResumeTiming();
    }
    state.counters["objects"] = double(objects);
    state.counters["errors"] = logs.errors;
}
BENCHMARK(BM_SyntheticTeardown)->Arg(300)->Arg(3000)->Arg(4333)->Iterations(5)->Unit(benchmark::kMillisecond);

// ---- the mixed level -----------------------------------------------------------------------------

// A level's content in its usual proportions, in lanes of 400 units side by side: a lane holds 60 static
// obstacles, 40 trigger zones across it, 30 bodies pacing back and forth through the zones and 100
// behaviours (the 30 that pace the bodies and 70 easing a height). Scale 1 is one lane, scale 100 is 6000
// obstacles, 4000 zones, 3000 moving bodies and 10000 behaviours; every lane looks the same, so a frame
// should cost the scale times a lane.
class Pacer : public Component {
public:
    Rigidbody* rb = nullptr;
    float t = 0.f, speed = 2.f, half = 1.5f;  // seconds each way
    void FixedUpdate() override {
        t += Time::deltaTime;
        if (t > 2.f * half) t -= 2.f * half;
        rb->SetVelocity(Vector3(0.f, rb->velocity().y, t < half ? speed : -speed));
    }
};

struct Mixed {
    std::unique_ptr<Engine> engine;
    std::vector<Rigidbody*> movers;
};

constexpr float kLaneWidth = 8.f;

Mixed MakeMixed(int lanes) {
    Mixed m;
    m.engine = std::make_unique<Engine>();
    Engine& e = *m.engine;
    PhysicsWorld::Install(e);
    TweenManager::Install(e);
    Random::InitState(7);
    auto along = [](int i, int count) { return 5.f + (kTrack - 10.f) * (float(i) + 0.5f) / float(count); };
    for (int lane = 0; lane < lanes; ++lane) {
        const float x = kLaneWidth * (float(lane) + 0.5f);
        for (int i = 0; i < 60; ++i) {
            auto* o = e.CreateGameObject("Obstacle");
            o->transform()->SetPosition({x - 3.f, 0.5f, along(i, 60)});
            o->AddComponent<BoxCollider>()->SetSize({0.8f, 1.f, 0.3f});
        }
        for (int i = 0; i < 40; ++i) {
            auto* o = e.CreateGameObject("Zone");
            o->transform()->SetPosition({x, 1.f, along(i, 40)});
            auto* c = o->AddComponent<BoxCollider>();
            c->SetSize({4.f, 2.f, 0.1f});
            c->SetTrigger(true);
        }
        for (int i = 0; i < 30; ++i) {
            auto* o = e.CreateGameObject("Mover");
            o->transform()->SetPosition({x, 0.25f, along(i, 30)});
            o->transform()->SetLocalScale(Vector3(0.5f));
            o->AddComponent<BoxCollider>();
            auto* rb = o->AddComponent<Rigidbody>();
            rb->constraints = RigidbodyConstraints::FreezeRotation;
            auto* p = o->AddComponent<Pacer>();
            p->rb = rb;
            p->t = 0.1f * float(i % 30);
            m.movers.push_back(rb);
        }
        for (int i = 0; i < 70; ++i) {
            auto* o = e.CreateGameObject("Bobber");
            o->transform()->SetPosition({x + 3.f, 2.f, along(i, 70)});
            auto* b = o->AddComponent<EaseBob>();
            b->base = 2.f;
            b->period = 0.5f + 0.01f * float(i);
        }
    }
    // The track comes last, as in content that places a level's pieces before the ground under them: a
    // scene's objects leave in the order they came.
    auto* track = e.CreateGameObject("Track");
    const float width = kLaneWidth * float(lanes);
    track->transform()->SetPosition({width * 0.5f, -0.5f, kTrack * 0.5f});
    track->AddComponent<BoxCollider>()->SetSize({width, 1.f, kTrack});
    // The bodies land on the track and start pacing.
    for (int i = 0; i < 60; ++i) e.Frame(kFrame);
    return m;
}

void BM_MixedLevel(benchmark::State& state) {
    LogCounter logs;
    const int scale = int(state.range(0));
    Mixed m = MakeMixed(scale);
    for (auto _ : state) m.engine->Frame(kFrame);
    auto* w = PhysicsWorld::Find(*m.engine);
    state.counters["pairs"] = w ? w->stats().touchingPairs : 0;
    state.counters["errors"] = logs.errors;
}
BENCHMARK(BM_MixedLevel)->ArgName("scale")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// Unloading the mixed level with its bodies in motion: every pair they hold leaves with them.
void BM_MixedTeardown(benchmark::State& state) {
    LogCounter logs;
    const int scale = int(state.range(0));
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Mixed m = MakeMixed(scale);
        m.engine->SetSceneBuilder([](int, Scene&) { return true; }, 1);
        objects = m.engine->objectCount();
        state.ResumeTiming();
        m.engine->LoadSceneNow(0);
        state.PauseTiming();
        m = Mixed{};
        state.ResumeTiming();
    }
    state.counters["objects"] = double(objects);
    state.counters["errors"] = logs.errors;
}
BENCHMARK(BM_MixedTeardown)->ArgName("scale")->Arg(10)->Arg(100)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
