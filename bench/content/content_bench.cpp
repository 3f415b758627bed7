// Parsing and instantiating a 500-object template (a level's worth of content). Target: at most 3 ms
// for both together.
#include <benchmark/benchmark.h>

#include <sstream>

#include "platform/content/registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace jd {
namespace {

// Each field has a different type, so a load passes through eight kinds of value conversion.
class BenchPart : public Component {
    JD_COMPONENT(BenchPart)
    int id = 0;
    float speed = 0.f;
    Vector3 offset{0.f};
    std::string label;
    Color tint;
    std::vector<float> curve;
    Ref<GameObject> buddy;
    Ref<Transform> anchor;
};

}  // namespace

// These names must match the keys that Level500 writes.
JD_REGISTER_COMPONENT(BenchPart) {
    t.Field("id", &BenchPart::id);
    t.Field("speed", &BenchPart::speed);
    t.Field("offset", &BenchPart::offset);
    t.Field("label", &BenchPart::label);
    t.Field("tint", &BenchPart::tint);
    t.Field("curve", &BenchPart::curve);
    t.Field("buddy", &BenchPart::buddy);
    t.Field("anchor", &BenchPart::anchor);
}

namespace {

// A root, 20 groups, 479 parts spread over the groups: 500 objects, each with a component of eight
// fields and two references.
std::string Level500() {
    std::ostringstream s;
    s << R"({"name": "Level", "components": [{"type": "BenchPart", "id": 0}], "children": [)";
    const int groups = 20, parts = 479;
    for (int g = 0; g < groups; ++g) {
        s << (g ? "," : "") << R"({"name": "Group)" << g << R"(", "transform": {"position": [0, 0, )" << g * 20
          << R"(]}, "components": [{"type": "BenchPart", "id": )" << g << R"(, "anchor": {"ref": ""}}], "children": [)";
        // Multiplying before the integer division spreads the remainder without gaps: group 0 gets
        // parts 0 to 22, group 1 gets 23 to 46, and the last group ends at 478. With the root and
        // 20 groups that makes 500.
        int first = g * parts / groups, last = (g + 1) * parts / groups;
        for (int p = first; p < last; ++p) {
            // The buddy is the part before this one in the same group, and the first part names
            // itself, so each path points to an object that exists: Part24 refers to
            // Group1/Part23, and so does Part23. Position and rotation wrap with p; part 52 turns
            // by 364 % 360 = 4 degrees.
            s << (p > first ? "," : "") << R"({"name": "Part)" << p << R"(", "tag": "Obstacle", "transform": {"position": [)"
              << (p % 3) - 1 << R"(, 0, )" << p % 20 << R"(], "rotation": [0, )" << p * 7 % 360
              << R"(, 0], "scale": [1, 2, 1]}, "components": [{"type": "BenchPart", "id": )" << p
              << R"(, "speed": 2.5, "offset": [0, 1, 0], "label": "part", "tint": "#FF8800", "curve": [0, 0.5, 1],)"
              << R"( "buddy": {"ref": "Group)" << g << "/Part" << (p > first ? p - 1 : p) << R"("}, "anchor": {"ref": "Group)"
              << g << R"("}}]})";
        }
        s << "]}";
    }
    s << "]}";
    return s.str();
}

std::shared_ptr<const Template> Parse(const std::string& text) {
    std::vector<std::string> stack;
    return content::ParseTemplateText(text, "level500.json", "level500", false, Resources::Source(), stack);
}

void BM_Parse500(benchmark::State& state) {
    Log::SetConsole(false);
    std::string text = Level500();
    // The text is built before the loop, so generating it is not timed; releasing the parsed
    // template at the end of each pass is.
    for (auto _ : state) {
        auto t = Parse(text);
        benchmark::DoNotOptimize(t);
        // A failed or incomplete parse would look fast, so it is reported as an error instead of a
        // time.
        if (!t->ok() || t->objectCount() != 500) state.SkipWithError("bad generated template");
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_Parse500)->Unit(benchmark::kMillisecond);

void BM_Instantiate500(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    // Parsed once outside the loop, so that only instantiation is measured.
    auto t = Parse(Level500());
    for (auto _ : state) {
        GameObject* g = Instantiate(t);
        benchmark::DoNotOptimize(g);
        // Teardown is kept off the clock but done in every pass; otherwise the engine would gain
        // 500 objects per iteration and later passes would run in a fuller scene.
        state.PauseTiming();
        DestroyImmediate(g);
        engine.Frame(1.0 / 60.0);  // frees what was destroyed
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate500)->Unit(benchmark::kMillisecond);

void BM_ParseAndInstantiate500(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    std::string text = Level500();
    for (auto _ : state) {
        // The template is a temporary here, so this pass's own hold on it ends within the timed
        // statement, unlike in BM_Instantiate500, where one template serves all passes.
        GameObject* g = Instantiate(Parse(text));
        benchmark::DoNotOptimize(g);
        state.PauseTiming();
        DestroyImmediate(g);
        engine.Frame(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ParseAndInstantiate500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace jd

BENCHMARK_MAIN();
