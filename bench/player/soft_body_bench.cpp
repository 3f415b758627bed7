// The jelly body's step: one soft body of N vertices moved a little every physics step, as the blob's
// torso is while it runs. Reports the cost per vertex (target: at most 2 ns).
#include <benchmark/benchmark.h>

#include "game/player/soft_body.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/renderer.hpp"

namespace {
using namespace jd;

void BM_SoftBodyStep(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    GameObject* go = engine.CreateGameObject("Jelly");
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveMesh::Sphere;
    auto* soft = go->AddComponent<SoftBody>();
    soft->segments = int(state.range(0));
    engine.Frame(1.0 / 60.0);  // Start: the soft body copies the sphere
    const size_t n = soft->vertexCount();
    float z = 0.f;
    for (auto _ : state) {
        z += 0.2f;  // a runner at 10 units a second
        go->transform()->SetPosition(Vector3(0.f, 0.f, z));
        soft->Step();
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = double(n);
    state.counters["per_vertex"] =
        benchmark::Counter(double(state.iterations()) * double(n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SoftBodyStep)->Arg(16)->Arg(32)->Arg(64);
}  // namespace

BENCHMARK_MAIN();
