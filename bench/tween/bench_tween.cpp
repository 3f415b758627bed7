// Cost of advancing tweens and routines once per frame. Each benchmark runs whole engine frames, so
// the figures include the frame loop; BM_EmptyFrame shows how little that is.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/transform.hpp"
#include "platform/tween/tween.hpp"

using namespace jd;

namespace {
constexpr double kFrame = 1.0 / 60.0;

struct Gauge : Component {
    float v = 0.f;
};

struct Waiter : Component {
    int frames = 0;
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            ++frames;
        }
    }
};

void PerItem(benchmark::State& state, int64_t n) {
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["per_item"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}

void BM_EmptyFrame(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    TweenManager::Install(engine);
    for (auto _ : state) engine.Frame(kFrame);
}
BENCHMARK(BM_EmptyFrame);

// Float tweens, each with its own target component (the usual UI case: a fill or an alpha).
void BM_FloatTweens(benchmark::State& state) {
    Log::SetConsole(false);
    const int n = int(state.range(0));
    Engine engine;
    TweenManager::Install(engine);
    for (int i = 0; i < n; ++i) {
        auto* g = engine.CreateGameObject("g")->AddComponent<Gauge>();
        Tween::To([g] { return g->v; }, [g](float x) { g->v = x; }, 1.f, 1.f + float(i % 7), g)
            .SetEase(Ease::OutQuad)
            .SetLoops(-1);
    }
    for (auto _ : state) engine.Frame(kFrame);
    PerItem(state, n);
}
BENCHMARK(BM_FloatTweens)->Arg(1000)->Arg(10000);

// Local-position tweens on root transforms.
void BM_MoveTweens(benchmark::State& state) {
    Log::SetConsole(false);
    const int n = int(state.range(0));
    Engine engine;
    TweenManager::Install(engine);
    for (int i = 0; i < n; ++i) {
        Transform* t = engine.CreateGameObject("t")->transform();
        Tweens::MoveLocal(t, Vector3(float(i), 1.f, 2.f), 1.f + float(i % 7)).SetLoops(-1);
    }
    for (auto _ : state) engine.Frame(kFrame);
    PerItem(state, n);
}
BENCHMARK(BM_MoveTweens)->Arg(1000)->Arg(10000);

// Routines, one per component, each waiting for the next frame in a loop.
void BM_Routines(benchmark::State& state) {
    Log::SetConsole(false);
    const int n = int(state.range(0));
    Engine engine;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < n; ++i) {
        auto* w = engine.CreateGameObject("w")->AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
        waiters.push_back(w);
    }
    for (auto _ : state) engine.Frame(kFrame);
    PerItem(state, n);
    if (waiters.front()->frames == 0) state.SkipWithError("routines did not run");
}
BENCHMARK(BM_Routines)->Arg(1000)->Arg(10000);
}  // namespace

BENCHMARK_MAIN();
