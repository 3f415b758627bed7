/*
 * Runs coroutines and timed calls against the game clock. Starting a routine runs it at once; when
 * it awaits, the awaiter writes the innermost coroutine handle and the wake condition into the
 * entry that g_current points to. A later frame's resume pass tests that condition and continues
 * from the stored handle. Stopping only marks an entry dead, and compaction destroys the marked
 * ones once no routine is running. Timed calls live in a separate list with the same
 * mark-then-erase scheme.
 */
#include "platform/core/routine.hpp"

#include <algorithm>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"

namespace jd {

// The flag is set before the callbacks run, so a callback that registers another one has it called
// immediately, and a second Complete does nothing. The list is moved to a local so that it cannot
// change while it is walked.
void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.f;
    auto fns = std::move(completed_);
    for (auto& f : fns) f();
}

void AsyncOperation::OnCompleted(std::function<void()> fn) {
    if (done_)
        fn();
    else
        completed_.push_back(std::move(fn));
}

namespace detail {
namespace {
RoutineEntry* g_current = nullptr;
}
RoutineEntry* CurrentRoutine() { return g_current; }

void SuspendCurrent(std::coroutine_handle<> h, WaitKind kind, double until) {
    RoutineEntry* e = g_current;
    if (!e) {
        // Awaited outside a started routine: nothing will ever resume it.
        Log::Error("routine: a wait was awaited by a routine that was not started with StartRoutine");
        return;
    }
    // With nested routines this is the handle of the innermost one, so resuming continues there
    // and not in the root.
    e->leaf = h;
    e->kind = kind;
    e->until = until;
    e->waitFrame = Time::frameCount;
}
}  // namespace detail

void Seconds::await_suspend(std::coroutine_handle<> h) const {
    detail::SuspendCurrent(h, detail::WaitKind::Seconds, Time::time + double(seconds));
}
void RealSeconds::await_suspend(std::coroutine_handle<> h) const {
    detail::SuspendCurrent(h, detail::WaitKind::RealSeconds, Time::realtimeSinceStartup + double(seconds));
}
void Until::await_suspend(std::coroutine_handle<> h) const {
    detail::SuspendCurrent(h, detail::WaitKind::Until);
    // Run clears pred before it resumes the routine, so the condition has to be stored anew at
    // each wait. The pointer is null when no scheduled routine is running.
    if (auto* e = detail::CurrentRoutine()) e->pred = pred;
}
void Await::await_suspend(std::coroutine_handle<> h) const {
    detail::SuspendCurrent(h, detail::WaitKind::Async);
    if (auto* e = detail::CurrentRoutine()) e->op = op;
}

RoutineScheduler::~RoutineScheduler() = default;

// Resumes the entry until its next wait or its end. The previous g_current is restored afterwards
// because a running routine may start another one, which nests a second Run inside this one.
void RoutineScheduler::Run(detail::RoutineEntry& e) {
    detail::RoutineEntry* saved = detail::g_current;
    detail::g_current = &e;
    e.kind = detail::WaitKind::None;
    e.pred = nullptr;
    e.op.reset();
    auto h = e.leaf;
    // Cleared before resuming so that a handle found here afterwards proves that a wait was
    // registered during this run.
    e.leaf = {};
    ++runDepth_;
    h.resume();
    --runDepth_;
    detail::g_current = saved;
    if (e.root.done()) {
        // An exception in a nested routine is rethrown in the routine awaiting it, so only one
        // that nobody on the way up caught arrives at the root.
        if (auto err = e.root.handle().promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                Engine::Get().ReportException(e.ownerRaw, "routine", ex);
            } catch (...) {
                Log::Error("routine: ended with an unknown exception");
            }
        }
        e.dead = true;
    } else if (!e.leaf) {
        // Suspended on something that is not one of our waits.
        Log::Error("routine: suspended without a wait it can be resumed from; dropped");
        e.dead = true;
    }
}

// Returns 0 when the routine is refused. Real ids start at 1, so 0 never names an entry.
RoutineId RoutineScheduler::Start(Component* owner, Routine r) {
    if (!r.valid()) return 0;
    if (!owner || !owner->alive() || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Log::Error(Str("routine: cannot start a routine on '", owner && owner->gameObject() ? owner->gameObject()->name : "?",
                       "' because the object is inactive"));
        return 0;
    }
    auto e = std::make_unique<detail::RoutineEntry>();
    e->id = ++nextId_;
    e->owner = owner;
    e->ownerRaw = owner;
    e->leaf = r.handle();
    e->root = std::move(r);
    ++owner->routineCount_;
    // The entry is held by unique_ptr, so this pointer survives growth of entries_ when the
    // routine starts others during Run. Run also keeps busy() true, which holds back compaction.
    detail::RoutineEntry* raw = e.get();
    RoutineId id = e->id;
    entries_.push_back(std::move(e));
    Run(*raw);
    if (raw->dead && !busy()) Compact();
    return id;
}

// A routine that stops itself keeps running to its next wait or its end; the mark only prevents
// later resumption. Unknown ids match nothing.
void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e->id == id) e->dead = anyDead_ = true;
    if (!busy()) Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (!owner || owner->routineCount_ == 0) return;
    for (auto& e : entries_)
        if (e->ownerRaw == owner) e->dead = anyDead_ = true;
    if (!busy()) Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (auto& e : entries_)
        if (e->id == id) return !e->dead;
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& e : entries_) n += !e->dead;
    return n;
}

// Drops dead entries and keeps the others in order, so routines go on being resumed in the order
// they were started.
void RoutineScheduler::Compact() {
    anyDead_ = false;
    auto it = std::remove_if(entries_.begin(), entries_.end(), [](const std::unique_ptr<detail::RoutineEntry>& e) {
        if (!e->dead) return false;
        // Balances the increment in Start, which StopAll relies on to return early at zero.
        if (Component* c = e->owner.get()) --c->routineCount_;
        return true;
    });
    // Frames are destroyed here, never while one of them is running.
    entries_.erase(it, entries_.end());
}

void RoutineScheduler::Resume() {
    resuming_ = true;
    // The clocks are read once, so all routines in this pass are tested against the same moment.
    const int64_t frame = Time::frameCount;
    const double now = Time::time;
    const double real = Time::realtimeSinceStartup;
    bool anyDead = false;
    const size_t n = entries_.size();  // routines started now wait for a later frame anyway
    for (size_t i = 0; i < n; ++i) {
        detail::RoutineEntry& e = *entries_[i];
        if (e.dead) {
            anyDead = true;
            continue;
        }
        // A wait begun in frame 10 is first tested in frame 11, however short it is.
        if (e.waitFrame >= frame) continue;
        bool ready;
        switch (e.kind) {
            case detail::WaitKind::NextFrame: ready = true; break;
            // The small tolerance absorbs rounding, which could otherwise cost a whole frame: with
            // until at 1.5, a clock of 1.49999995 already counts as reached.
            case detail::WaitKind::Seconds: ready = now + 1e-7 >= e.until; break;
            case detail::WaitKind::RealSeconds: ready = real + 1e-7 >= e.until; break;
            case detail::WaitKind::Until: {
                try {
                    // The condition is called from here and not from inside the coroutine, so the
                    // routine cannot catch what it throws. The exception is reported and the
                    // routine dropped. An empty condition counts as met.
                    ready = !e.pred || e.pred();
                } catch (const std::exception& ex) {
                    Engine::Get().ReportException(e.ownerRaw, "routine condition", ex);
                    e.dead = true;
                    anyDead = true;
                    continue;
                }
                break;
            }
            case detail::WaitKind::Async: ready = !e.op || e.op->isDone(); break;
            default: ready = false;
        }
        if (!ready) continue;
        Run(e);
        anyDead |= e.dead;
    }
    resuming_ = false;
    // anyDead_ catches entries stopped during the pass, including ones the loop had already gone
    // by.
    if (anyDead || anyDead_) Compact();
}

void RoutineScheduler::Invoke(Component* owner, InvokeKey key, std::function<void()> fn, float delay, float repeat) {
    // A negative delay counts as 0, which makes the call due at the next RunDueInvokes.
    invokes_.push_back({Ref<Component>(owner), owner, key, std::move(fn), Time::time + double(std::max(delay, 0.f)), repeat});
}

void RoutineScheduler::CancelInvoke(const Component* owner, const InvokeKey* key) {
    for (auto& e : invokes_)
        if (e.ownerRaw == owner && (!key || e.key == *key)) e.dead = true;
    // While RunDueInvokes is looping by index, erasing would shift its entries, so the dead ones
    // are left for it to remove at the end.
    if (!invoking_) std::erase_if(invokes_, [](const InvokeEntry& e) { return e.dead; });
}

bool RoutineScheduler::IsInvoking(const Component* owner, const InvokeKey* key) const {
    for (auto& e : invokes_)
        if (!e.dead && e.ownerRaw == owner && (!key || e.key == *key)) return true;
    return false;
}

void RoutineScheduler::RunDueInvokes() {
    if (invokes_.empty()) return;
    invoking_ = true;
    const double now = Time::time;
    // Calls added by a callback lie beyond n and wait for the next pass.
    const size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].dead) continue;
        if (!invokes_[i].owner) {
            invokes_[i].dead = true;
            continue;
        }
        if (now + 1e-7 < invokes_[i].due) continue;
        auto fn = invokes_[i].fn;  // the vector may grow during the call
        const Component* owner = invokes_[i].ownerRaw;
        // Updated before the call, so inside a one-shot callback IsInvoking no longer counts this
        // entry, and a cancel made by the callback is not overwritten.
        if (invokes_[i].repeat < 0.f)
            invokes_[i].dead = true;
        else
            invokes_[i].due += std::max(invokes_[i].repeat, 1e-4f);
        try {
            fn();
        } catch (const std::exception& ex) {
            Engine::Get().ReportException(owner, "timed call", ex);
        }
    }
    invoking_ = false;
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.dead; });
}

}  // namespace jd
