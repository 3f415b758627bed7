#pragma once
// The real game scene on a chosen row, with its level content kept (a whole row played through) or
// swapped for a straight track and the hazards under test, so a run meets them through real physics.
#include <string>
#include <vector>

#include "game/game/level_manager.hpp"
#include "game/ui/progression_handler.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/selectable.hpp"
#include "game_scene.hpp"

namespace jd::test {

struct Row {
    bool race = false;
    int number = 1;  // 1-based in its list
};

class HazardWorld : public GameScene {
public:
    // Loads the game scene on `row` and, unless `keepLevel`, swaps the row's content out.
    explicit HazardWorld(Row row = {}, bool keepLevel = false)
        : GameScene(SceneSetup{.level = row.number, .race = row.race}), gm(GameScene::gm()) {
        for (int i = 0; i < 60 && gm && !(gm->levelManager && gm->levelManager->obj); ++i) Frames(1);
        if (!keepLevel && gm && gm->levelManager && gm->levelManager->obj)
            engine.DestroyImmediate(gm->levelManager->obj.get());
        Frames(1);
    }
    // Track from z 0 to `length`, leaving out [gapFrom, gapTo) for rods and fans.
    void Track(float length = 120.f, float gapFrom = -1.f, float gapTo = -1.f) {
        for (float z = 0.f; z < length; z += 10.f)
            if (!(z >= gapFrom && z < gapTo)) Spawn("track/straight_10", Vector3(0.f, 0.f, z));
    }

    GameObject* Spawn(const std::string& path, Vector3 at) {
        auto tpl = Resources::Load(path);
        if (!tpl) return nullptr;
        GameObject* o = Instantiate(tpl);
        if (o) o->transform()->SetPosition(at);
        return o;
    }

    // Sets the slider and lets the blob grow or shrink to it.
    void Size(float v) {
        if (jd::Slider* s = scale()->_ScaleSlider.get()) s->SetValue(v);
        Frames(20);
    }
    void Shield(bool on) { reward()->SetShieldShown(on); }
    void Run() { StartRun(); }

    ScaleController* scale() const { return gm->scaleController.get(); }
    float z() const { return runner()->transform()->position().z; }
    Vector3 pos() const { return runner()->transform()->position(); }
    bool failed() const { return slicer() && slicer()->isPlayerDead; }

    GameManager* gm = nullptr;
};

}  // namespace jd::test
