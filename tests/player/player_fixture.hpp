#pragma once
// A runner as the game scene builds it, without the rest of the scene: a body with a collider and
// PlayerMovement, the blob under it with ScaleController, the animator and its controller, the size
// slider in a panel on a canvas, and the follow virtual camera with CamFollow.
#include "game/camera/cam_follow.hpp"
#include "game/game/game_manager.hpp"
#include "game/player/animation_type.hpp"
#include "game/player/player_animation_controller.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/scale_controller.hpp"
#include "game/game_world.hpp"
#include "platform/anim/animator.hpp"
#include "platform/camerarig/virtual_camera.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/ui.hpp"

namespace jd::test {

struct RunnerWorld : GameWorld {
    RunnerWorld() {
        // The game manager's .cpp is not part of these tests; nothing may be registered.
        GameManager::Instance.reset();

        auto* canvasGo = Make("Canvas");
        canvasGo->AddComponent<Canvas>();
        panel = Make("SizePanel", canvasGo->transform());
        panel->AddComponent<RectTransform>();
        auto* sliderGo = Make("SizeSlider", panel->transform());
        sliderGo->AddComponent<RectTransform>();
        slider = sliderGo->AddComponent<Slider>();

        auto* camGo = Make("FollowCam");
        vcam = camGo->AddComponent<VirtualCamera>();
        vcam->followOffset = Vector3(0, 0, -10);
        camFollow = camGo->AddComponent<CamFollow>();
        camFollow->_virtualCamera = vcam;
        camFollow->scaleDownffsetValueSet = kDown;
        camFollow->scaleMidffsetValueSet = kMid;
        camFollow->scaleinMidAndUp = kMidUp;
        camFollow->scaleUpffsetValueSet = kUp;
        camFollow->smoothTime = 0.3f;

        // A long flat floor, its top at y 0, for the runner to stand on.
        floor = Make("Floor");
        auto* floorBox = floor->AddComponent<BoxCollider>();
        floorBox->SetSize(Vector3(9, 1, 400));
        floorBox->SetCenter(Vector3(0, -0.5f, 190));

        runner = Make("Runner");
        runner->tag = "Player";
        body = runner->AddComponent<Rigidbody>();
        body->useGravity = true;
        body->friction = 0.f;
        body->constraints = RigidbodyConstraints::FreezeRotation;
        auto* box = runner->AddComponent<BoxCollider>();
        box->SetSize(Vector3(1, 1, 1));
        box->SetCenter(Vector3(0, 0.5f, 0));
        move = runner->AddComponent<PlayerMovement>();
        move->rb = body;
        move->FollowCamera = camFollow;
        move->MinMaxSpeed = Vector2(5, 15);
        move->forceVector = Vector3(0, 0, 1);
        vcam->follow = runner->transform();

        blob = Make("Blob", runner->transform());
        scale = blob->AddComponent<ScaleController>();
        scale->_ScaleSlider = slider;
        scale->ScaleMuliplayer = 4.f;
        scale->ScaleSpeed = 30.f;
        animator = blob->AddComponent<Animator>();
        anim = blob->AddComponent<PlayerAnimationController>();
    }

    // What the game manager's reset does for these controllers, in its order.
    void Reset() {
        scale->_ResetValues();
        move->ResetValues();
        anim->ResetValues();
    }

    static inline const Vector3 kDown{0, 3, -6};
    static inline const Vector3 kMid{0, 5, -9};
    static inline const Vector3 kMidUp{0, 6.5f, -11.5f};
    static inline const Vector3 kUp{0, 8, -14};

    GameObject* panel;
    Slider* slider;
    VirtualCamera* vcam;
    CamFollow* camFollow;
    GameObject* floor;
    GameObject* runner;
    Rigidbody* body;
    PlayerMovement* move;
    GameObject* blob;
    ScaleController* scale;
    Animator* animator;
    PlayerAnimationController* anim;
};

}  // namespace jd::test
