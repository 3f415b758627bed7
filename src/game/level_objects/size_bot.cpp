#include "game/level_objects/size_bot.hpp"

#include <algorithm>
#include <limits>

#include "game/game/game_manager.hpp"
#include "game/game/level_manager.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/scale_controller.hpp"
#include "game/ui/treasure_hunt_panel.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/selectable.hpp"

namespace jd {

JD_REGISTER_COMPONENT(SizeBot) {
    t.Field("fixedSize", &SizeBot::fixedSize);
    t.Field("restSize", &SizeBot::restSize);
    t.Field("lookAhead", &SizeBot::lookAhead);
    t.Field("startAfter", &SizeBot::startAfter);
    t.Field("treasureLook", &SizeBot::treasureLook);
}

namespace {
constexpr float kMargin = 0.04f;       // stay this far inside a window
constexpr float kRadiusPerSize = 1.2f;  // the blob's capsule radius at slider 1
}  // namespace

void SizeBot::Scan() {
    gates_.clear();
    GameObject* root = level_.get();
    if (!root) return;
    std::vector<Component*> all;
    root->GetComponentsInChildren<Component>(all, true);
    for (Component* c : all) {
        auto* g = dynamic_cast<const SizeGate*>(c);
        if (!g) continue;
        // The hazard's extent along the track: every collider of its object and below it.
        std::vector<Collider*> cols;
        c->gameObject()->GetComponentsInChildren<Collider>(cols, true);
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (Collider* col : cols) {
            const Bounds b = col->bounds();
            lo = std::min(lo, b.min().z);
            hi = std::max(hi, b.max().z);
        }
        if (cols.empty()) lo = hi = c->transform()->position().z;
        gates_.push_back({Ref<Component>(c), g, lo, hi});
    }
    std::sort(gates_.begin(), gates_.end(), [](const Gate& a, const Gate& b) { return a.zMin < b.zMin; });
}

float SizeBot::Choose(float z, float radius) const {
    for (const Gate& g : gates_) {
        if (!g.owner) continue;
        if (z - radius > g.zMax) continue;       // behind the blob
        if (g.zMin - lookAhead > z) break;       // too far ahead still (sorted by front)
        SizeWindow w;
        if (!g.gate->PassingSizes(w) || w.Empty()) continue;
        const float m = std::min(kMargin, (w.hi - w.lo) * 0.5f);
        return std::clamp(restSize, w.lo + m, w.hi - m);
    }
    return restSize;
}

void SizeBot::Update() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    ScaleController* scale = gm->scaleController.get();
    PlayerMovement* runner = gm->playerMovement.get();
    Slider* slider = scale ? scale->_ScaleSlider.get() : nullptr;
    if (!runner || !slider) return;

    if (!gm->isGameStarted) {
        waited_ += Time::deltaTime;
        if (waited_ >= startAfter) {
            // The start input of the waiting screen: its first call after a load is swallowed.
            gm->StartGame();
            gm->StartGame();
            waited_ = 0.f;
        }
    }

    // A treasure offer waits for an answer; the bot looks at it a moment, then passes it by.
    UIManager* ui = gm->uiManager.get();
    TreasureHuntPanel* loot = ui ? ui->treasureHuntPanel.get() : nullptr;
    if (loot && loot->Open()) {
        lookedAtOffer_ += Time::deltaTime;
        if (lookedAtOffer_ >= treasureLook) loot->NoThanks();
    } else {
        lookedAtOffer_ = 0.f;
    }

    LevelManager* lm = gm->levelManager.get();
    GameObject* level = lm ? lm->obj.get() : nullptr;
    if (level != level_.get()) {
        level_ = level;
        Scan();
    }

    float v = fixedSize;
    if (v < 0.f) {
        const float size = scale->PlayerScale;
        v = Choose(runner->transform()->position().z, kRadiusPerSize * std::max(size, 0.05f));
    }
    if (std::abs(slider->value() - v) > 1e-4f) slider->SetValue(v);
}

}  // namespace jd
