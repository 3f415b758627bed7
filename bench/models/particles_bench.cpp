// One headless frame with emitters holding about `range` live particles in total (the CPU billboard
// simulation is the only per-particle work the data model does).
#include <benchmark/benchmark.h>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/particle_system.hpp"

using namespace jd;

static void BM_ParticleFrame(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    const int emitters = 8;
    const float live = float(state.range(0));
    for (int i = 0; i < emitters; ++i) {
        auto* go = engine.CreateGameObject("Effect" + std::to_string(i));
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->startLifetime = 1.f;
        ps->emissionRate = live / emitters;  // steady state: rate * lifetime alive
        ps->maxParticles = int(live);
        ps->gravityModifier = 1.f;
    }
    for (int i = 0; i < 90; ++i) engine.Frame(1.0 / 60.0);
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * int64_t(live));
}
BENCHMARK(BM_ParticleFrame)->Arg(500)->Arg(4000);
