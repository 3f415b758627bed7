// Every shipped hazard shows its size rule in its geometry, measured against the real running blob: the
// opening under a trailer or saws, the gap between cars, the top of a wall, a door's push bar, a biter's
// or a brute's height, read back as a slider value through the blob's own height and width, is the edge
// of the sizes the rule lets through, within a step of the slider on the side the rule holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/level_objects/door_move.hpp"
#include "game/level_objects/enemy_attack_zone.hpp"
#include "game/level_objects/size_gate.hpp"
#include "game/level_objects/small_enemy_movement.hpp"
#include "game/level_objects/trap.hpp"
#include "game/level_objects/vehicle_behaviour.hpp"
#include "game/level_objects/wall_behaviour.hpp"
#include "game/level_objects/body_part_cutter.hpp"
#include "fixtures/hazard_world.hpp"
#include "platform/content/content.hpp"
#include "platform/render/renderer.hpp"

using namespace jd;

namespace {

// Everything drawn under `root`, leaving out what hangs under objects named `skip...` (a brute's horns).
bool Drawn(GameObject* root, Bounds& out, const std::string& skip = "") {
    bool any = false;
    std::vector<Transform*> todo{root->transform()};
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        if (!skip.empty() && t->gameObject()->name.rfind(skip, 0) == 0) continue;
        if (auto* r = t->gameObject()->GetComponent<MeshRenderer>(); r && t->gameObject()->activeInHierarchy()) {
            if (!any) out = r->bounds();
            else out.Encapsulate(r->bounds());
            any = true;
        }
        for (Transform* c : t->children()) todo.push_back(c);
    }
    return any;
}

// Everything drawn under the descendants of `root` whose names start with `prefix`.
bool DrawnUnder(GameObject* root, const std::string& prefix, Bounds& out) {
    bool any = false;
    std::vector<Transform*> todo{root->transform()};
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        Bounds b;
        if (t != root->transform() && t->gameObject()->name.rfind(prefix, 0) == 0) {
            if (Drawn(t->gameObject(), b)) {
                if (!any) out = b;
                else out.Encapsulate(b);
                any = true;
            }
            continue;
        }
        for (Transform* c : t->children()) todo.push_back(c);
    }
    return any;
}

// The running blob's tallest and widest over a second of its gait, per unit of slider value.
struct BlobMeasure {
    float heightPerUnit = 0.f, widthPerUnit = 0.f;
};

BlobMeasure MeasureRunningBlob() {
    test::HazardWorld w;
    w.Track(120.f);
    const float v = 0.5f;
    w.Size(v);
    w.Run();
    w.Seconds(0.5);
    Bounds most{};
    for (int i = 0; i < 60; ++i) {
        w.Frames(1);
        Bounds b;
        EXPECT_TRUE(Drawn(w.At("Player/Blob"), b));
        most.extents = glm::max(most.extents, b.extents);
    }
    return {most.size().y / v, most.size().x / v};
}

// What one piece's picture says about its rule.
struct Reading {
    std::string what;
    SizeWindow rule;  // the sizes that pass
    float picture = 0.f;  // the size its geometry lets through, or stands for, as a slider value
    bool width = false;   // read from a width (a gap), not a height
};

// The sizes a gate on `go` lets through.
bool RuleOn(GameObject* go, SizeWindow& out) {
    for (const auto& c : go->components())
        if (auto* gate = dynamic_cast<const SizeGate*>(c.get()); gate && gate->PassingSizes(out)) return true;
    return false;
}

void Read(GameObject* piece, const BlobMeasure& blob, std::vector<Reading>& out) {
    const float ground = piece->transform()->position().y;
    auto height = [&](float y) { return (y - ground) / blob.heightPerUnit; };
    Bounds b;
    SizeWindow rule;
    // Saws and blades: the lowest tooth.
    if ((piece->GetComponent<Trap>() || piece->GetComponent<BodyPartCutter>()) && RuleOn(piece, rule) &&
        DrawnUnder(piece, "Saw", b))
        out.push_back({piece->name + " saws", rule, height(b.min().y)});
    if (piece->GetComponent<VehicleBehaviour>() && RuleOn(piece, rule)) {
        if (DrawnUnder(piece, "Trailer", b)) out.push_back({piece->name + " trailer", rule, height(b.min().y)});
        Bounds l, r;
        if (DrawnUnder(piece, "CarL", l) && DrawnUnder(piece, "CarR", r))
            out.push_back({piece->name + " gap", rule, (r.min().x - l.max().x) / blob.widthPerUnit, true});
    }
    if (piece->GetComponent<WallBehaviour>() && RuleOn(piece, rule) && DrawnUnder(piece, "Bricks", b))
        out.push_back({piece->name + " top", rule, height(b.max().y)});
    std::vector<Transform*> todo{piece->transform()};
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        for (Transform* c : t->children()) todo.push_back(c);
        GameObject* go = t->gameObject();
        if (go->GetComponent<DoorMove>() && RuleOn(go, rule) && DrawnUnder(go, "PushBar", b))
            out.push_back({piece->name + "/" + go->name + " push bar", rule, height(b.min().y)});
        if (Transform* look = go->GetComponent<SmallEnemyMovement>() ? t->Find("Look") : nullptr;
            look && RuleOn(go, rule) && Drawn(look->gameObject(), b, "Horn"))
            out.push_back({piece->name + "/" + go->name + " height", rule, height(b.max().y)});
        if (auto* zone = go->GetComponent<EnemyAttackZone>(); zone && RuleOn(go, rule))
            if (GameObject* fighter = piece->transform()->Find("Rendrer") ? piece->transform()->Find("Rendrer")->gameObject() : nullptr;
                fighter && Drawn(fighter, b, "Horn"))
                out.push_back({piece->name + " fighter", rule, height(b.max().y)});
    }
}

}  // namespace

TEST(HazardSizesTest, EveryPieceShowsTheSizeItsRuleLetsThrough) {
    const BlobMeasure blob = MeasureRunningBlob();
    ASSERT_GT(blob.heightPerUnit, 3.5f);
    ASSERT_GT(blob.widthPerUnit, 1.5f);
    // Every hazard the levels use, and the plain ones.
    std::vector<std::string> paths;
    const std::filesystem::path dir = Content::TemplatesDir();
    for (const auto& e : std::filesystem::directory_iterator(dir / "hazards" / "sized"))
        paths.push_back("hazards/sized/" + e.path().stem().string());
    for (const char* p : {"hazards/blade_trap", "hazards/saw_sweep_arms", "hazards/saw_sweep_legs", "hazards/brick_wall",
                          "hazards/stone_wall", "hazards/car_pair", "hazards/truck", "hazards/swing_doors",
                          "hazards/big_enemy", "hazards/enemy_crowd"})
        paths.push_back(p);
    std::sort(paths.begin(), paths.end());
    test::HazardWorld w;
    int kinds[5] = {};  // saws, vehicles, walls, doors and biters, fighters
    float x = 1000.f;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        GameObject* piece = w.Spawn(path, Vector3(x += 40.f, 0.f, 0.f));  // each on its own, away from the track
        ASSERT_NE(piece, nullptr);
        std::vector<Reading> readings;
        Read(piece, blob, readings);
        if (path.find("rod") == std::string::npos) {
            EXPECT_FALSE(readings.empty()) << "a hazard whose picture shows no size";
        }
        for (const Reading& r : readings) {
            SCOPED_TRACE(r.what);
            // A step of the slider is a fifth of a unit of height, but only about a tenth of a unit of width.
            const float step = r.width ? 0.1f : 0.05f;
            if (r.rule.lo <= 0.f) {
                // Small enough passes: the biggest size that passes visibly fits, a step bigger visibly not.
                EXPECT_GE(r.picture, r.rule.hi) << "the biggest blob that passes does not fit the picture";
                EXPECT_LE(r.picture, r.rule.hi + step) << "a held blob visibly fits";
                ++kinds[r.width ? 1 : path.find("truck") != std::string::npos ? 1 : 0];
            } else {
                // Big enough passes: the smallest size that passes stands as tall, a step smaller visibly not.
                EXPECT_LE(r.picture, r.rule.lo) << "the smallest blob that passes looks too small";
                EXPECT_GE(r.picture, r.rule.lo - step) << "a held blob looks big enough";
                ++kinds[r.what.find("top") != std::string::npos ? 2 : r.what.find("fighter") != std::string::npos ? 4 : 3];
            }
        }
        w.engine.DestroyImmediate(piece);
    }
    for (int k : kinds) EXPECT_GT(k, 0);
}
