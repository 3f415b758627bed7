#include "game/bot/size_bot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/game/game_manager.hpp"
#include "game/game/level_manager.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/scale_controller.hpp"
#include "game/ui/treasure_hunt_panel.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/selectable.hpp"

namespace jd {

namespace {
constexpr float kMargin = 0.04f;    // stay this far inside a window
constexpr float kStillSpeed = 0.5f;  // units per second: slower than this, the blob stands still

// The numbers after "name:", separated by commas; false unless there are exactly `count`.
bool Numbers(const std::string& text, size_t count, float* out) {
    size_t at = text.find(':');
    if (at == std::string::npos) return count == 0;
    const char* p = text.c_str() + at + 1;
    for (size_t i = 0; i < count; ++i) {
        char* end = nullptr;
        out[i] = std::strtof(p, &end);
        if (end == p || !std::isfinite(out[i])) return false;
        p = end;
        if (i + 1 < count) {
            if (*p != ',') return false;
            ++p;
        }
    }
    return *p == '\0';
}

std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", double(v));
    return b;
}
}  // namespace

bool SizePolicy::Parse(const std::string& text, SizePolicy& out, std::string& error) {
    const std::string name = text.substr(0, text.find(':'));
    SizePolicy p;
    float n[3] = {};
    auto slider = [&](float v, const char* what) {
        if (v >= 0.f && v <= 1.f) return true;
        error = "'" + text + "': " + what + " is " + Num(v) + ", expected a slider value from 0 to 1";
        return false;
    };
    auto positive = [&](float v) {
        if (v > 0.f) return true;
        error = "'" + text + "': the seconds must be more than 0";
        return false;
    };
    if (name == "bot") {
        // bot:REST is the bot that waits at REST between hazards (a careful, slow player).
        p.kind = Kind::Bot;
        p.a = -1.f;
        if (text != "bot") {
            if (!Numbers(text, 1, n)) return error = "'" + text + "': expected bot or bot:REST", false;
            p.a = n[0];
            if (!slider(p.a, "REST")) return false;
        }
    } else if (name == "fixed") {
        if (!Numbers(text, 1, n)) return error = "'" + text + "': expected fixed:V", false;
        p.kind = Kind::Fixed;
        p.a = n[0];
        if (!slider(p.a, "V")) return false;
    } else if (name == "alternate") {
        if (!Numbers(text, 3, n)) return error = "'" + text + "': expected alternate:A,B,SECONDS", false;
        p = {Kind::Alternate, n[0], n[1], n[2]};
        if (!slider(p.a, "A") || !slider(p.b, "B") || !positive(p.seconds)) return false;
    } else if (name == "random") {
        if (!Numbers(text, 1, n)) return error = "'" + text + "': expected random:SECONDS", false;
        p = {Kind::Random, 0.f, 0.f, n[0]};
        if (!positive(p.seconds)) return false;
    } else if (name == "react") {
        if (!Numbers(text, 3, n)) return error = "'" + text + "': expected react:REST,TO,SECONDS", false;
        p = {Kind::React, n[0], n[1], n[2]};
        if (!slider(p.a, "REST") || !slider(p.b, "TO") || !positive(p.seconds)) return false;
    } else {
        error = "'" + text + "' is no policy: bot, bot:REST, fixed:V, alternate:A,B,SECONDS, random:SECONDS or "
                "react:REST,TO,SECONDS";
        return false;
    }
    out = p;
    return true;
}

std::string SizePolicy::Name() const {
    switch (kind) {
    case Kind::Bot: return a < 0.f ? "bot" : "bot:" + Num(a);
    case Kind::Fixed: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "fixed:%.2f", double(a));
        return buf;
    }
    case Kind::Alternate: return "alternate:" + Num(a) + "," + Num(b) + "," + Num(seconds);
    case Kind::Random: return "random:" + Num(seconds);
    case Kind::React: return "react:" + Num(a) + "," + Num(b) + "," + Num(seconds);
    }
    return "?";
}

void SizeBot::SetPolicy(const SizePolicy& p, uint32_t seed) {
    policy_ = p;
    if (p.kind == SizePolicy::Kind::Bot && p.a >= 0.f) restSize = p.a;
    fixedSize = p.kind == SizePolicy::Kind::Fixed ? p.a : -1.f;
    rng_.seed(seed);
    randomTurn_ = -1;
}

float SizeBot::Choose(float z, float size) const {
    // A hazard is behind once even the largest blob, a frame's run further on, would not reach back to
    // it: resizing any earlier pushes the blob into what it has only just passed under.
    const float back = z - std::max(LevelGates::RadiusAt(1.f), LevelGates::RadiusAt(size)) - frameRun_;
    for (const LevelGate& g : gates_.all()) {
        if (g.zMin - lookAhead > z) break;    // too far ahead still (sorted by where it stood)
        if (back > g.ZMax()) continue;        // behind the blob
        if (g.ZMin() - lookAhead > z) continue;
        SizeWindow w;
        if (!g.Window(w)) continue;
        const float m = std::min(kMargin, (w.hi - w.lo) * 0.5f);
        return std::clamp(restSize, w.lo + m, w.hi - m);
    }
    return restSize;
}

float SizeBot::PolicyValue(float runSeconds, float z) {
    switch (policy_.kind) {
    case SizePolicy::Kind::Bot: return -1.f;
    case SizePolicy::Kind::Fixed: return policy_.a;
    case SizePolicy::Kind::Alternate: {
        const long turn = long(std::floor(runSeconds / policy_.seconds));
        return turn % 2 == 0 ? policy_.a : policy_.b;
    }
    case SizePolicy::Kind::Random: {
        const long turn = long(std::floor(runSeconds / policy_.seconds));
        if (turn != randomTurn_) {
            randomTurn_ = turn;
            randomValue_ = std::uniform_real_distribution<float>(0.f, 1.f)(rng_);
        }
        return randomValue_;
    }
    case SizePolicy::Kind::React: {
        // Rest at one size; after standing still for `seconds`, switch; after moving again as long,
        // go back.
        const float dt = float(Time::deltaTime);
        const bool still = dt > 0.f && (z - lastZ_) / dt < kStillSpeed;
        stillFor_ = still ? stillFor_ + dt : 0.f;
        movingFor_ = still ? 0.f : movingFor_ + dt;
        if (!switched_ && stillFor_ >= policy_.seconds) switched_ = true;
        if (switched_ && movingFor_ >= policy_.seconds) switched_ = false;
        return switched_ ? policy_.b : policy_.a;
    }
    }
    return -1.f;
}

void SizeBot::Update() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    ScaleController* scale = gm->scaleController.get();
    PlayerMovement* runner = gm->playerMovement.get();
    Slider* slider = scale ? scale->_ScaleSlider.get() : nullptr;
    if (!runner || !slider) return;

    if (!gm->isGameStarted) {
        startedAt_ = -1.0;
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
        gates_.Scan(level, runner->transform()->position().x);
    }

    const float z = runner->transform()->position().z;
    frameRun_ = runner->ForwardSpeed * std::max(float(Time::deltaTime), Time::fixedDeltaTime);
    if (gm->isGameStarted && startedAt_ < 0.0) {
        startedAt_ = Time::time;
        lastZ_ = z;
        stillFor_ = movingFor_ = 0.f;
        switched_ = false;
    }
    float v = overrideSize >= 0.f ? overrideSize : fixedSize;
    if (v < 0.f && policy_.Crude() && startedAt_ >= 0.0) v = PolicyValue(float(Time::time - startedAt_), z);
    if (v < 0.f) v = Choose(z, scale->PlayerScale);
    lastZ_ = z;
    // A hand can only move the slider the player sees (not during a fight or a treasure's offer).
    if (!slider->IsActive() || !slider->IsInteractable()) return;
    if (std::abs(slider->value() - v) > 1e-4f) slider->SetValue(v);
}

SizeBot* AddAutoplay(Engine& engine, float fixedSize) {
    GameObject* go = engine.CreateGameObject("Autoplay");
    engine.DontDestroyOnLoad(go);
    auto* bot = go->AddComponent<SizeBot>();
    bot->fixedSize = fixedSize;
    return bot;
}

}  // namespace jd
