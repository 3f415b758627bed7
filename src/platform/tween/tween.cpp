/*
 * Moves values and transforms from a start to an end over time. The factories take a TweenCore
 * from the engine's manager and return a handle made of a slot and a generation. Update steps the
 * cores: Step works out the progress, Apply writes the value, and the callbacks follow. The start
 * is normally read when the delay is over, not at creation. A finished or killed core is only
 * marked dead and loses its slot at once; Compact recycles it when neither an update nor a
 * callback is running, so references held up the call stack stay valid.
 */
#include "platform/tween/tween.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

namespace jd {

namespace {
enum class Kind : uint8_t { Float, Vec3, Position, LocalPosition, PositionY, Scale, Rotation, LocalRotation, Jump, JumpLocal };

// Shorter than this, a loop ends on every advance: a zero-length endless loop must not spin the frame.
constexpr float kMinDuration = 1e-4f;
}  // namespace

namespace detail {
// State of one tween. Float and PositionY tweens use only the x of from and to, rotations use
// qfrom and qto, and the other kinds use the whole vectors.
struct TweenCore {
    // Read on every advance: kept together at the front.
    bool dead = false;
    // Set once the start value is known; from then on SetDelay has no effect.
    bool started = false;
    bool paused = false;
    // The start value was given by hand, so Startup must not read it from the target.
    bool manualStart = false;
    bool hasTarget = false;
    Kind kind = Kind::Float;
    Ease ease = kDefaultEase;
    int loops = 1;  // -1: endless
    int completed = 0;
    int jumps = 1;
    float duration = 0.f;
    float elapsed = 0.f;
    float delay = 0.f;
    float jumpHeight = 0.f;
    // Time of the curve's last key; it stretches progress 0 to 1 over the curve's own time axis.
    float curveSpan = 1.f;
    uint32_t slot = 0, gen = 0;
    uint32_t resets = 0;  // bumped by ChangeStartValue: a rewind inside a callback ends that advance
    Ref<Object> target;
    Transform* tr = nullptr;  // the target itself for transform tweens; used only while target lives
    Vector3 from{0.f}, to{0.f};
    Quaternion qfrom{1, 0, 0, 0}, qto{1, 0, 0, 0};
    std::shared_ptr<const AnimationCurve> curve;
    std::function<float()> getF;
    std::function<void(float)> setF;
    std::function<Vector3()> getV;
    std::function<void(const Vector3&)> setV;
    std::function<void()> onUpdate, onStep, onComplete;
    TweenManager* mgr = nullptr;
};
}  // namespace detail

using detail::TweenCore;

// ---- handle slots: shared by all managers so a handle never needs its manager to be alive ----

namespace {
// gen counts the uses of a slot, and a handle is valid only while its own copy matches. nextFree
// links the unused slots into a list.
struct SlotEntry {
    TweenCore* ptr = nullptr;
    uint32_t gen = 1;
    uint32_t nextFree = 0;
};
// Entry 0 is a placeholder, so index 0 can mean both "no slot" and the end of the free list.
std::vector<SlotEntry> g_slots(1);
uint32_t g_freeHead = 0;

void AllocateSlot(TweenCore& c) {
    uint32_t idx;
    if (g_freeHead) {
        idx = g_freeHead;
        g_freeHead = g_slots[idx].nextFree;
    } else {
        idx = uint32_t(g_slots.size());
        g_slots.push_back({});
    }
    g_slots[idx].ptr = &c;
    c.slot = idx;
    c.gen = g_slots[idx].gen;
}

// Raising the generation makes old handles stale even after the slot is reused: a handle with slot
// 3 and generation 1 finds generation 2 and resolves to null. Generation 0 is skipped when the
// counter wraps. Zeroing c.slot turns a second release into a no-op.
void ReleaseSlot(TweenCore& c) {
    if (!c.slot) return;
    SlotEntry& s = g_slots[c.slot];
    s.ptr = nullptr;
    if (++s.gen == 0) s.gen = 1;
    s.nextFree = g_freeHead;
    g_freeHead = c.slot;
    c.slot = 0;
}

// At e = 1 the end value is returned as it is, since a + (b - a) can miss b through rounding.
template <class T>
T Mix(const T& a, const T& b, float e) {
    return e == 1.f ? b : a + (b - a) * e;
}

const char* KindName(Kind k) {
    switch (k) {
        case Kind::Float: return "float";
        case Kind::Vec3: return "Vector3";
        case Kind::Position: return "move";
        case Kind::LocalPosition: return "local move";
        case Kind::PositionY: return "move y";
        case Kind::Scale: return "scale";
        case Kind::Rotation: return "rotate";
        case Kind::LocalRotation: return "local rotate";
        case Kind::Jump: return "jump";
        case Kind::JumpLocal: return "local jump";
    }
    return "?";
}

// NaN fails the first comparison and infinity the second, and both become 0. A duration of 0 is
// valid and is handled in Step.
float SaneDuration(float d, const char* what) {
    if (d >= 0.f && std::isfinite(d)) return d;
    Log::Error(Str("tween: ", what, " got the duration ", d, "; it ends at once"));
    return 0.f;
}

// ---- managers, one per engine, owned by the engine's Phase::Tweens system ----

struct Installed {
    // Compared as an address only, never dereferenced, so an entry may outlast its engine.
    Engine* engine;
    std::weak_ptr<TweenManager> mgr;
};
std::vector<Installed>& Registry() {
    static std::vector<Installed> r;
    return r;
}
}  // namespace

// Returns the engine's existing manager or makes one. Repeated calls therefore add no second
// system, which would advance the tweens twice in a frame.
TweenManager& TweenManager::Install(Engine& engine) {
    auto& reg = Registry();
    std::erase_if(reg, [](const Installed& i) { return i.mgr.expired(); });
    for (auto& i : reg)
        if (i.engine == &engine)
            if (auto m = i.mgr.lock()) return *m;
    // The system holds the only owning pointer: the manager goes when the engine does.
    std::shared_ptr<TweenManager> m(new TweenManager());
    engine.AddSystem(Phase::Tweens, [m] { m->Update(Time::deltaTime); });
    reg.push_back({&engine, m});
    return *m;
}

TweenManager* TweenManager::Find() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (auto& i : Registry())
        if (i.engine == e && !i.mgr.expired()) return i.mgr.lock().get();
    return nullptr;
}

TweenManager& TweenManager::Get() {
    static Engine* lastEngine = nullptr;
    static std::weak_ptr<TweenManager> last;
    static TweenManager* lastRaw = nullptr;
    Engine& e = Engine::Get();
    // An engine's address can be used again by a later engine, so the cached manager must also
    // still be alive.
    if (&e == lastEngine && !last.expired()) return *lastRaw;
    TweenManager& m = Install(e);
    for (auto& i : Registry())
        if (i.engine == &e) last = i.mgr;
    lastEngine = &e;
    lastRaw = &m;
    return m;
}

// The slot table outlives the manager. Releasing the slots of live tweens makes the remaining
// handles resolve to null instead of to freed cores; dead ones gave theirs back in Retire.
TweenManager::~TweenManager() {
    for (auto& c : active_)
        if (!c->dead) ReleaseSlot(*c);
}

// A recycled core needs no reset here, because Compact restored its defaults before putting it in
// free_. The returned pointer stays good while active_ grows, since the vector holds owning
// pointers and not the cores themselves.
TweenCore* TweenManager::Create(int kind, float duration, const Object* target) {
    std::unique_ptr<TweenCore> p;
    if (!free_.empty()) {
        p = std::move(free_.back());
        free_.pop_back();
    } else {
        p = std::make_unique<TweenCore>();
    }
    TweenCore& c = *p;
    c.kind = Kind(kind);
    c.duration = duration;
    c.mgr = this;
    if (target) {
        c.hasTarget = true;
        c.target = Ref<Object>(target);
    }
    AllocateSlot(c);
    active_.push_back(std::move(p));
    return &c;
}

Tween TweenManager::HandleOf(const TweenCore& c) const {
    Tween t;
    t.slot_ = c.slot;
    t.gen_ = c.gen;
    return t;
}

size_t TweenManager::Count() const {
    size_t n = 0;
    for (auto& c : active_) n += !c->dead;
    return n;
}

// Ends the tween for its handles at once but leaves the core in active_, so loops over the list
// and callers still holding the reference are not disturbed.
void TweenManager::Retire(TweenCore& c) {
    if (c.dead) return;
    c.dead = true;
    ReleaseSlot(c);
    anyDead_ = true;
}

void TweenManager::Compact() {
    if (!anyDead_ || updating_ || calling_ > 0) return;
    anyDead_ = false;
    std::vector<std::unique_ptr<TweenCore>> dead;
    // Live cores move down over the gaps and keep their order, which is also the order of update:
    // A, dead B, C becomes A, C. The dead ones are set aside so that active_ is whole again before
    // their captured state is destroyed.
    size_t w = 0;
    for (size_t r = 0; r < active_.size(); ++r) {
        if (active_[r]->dead)
            dead.push_back(std::move(active_[r]));
        else
            active_[w++] = std::move(active_[r]);
    }
    active_.resize(w);
    // Captured state is released only here, never while one of the callbacks may be running.
    for (auto& d : dead) {
        *d = TweenCore{};
        free_.push_back(std::move(d));
    }
}

// Returns whether the tween is still alive afterwards; a missing callback changes nothing. A
// std::exception from the callback is logged and the tween carries on.
bool TweenManager::Call(TweenCore& c, std::function<void()>& fn, const char* what) {
    if (!fn || c.dead) return !c.dead;
    // Moved out while it runs, so a callback that replaces itself does not destroy the running one.
    std::function<void()> f = std::move(fn);
    fn = nullptr;
    ++calling_;  // no compaction while a callback runs: `c` must stay this tween
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(Str("tween: exception in ", what, " of a ", KindName(c.kind), " tween: ", e.what()));
    }
    --calling_;
    // Puts the callback back for the next loop or frame, unless it installed a replacement while
    // it ran.
    if (!fn) fn = std::move(f);
    return !c.dead;
}

// Reads the start value from the target. Because Step calls this after the delay, a delayed move
// begins from wherever the transform is by then. A getter that throws a std::exception retires the
// tween.
bool TweenManager::Startup(TweenCore& c) {
    c.started = true;
    if (c.manualStart) return true;
    if (c.hasTarget && !c.target.get()) {
        Retire(c);
        return false;
    }
    try {
        switch (c.kind) {
            case Kind::Float: c.from.x = c.getF(); break;
            case Kind::Vec3: c.from = c.getV(); break;
            case Kind::Position:
            case Kind::Jump: c.from = c.tr->position(); break;
            case Kind::LocalPosition:
            case Kind::JumpLocal: c.from = c.tr->localPosition(); break;
            case Kind::PositionY: c.from.x = c.tr->position().y; break;
            case Kind::Scale: c.from = c.tr->localScale(); break;
            case Kind::Rotation: c.qfrom = c.tr->rotation(); break;
            case Kind::LocalRotation: c.qfrom = c.tr->localRotation(); break;
        }
    } catch (const std::exception& e) {
        Log::Error(Str("tween: reading the start of a ", KindName(c.kind), " tween failed: ", e.what()));
        Retire(c);
        return false;
    }
    return true;
}

// Writes the value for a progress within the current loop, from 0 to 1. It returns false once it
// has retired the tween, and the caller must then stop working on it.
bool TweenManager::Apply(TweenCore& c, float position) {
    // The one place a target is touched: check it right here.
    if (c.hasTarget && !c.target.get()) {
        Retire(c);
        return false;
    }
    float e;
    // A curve is followed as drawn: with its last key at time 2, progress 0.5 evaluates it at time
    // 1, and an end value other than 1 leaves the target away from the end. The named eases are
    // forced to exactly 1 at the end.
    if (c.curve)
        e = c.curve->Evaluate(position * c.curveSpan);
    else
        e = position >= 1.f ? 1.f : EaseValue(c.ease, position);
    try {
        switch (c.kind) {
            case Kind::Float: c.setF(Mix(c.from.x, c.to.x, e)); break;
            case Kind::Vec3: c.setV(Mix(c.from, c.to, e)); break;
            case Kind::Position: c.tr->SetPosition(Mix(c.from, c.to, e)); break;
            case Kind::LocalPosition: c.tr->SetLocalPosition(Mix(c.from, c.to, e)); break;
            case Kind::PositionY: {
                // The position is read afresh on each write, so changes to x and z made elsewhere
                // are kept.
                Vector3 p = c.tr->position();
                p.y = Mix(c.from.x, c.to.x, e);
                c.tr->SetPosition(p);
                break;
            }
            case Kind::Scale: c.tr->SetLocalScale(Mix(c.from, c.to, e)); break;
            case Kind::Rotation: c.tr->SetRotation(e == 1.f ? c.qto : glm::slerp(c.qfrom, c.qto, e)); break;
            case Kind::LocalRotation: c.tr->SetLocalRotation(e == 1.f ? c.qto : glm::slerp(c.qfrom, c.qto, e)); break;
            case Kind::Jump:
            case Kind::JumpLocal: {
                Vector3 p = Mix(c.from, c.to, e);
                // s is the fraction of the current hop, and 4 * s * (1 - s) is a parabola that
                // peaks at 1. With 2 jumps of height 3, e = 0.25 gives s = 0.5 and a lift of 3,
                // while e = 0.5 gives s = 0 and a landing. Outside 0 to 1, where an ease may
                // overshoot, no lift is added.
                if (e > 0.f && e < 1.f) {
                    float s = e * float(c.jumps);
                    s -= std::floor(s);
                    p.y += 4.f * c.jumpHeight * s * (1.f - s);
                }
                if (c.kind == Kind::Jump)
                    c.tr->SetPosition(p);
                else
                    c.tr->SetLocalPosition(p);
                break;
            }
        }
    } catch (const std::exception& ex) {
        Log::Error(Str("tween: writing a ", KindName(c.kind), " tween failed: ", ex.what()));
        Retire(c);
        return false;
    }
    return true;
}

// Advances one tween by dt. The value is written before the callbacks run, so they see the target
// in its new state.
void TweenManager::Step(TweenCore& c, float dt) {
    if (c.hasTarget && !c.target.get()) {
        Retire(c);
        return;
    }
    // Tested before the delay, so a paused tween does not use up its delay either.
    if (c.paused) return;
    if (c.delay > 0.f) {
        c.delay -= dt;
        if (c.delay > 0.f) return;
        // With 0.1 s of delay left and a frame of 0.25 s, delay becomes -0.15 and the tween
        // advances by 0.15 s in this same frame.
        dt = -c.delay;  // what is left of this frame after the delay
        c.delay = 0.f;
    }
    if (!c.started && !Startup(c)) return;

    int steps = 0;
    bool finished = false;
    float position;
    // Counts one loop per advance and shows the end value, so an endless tween of this kind steps
    // once a frame.
    if (c.duration < kMinDuration) {
        steps = 1;
        ++c.completed;
        finished = c.loops >= 0 && c.completed >= c.loops;
        c.elapsed = 0.f;
        position = 1.f;
    } else {
        c.elapsed += dt;
        // A long frame can pass several loops. With duration 1, elapsed 0.9 and dt 1.3 the sum is
        // 2.2: an endless tween counts two steps and goes on at 0.2, while one with 2 loops
        // finishes with elapsed set to 1.
        while (c.elapsed >= c.duration) {
            ++steps;
            ++c.completed;
            if (c.loops >= 0 && c.completed >= c.loops) {
                finished = true;
                c.elapsed = c.duration;
                break;
            }
            c.elapsed -= c.duration;  // restart: the next loop begins from the start value
        }
        position = finished ? 1.f : c.elapsed / c.duration;
    }

    // After each callback the tween may be dead or rewound. Either way the rest of this advance no
    // longer applies to it, so the remaining callbacks are skipped.
    const uint32_t resets = c.resets;
    if (!Apply(c, position)) return;
    if (!Call(c, c.onUpdate, "OnUpdate") || c.resets != resets) return;
    for (int i = 0; i < steps; ++i)
        if (!Call(c, c.onStep, "OnStepComplete") || c.resets != resets) return;
    if (finished) {
        Call(c, c.onComplete, "OnComplete");
        // An OnComplete that calls ChangeStartValue has rewound the tween, which then stays alive
        // and runs again.
        if (c.resets == resets) Retire(c);
    }
}

void TweenManager::Update(float dt) {
    // A callback that calls Update would advance the tweens a second time within the frame.
    if (updating_) return;
    // A dt of 0 moves nothing and fires no callbacks, but dead tweens are still collected below.
    if (dt > 0.f && !active_.empty()) {
        updating_ = true;
        const size_t n = active_.size();  // tweens created by callbacks start with the next frame
        for (size_t i = 0; i < n; ++i) {
            TweenCore* c = active_[i].get();
            if (!c->dead) Step(*c, dt);
        }
        updating_ = false;
    }
    Compact();
}

// With complete set, the tween jumps to its end, runs OnUpdate and OnComplete, and is then
// retired; OnStepComplete is not called. An endless tween has no end to jump to and is simply
// retired.
void TweenManager::KillCore(TweenCore& c, bool complete) {
    if (c.dead) return;
    if (complete && c.loops >= 0) {
        // The start value is still needed here, because a curve that does not end at 1 mixes it
        // into the final value.
        if (!c.started && !Startup(c)) return;
        c.delay = 0.f;
        c.completed = c.loops;
        c.elapsed = c.duration;
        if (!Apply(c, 1.f)) return;
        if (!Call(c, c.onUpdate, "OnUpdate")) return;
        if (!Call(c, c.onComplete, "OnComplete")) return;
    }
    Retire(c);
}

// Ends the tweens bound to this target and returns how many it found alive. Tweens made without a
// target are never matched.
int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // Taken before the loop, so tweens that a completion callback adds for the same target are
    // left running.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore& c = *active_[i];
        if (c.dead || !c.hasTarget || c.target.get() != target) continue;
        KillCore(c, complete);
        ++n;
    }
    Compact();
    return n;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore& c = *active_[i];
        if (c.dead) continue;
        KillCore(c, complete);
        ++n;
    }
    Compact();
    return n;
}

// ---- the handle ----

TweenCore* Tween::core() const {
    if (slot_ == 0 || slot_ >= g_slots.size()) return nullptr;
    const SlotEntry& s = g_slots[slot_];
    return s.gen == gen_ ? s.ptr : nullptr;
}

Tween Tween::SetEase(Ease e) {
    if (TweenCore* c = core()) {
        c->ease = e;
        // Apply prefers a curve when there is one, so it must be dropped for the named ease to
        // count.
        c->curve.reset();
    }
    return *this;
}

Tween Tween::SetEase(const AnimationCurve& curve) {
    TweenCore* c = core();
    if (!c) return *this;
    if (curve.empty()) {
        Log::Error(Str("tween: the easing curve of a ", KindName(c->kind), " tween has no keys; it eases linearly"));
        c->ease = Ease::Linear;
        c->curve.reset();
        return *this;
    }
    // The tween keeps its own copy, so the caller's curve may change or go away afterwards.
    c->curve = std::make_shared<const AnimationCurve>(curve);
    c->curveSpan = curve.keys().back().time;
    return *this;
}

Tween Tween::SetDelay(float seconds) {
    TweenCore* c = core();
    // Too late once the start value is known, which includes the time after ChangeStartValue.
    if (!c || c->started) return *this;
    c->delay = std::isfinite(seconds) ? std::max(seconds, 0.f) : 0.f;
    return *this;
}

Tween Tween::SetLoops(int loops) {
    // Any negative count means endless, and 0 is raised to 1.
    if (TweenCore* c = core()) c->loops = loops < 0 ? -1 : std::max(loops, 1);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> fn) {
    if (TweenCore* c = core()) c->onUpdate = std::move(fn);
    return *this;
}
Tween Tween::OnStepComplete(std::function<void()> fn) {
    if (TweenCore* c = core()) c->onStep = std::move(fn);
    return *this;
}
Tween Tween::OnComplete(std::function<void()> fn) {
    if (TweenCore* c = core()) c->onComplete = std::move(fn);
    return *this;
}

// Starts the tween over from a start value already stored in the core and shows it at once,
// without waiting for the next frame. The delay is not touched, so whatever is left of it is still
// waited out.
void Tween::Rewind(TweenCore& c) {
    c.manualStart = true;
    c.started = true;
    c.elapsed = 0.f;
    c.completed = 0;
    ++c.resets;
    c.mgr->Apply(c, 0.f);
}

Tween Tween::ChangeStartValue(float v) {
    TweenCore* c = core();
    if (!c) return *this;
    if (c->kind != Kind::Float && c->kind != Kind::PositionY) {
        Log::Error(Str("tween: ChangeStartValue got a number for a ", KindName(c->kind), " tween; ignored"));
        return *this;
    }
    c->from.x = v;
    Rewind(*c);
    return *this;
}

Tween Tween::ChangeStartValue(const Vector3& v) {
    TweenCore* c = core();
    if (!c) return *this;
    if (c->kind == Kind::Float || c->kind == Kind::PositionY) {
        Log::Error(Str("tween: ChangeStartValue got a Vector3 for a ", KindName(c->kind), " tween; ignored"));
        return *this;
    }
    // Rotation tweens take the vector as Euler angles; the other kinds that reach this point use
    // it directly.
    if (c->kind == Kind::Rotation || c->kind == Kind::LocalRotation)
        c->qfrom = math::Euler(v);
    else
        c->from = v;
    Rewind(*c);
    return *this;
}

Tween Tween::Pause() {
    if (TweenCore* c = core()) c->paused = true;
    return *this;
}
Tween Tween::Play() {
    if (TweenCore* c = core()) c->paused = false;
    return *this;
}

// Does not compact: a dead core stays in the list until the next Update, or until a kill by target
// or of all tweens.
void Tween::Kill(bool complete) {
    if (TweenCore* c = core()) c->mgr->KillCore(*c, complete);
}

bool Tween::IsActive() const { return core() != nullptr; }
// Also true while the delay is still running.
bool Tween::IsPlaying() const {
    TweenCore* c = core();
    return c && !c->paused;
}
float Tween::duration() const {
    TweenCore* c = core();
    return c ? c->duration : 0.f;
}
int Tween::completedLoops() const {
    TweenCore* c = core();
    return c ? c->completed : 0;
}

// ---- factories ----

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                const Object* target) {
    if (!getter || !setter) {
        Log::Error("tween: To needs both a getter and a setter");
        return {};
    }
    // A target is optional. When given, it ties the tween's life to the object: Step and Apply
    // retire the tween once the target is gone, before the setter can run.
    if (target && !target->alive()) {
        Log::Error("tween: the target of a float tween is already destroyed");
        return {};
    }
    TweenManager& m = TweenManager::Get();
    TweenCore* c = m.Create(int(Kind::Float), SaneDuration(duration, "a float tween"), target);
    c->getF = std::move(getter);
    c->setF = std::move(setter);
    c->to.x = end;
    return m.HandleOf(*c);
}

Tween Tween::To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& end,
                float duration, const Object* target) {
    if (!getter || !setter) {
        Log::Error("tween: To needs both a getter and a setter");
        return {};
    }
    if (target && !target->alive()) {
        Log::Error("tween: the target of a Vector3 tween is already destroyed");
        return {};
    }
    TweenManager& m = TweenManager::Get();
    TweenCore* c = m.Create(int(Kind::Vec3), SaneDuration(duration, "a Vector3 tween"), target);
    c->getV = std::move(getter);
    c->setV = std::move(setter);
    c->to = end;
    return m.HandleOf(*c);
}

namespace {
// Makes the transform its own target, so the liveness checks in Step and Apply cover the raw
// pointer stored in tr. Returns null when refused, which Handle turns into an empty handle.
TweenCore* MakeTransformTween(Kind kind, Transform* t, float duration) {
    if (!t || !t->alive()) {
        Log::Error(Str("tween: a ", KindName(kind), " tween needs a live transform"));
        return nullptr;
    }
    TweenCore* c = TweenManager::Get().Create(int(kind), SaneDuration(duration, KindName(kind)), t);
    c->tr = t;
    return c;
}

Tween Handle(TweenCore* c) { return c ? c->mgr->HandleOf(*c) : Tween{}; }
}  // namespace

namespace Tweens {

Tween Move(Transform* t, const Vector3& end, float duration) {
    TweenCore* c = MakeTransformTween(Kind::Position, t, duration);
    if (c) c->to = end;
    return Handle(c);
}

Tween MoveLocal(Transform* t, const Vector3& end, float duration) {
    TweenCore* c = MakeTransformTween(Kind::LocalPosition, t, duration);
    if (c) c->to = end;
    return Handle(c);
}

Tween MoveY(Transform* t, float endY, float duration) {
    TweenCore* c = MakeTransformTween(Kind::PositionY, t, duration);
    // The height goes into x because Apply mixes PositionY tweens from the x components.
    if (c) c->to.x = endY;
    return Handle(c);
}

Tween Scale(Transform* t, const Vector3& end, float duration) {
    TweenCore* c = MakeTransformTween(Kind::Scale, t, duration);
    if (c) c->to = end;
    return Handle(c);
}

// The end is stored as a quaternion, so slerp takes the shorter arc: going from 0 to 270 degrees
// about one axis turns back by 90.
Tween Rotate(Transform* t, const Vector3& endEulerDeg, float duration) {
    TweenCore* c = MakeTransformTween(Kind::Rotation, t, duration);
    if (c) c->qto = math::Euler(endEulerDeg);
    return Handle(c);
}

Tween RotateLocal(Transform* t, const Vector3& endEulerDeg, float duration) {
    TweenCore* c = MakeTransformTween(Kind::LocalRotation, t, duration);
    if (c) c->qto = math::Euler(endEulerDeg);
    return Handle(c);
}

static Tween MakeJump(Kind kind, Transform* t, const Vector3& end, float jumpHeight, int jumps, float duration) {
    TweenCore* c = MakeTransformTween(kind, t, duration);
    if (!c) return {};
    c->to = end;
    c->jumpHeight = std::isfinite(jumpHeight) ? jumpHeight : 0.f;
    // At least one hop, because Apply multiplies the progress by this count and 0 would flatten
    // the jump.
    c->jumps = std::max(jumps, 1);
    return Handle(c);
}

Tween Jump(Transform* t, const Vector3& end, float jumpHeight, int jumps, float duration) {
    return MakeJump(Kind::Jump, t, end, jumpHeight, jumps, duration);
}

Tween JumpLocal(Transform* t, const Vector3& end, float jumpHeight, int jumps, float duration) {
    return MakeJump(Kind::JumpLocal, t, end, jumpHeight, jumps, duration);
}

// Uses Find and not Get, so killing tweens does not create a manager and returns 0 when there is
// none.
int Kill(const Object* target, bool complete) {
    TweenManager* m = TweenManager::Find();
    return m ? m->Kill(target, complete) : 0;
}

int KillAll(bool complete) {
    TweenManager* m = TweenManager::Find();
    return m ? m->KillAll(complete) : 0;
}

}  // namespace Tweens
}  // namespace jd
