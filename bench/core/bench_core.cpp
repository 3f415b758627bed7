// Frame-loop overhead: one engine frame with N objects, each with one component whose Update does
// almost nothing. The per_item figure is the cost of one Update call inside the loop; the fitted
// complexity shows whether the loop stays linear from 100 to 10000 objects.
#include <benchmark/benchmark.h>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

using namespace jd;

namespace {
struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

void BM_FrameUpdates(benchmark::State& state) {
    Log::SetConsole(false);
    const int n = int(state.range(0));
    Engine engine;
    Ticker* first = nullptr;
    for (int i = 0; i < n; ++i) {
        auto* t = engine.CreateGameObject("o")->AddComponent<Ticker>();
        if (!first) first = t;
    }
    engine.Frame(1.0 / 60.0);  // Start runs once, outside the measurement
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["per_item"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (first->ticks == 0) state.SkipWithError("Update did not run");
}
BENCHMARK(BM_FrameUpdates)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
}  // namespace

BENCHMARK_MAIN();
