/*
 * Fills the shared table of animator trigger ids by hashing the trigger names, so that other code
 * can pass ints instead of strings. The ids are 0 until Initialize has run, so it must come before
 * the first read of one.
 */
#include "game/player/animation_type.hpp"

#include "platform/anim/animator.hpp"

namespace jd {

void AnimationType::Initialize() {
    if (isAlreadyInitilized) return;
    // The strings must match the triggers in the animators; the field names, such as idle for
    // Idle, need not.
    idle = Animator::StringToHash("Idle");
    Jogging = Animator::StringToHash("Jogging");
    Crawl = Animator::StringToHash("Crawl");
    InjuredRunLeft = Animator::StringToHash("InjuredRunLeft");
    InjuredRunRight = Animator::StringToHash("InjuredRunRight");
    Kick = Animator::StringToHash("Kick");
    KickLay = Animator::StringToHash("KickLay");
    Hit = Animator::StringToHash("Hit");
    CrawlAttack = Animator::StringToHash("CrawlAttack");
    Jump = Animator::StringToHash("Jump");
    SwordAttack = Animator::StringToHash("SwordAttack");
    Dance = Animator::StringToHash("Dance");
    Balance = Animator::StringToHash("Balance");
    Fall = Animator::StringToHash("Fall");
    Stand = Animator::StringToHash("Stand");
    Floating = Animator::StringToHash("Floating");
    Fail = Animator::StringToHash("Fail");
    isAlreadyInitilized = true;
}

}  // namespace jd
