// One physics step is one engine frame of exactly 0.02 s with nothing else in it.
// "awake" scenes keep every body simulated (sleepThreshold 0): the worst case. "resting" scenes let the
// settled bodies fall asleep, as crates and props in a level do.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"

using namespace jd;

namespace {

struct Scene {
    std::unique_ptr<Engine> engine;
    std::vector<Rigidbody*> bodies;
    int callbacks = 0;
};

// n unit boxes in a grid 1.5 apart, resting on a ground box.
Scene MakeBodies(int n, bool awake) {
    Log::SetConsole(false);
    Scene s;
    s.engine = std::make_unique<Engine>();
    Engine& e = *s.engine;
    auto* ground = e.CreateGameObject("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    int side = 1;
    while (side * side < n) ++side;
    for (int i = 0; i < n; ++i) {
        auto* go = e.CreateGameObject("body");
        go->transform()->SetPosition({float(i % side) * 1.5f - float(side) * 0.75f, 0.5f,
                                      float(i / side) * 1.5f - float(side) * 0.75f});
        go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        if (awake) rb->sleepThreshold = 0.f;
        s.bodies.push_back(rb);
    }
    // Settle; resting bodies need two seconds without motion to fall asleep.
    for (int i = 0; i < (awake ? 50 : 150); ++i) e.Frame(0.02);
    return s;
}

struct Counter : Component {
    int* n = nullptr;
    void OnTriggerEnter(Collider&) override { ++*n; }
    void OnTriggerStay(Collider&) override { ++*n; }
    void OnTriggerExit(Collider&) override { ++*n; }
};

// 40 trigger strips across the 10 x 10 grid, 0.375 apart: each lies on a row of bodies or between two.
void AddTriggers(Scene& s) {
    for (int i = 0; i < 40; ++i) {
        auto* go = s.engine->CreateGameObject("zone");
        go->transform()->SetPosition({0, 0.5f, float(i) * 0.375f - 7.5f});
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize({16, 2, 0.3f});
        c->SetTrigger(true);
        go->AddComponent<Counter>()->n = &s.callbacks;
    }
    for (int i = 0; i < 5; ++i) s.engine->Frame(0.02);
    s.callbacks = 0;
}

void Run(benchmark::State& state, Scene& s) {
    Engine& e = *s.engine;
    for (auto _ : state) e.Frame(0.02);
    auto* w = PhysicsWorld::Find(e);
    int asleep = 0;
    for (auto* rb : s.bodies) asleep += rb->IsSleeping();
    state.counters["pairs"] = w ? w->stats().touchingPairs : 0;
    state.counters["asleep"] = asleep;
    state.counters["callbacks/step"] = double(s.callbacks) / double(state.iterations());
}

void BM_BodiesOnGround(benchmark::State& state) {
    Scene s = MakeBodies(int(state.range(0)), state.range(1) != 0);
    Run(state, s);
}
BENCHMARK(BM_BodiesOnGround)
    ->ArgNames({"bodies", "awake"})
    ->ArgsProduct({{10, 100, 1000}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// 100 bodies and 40 static trigger volumes with listeners.
void BM_BodiesWithTriggers(benchmark::State& state) {
    Scene s = MakeBodies(100, state.range(0) != 0);
    AddTriggers(s);
    Run(state, s);
}
BENCHMARK(BM_BodiesWithTriggers)->ArgName("awake")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The same with the 100 bodies sliding back and forth through the strips, so pairs begin and end.
struct Shuttle : Component {
    float t = 0;
    void FixedUpdate() override {
        t += Time::deltaTime;
        GetComponent<Rigidbody>()->SetVelocity({0, 0, (int(t) % 2) ? 2.f : -2.f});
    }
};
void BM_MovingBodiesWithTriggers(benchmark::State& state) {
    Scene s = MakeBodies(100, true);
    for (auto* rb : s.bodies) {
        rb->gameObject()->AddComponent<Shuttle>();
        rb->constraints = RigidbodyConstraints::FreezeRotation;
    }
    AddTriggers(s);
    Run(state, s);
}
BENCHMARK(BM_MovingBodiesWithTriggers)->Unit(benchmark::kMicrosecond);

}  // namespace
