#pragma once
// A game world with the real assets, a game manager and a player runner built like the game scene's
// (a body that moves, a Blob child with the collider and the size), plus an optional AI runner.
#include <string>

#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/scale_controller.hpp"
#include "game/ui/progression_handler.hpp"
#include "game/game_world.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/material.hpp"

namespace jd::test {

struct Runner {
    GameObject* root = nullptr;
    GameObject* blob = nullptr;
    PlayerMovement* movement = nullptr;
    CapsuleCollider* collider = nullptr;
    Rigidbody* body = nullptr;
};

class LevelsWorld : public GameWorld {
public:
    LevelsWorld() {
        Content::SetRoot(std::string(JD_SOURCE_DIR) + "/assets");
        Resources::ClearCache();
        ProgressionHandler::count = 0;
        gm = Make("GameManager")->AddComponent<GameManager>();
        player = MakeRunner("Player", "Player", Vector3(0.f, 0.f, 2.f), false);
        scale = player.blob->AddComponent<ScaleController>();
        gm->playerMovement = player.movement;
        gm->scaleController = scale;
        logs.clear();  // the game manager's reset complains about the parts this world leaves out
    }

    Runner MakeRunner(const std::string& name, const std::string& tag, Vector3 at, bool ai) {
        Runner r;
        r.root = Make(name);
        r.root->tag = tag;
        r.root->transform()->SetPosition(at);
        r.body = r.root->AddComponent<Rigidbody>();
        // As the game scene builds the runners: gravity on, the rotation and the sideways position locked.
        r.body->useGravity = true;
        r.body->friction = 0.f;
        r.body->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX;
        r.movement = r.root->AddComponent<PlayerMovement>();
        r.movement->rb = r.body;
        r.movement->AIPlayer = ai;
        r.blob = Make("Blob", r.root->transform());
        r.blob->tag = tag;
        r.blob->transform()->SetLocalScale(Vector3(1.4f));
        r.collider = r.blob->AddComponent<CapsuleCollider>();
        r.collider->SetRadius(0.3f);
        r.collider->SetHeight(1.f);
        r.collider->SetCenter(Vector3(0.f, 0.5f, 0.f));
        return r;
    }

    Runner AddAI(Vector3 at = Vector3(2.5f, 0.f, 2.f)) {
        Runner ai = MakeRunner("AIPlayer", "AI", at, true);
        gm->AIPlayerMovement = ai.movement;
        return ai;
    }

    GameObject* Spawn(const std::string& path, Vector3 at = Vector3(0.f)) {
        auto tpl = Resources::Load(path);
        if (!tpl) return nullptr;
        GameObject* o = Instantiate(tpl);
        if (o) o->transform()->SetPosition(at);
        return o;
    }

    GameManager* gm = nullptr;
    Runner player;
    ScaleController* scale = nullptr;
};

}  // namespace jd::test
