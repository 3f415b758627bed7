#pragma once
// A treasure chest inside a level: the run pauses at it, a camera frames the chest and the loot panel
// offers the wearables it holds for a rewarded ad, once. Taken, the chest opens and the run goes on 3 s
// later; declined, the run goes on at once.
#include <vector>

#include "game/player/attachments.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class Animator;
class Collider;

class Treasure : public Component {
public:
    JD_COMPONENT(Treasure)

    Ref<Animator> anim;
    Ref<GameObject> Cam;
    std::vector<WearableItems> a;
    // The rig whose worn items are the loot; Start hands it to Init when the level sets one.
    Ref<Attachments> lootRig;
    // The lid that swings open with the chest's opening (the primitive chest has no clip of its own).
    Ref<Transform> lid;

    static constexpr float kResumeAfterOpen = 3.f;
    static constexpr float kAppearDelay = 1.f;
    static constexpr float kAppearSeconds = 1.f;
    static constexpr float kLidSeconds = 0.6f;
    static constexpr float kLidOpenDegrees = 110.f;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    void Init(Attachments* attachments);
    void Open();
    void Fail();

private:
    void Resume();

    bool offered_ = false;
};

}  // namespace jd
