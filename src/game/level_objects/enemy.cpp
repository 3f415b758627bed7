/*
 * Runs the fight with a big enemy, which ends one of two ways. Touching the trigger leads through
 * OnPlayerAttack to the PlayerWins routine, while a call to EnemyAttack leads to EnemyWins. Both
 * paths claim fought_ first, so whichever comes first shuts out the other. Each stops the runner
 * at once and leaves the blow and its aftermath to a timed routine.
 */
#include "game/level_objects/enemy.hpp"

#include "game/effects/particle_manager.hpp"
#include "game/game/game_manager.hpp"
#include "game/level_objects/hazard_context.hpp"
#include "game/player/animation_type.hpp"
#include "game/player/attachments.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/scale_controller.hpp"
#include "platform/core/game_object.hpp"

namespace jd {

namespace {
constexpr float kBlowAt = 0.5f;
constexpr float kGraveAfterBlow = 1.5f;
constexpr float kResumeAfterGrave = 2.f;
constexpr float kHitRise = 2.f;
constexpr const char* kDefeat = "Your height is smaller than enemy";

void Spawn(ParticleType type, const Vector3& at) {
    if (ParticleManager* p = ParticleManager::Instance.get())
        p->spawnParticles(type, at, Vector3(0.f), Vector3(0.f), nullptr, false, false);
}

void SetActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

// A fighter with a weapon in hand swings it; everyone else kicks.
int AttackOf(const Attachments* a) {
    return a && a->isWearing(WearableType::Weapons) ? AnimationType::SwordAttack : AnimationType::Kick;
}

const Attachments* PlayerAttachments() {
    GameManager* gm = GameManager::Instance.get();
    return gm ? gm->playerAttachments.get() : nullptr;
}
}  // namespace

void Enemy::OnValidate() {
    HurdleBase::OnValidate();
    // HurdleBase::Awake calls this override too, so an animator left empty in content is also
    // looked up at run time.
    if (!enemyAnim) enemyAnim = gameObject()->GetComponent<Animator>();
}

void Enemy::CheckContent(std::vector<std::string>& problems) const {
    HurdleBase::CheckContent(problems);
    content_check::Missing(problems, "Grave", bool(Grave));
    content_check::Missing(problems, "Rendrer", bool(Rendrer));
    content_check::Missing(problems, "EnemyCam", bool(EnemyCam));
    // PlayerWins hides the child at index 1, which exists only with two or more children.
    if (transform()->childCount() < 2) problems.push_back("needs at least two children (the second hides at the knock-out)");
}

void Enemy::OnTriggerEnter(Collider& other) {
    if (fought_ || !hazards::IsPlayer(other.gameObject())) return;
    // Set before anything else, so a repeated trigger or a late EnemyAttack cannot start a second
    // fight.
    fought_ = true;
    OnPlayerAttack();
    if (ScaleController* s = hazards::Scale()) s->ChangeScale(true, kFightSize);
    SetActive(EnemyCam, true);
    hazards::Trace("Enemy", "started the fight");
}

void Enemy::OnPlayerAttack() {
    if (PlayerMovement* m = hazards::Movement()) m->StopPlayer();
    hazards::Play(SoundType::Yell);
    // Must stay ahead of AttackOf, which reads the static trigger values of AnimationType.
    AnimationType::Initialize();
    hazards::Trigger(AttackOf(PlayerAttachments()), false);
    StartRoutine(PlayerWins());
}

Routine Enemy::PlayerWins() {
    // The waits add up: the blow lands at 0.5 s, the grave appears at 2 s and the run resumes at 4
    // s after the start.
    co_await Seconds{kBlowAt};
    if (ScaleController* s = hazards::Scale()) s->ResetEnemyHitScale();
    Spawn(ParticleType::Hit, transform()->position() + Vector3(0.f, kHitRise, 0.f));
    if (Animator* a = enemyAnim.get()) a->SetTrigger(AnimationType::Hit);
    hazards::Play(SoundType::Hit);
    // With its collider off, the beaten enemy no longer blocks or triggers the blob when the run
    // goes on.
    if (Collider* c = _col.get()) c->SetEnabled(false);

    co_await Seconds{kGraveAfterBlow};
    SetActive(Grave, true);
    SetActive(Rendrer, false);
    if (Transform* second = transform()->GetChild(1)) second->gameObject()->SetActive(false);
    if (GameObject* g = Grave.get()) Spawn(ParticleType::Poof, g->transform()->position());
    hazards::Play(SoundType::Laugh);
    hazards::Trace("Enemy", "knocked out");

    co_await Seconds{kResumeAfterGrave};
    SetActive(EnemyCam, false);
    // Scaling is allowed again before the runner moves, so the player can adjust the size from the
    // first step.
    if (ScaleController* s = hazards::Scale()) s->ChangeCanScale(true);
    if (PlayerMovement* m = hazards::Movement()) m->ResumePlayer();
    hazards::Trigger(AnimationType::Jogging, true);
}

void Enemy::EnemyAttack() {
    if (fought_) return;
    // Claiming the fight here keeps the blob from winning through OnTriggerEnter while the enemy's
    // blow is still under way.
    fought_ = true;
    hazards::Play(SoundType::Yell);
    if (PlayerMovement* m = hazards::Movement()) m->StopPlayer();
    AnimationType::Initialize();
    if (Animator* a = enemyAnim.get()) a->SetTrigger(AttackOf(attachments.get()));
    hazards::Trace("Enemy", "attacked the blob");
    StartRoutine(EnemyWins());
}

Routine Enemy::EnemyWins() {
    co_await Seconds{kBlowAt};
    hazards::Play(SoundType::Hit);
    SetActive(EnemyCam, false);
    // Runs before the shield test below, which decides only whether the fight is reopened and the
    // run resumed.
    if (BlobSliceController* s = hazards::Slicer()) s->ForceCut_n_Dead(kDefeat);
    // A shielded blob survives the blow; it must not stand in front of the enemy for ever, so the run
    // goes on and the fight is the blob's.
    if (hazards::ShieldActive()) {
        // Clearing the flag lets the enemy's own trigger start the winning fight when the blob
        // reaches it.
        fought_ = false;
        if (PlayerMovement* m = hazards::Movement()) m->ResumePlayer();
    }
}

}  // namespace jd
