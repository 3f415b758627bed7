/*
 * Connects a component to its object and to the running engine. Accessors read through go_, while
 * enabling, routines and timed calls are forwarded to Engine::Get(), which throws when no engine
 * is running.
 */
#include "platform/core/component.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace jd {

Transform* Component::transform() const { return go_ ? go_->transform() : nullptr; }
// name() and tag() need an attached component: unlike transform() and CompareTag() they do not
// test go_.
const std::string& Component::name() const { return go_->name; }
const std::string& Component::tag() const { return go_->tag; }
bool Component::CompareTag(std::string_view t) const { return go_ && go_->tag == t; }

void Component::SetEnabled(bool on) {
    // enabled_ is left for the engine to change, together with the hooks that go with it.
    if (enabled_ == on || destroyed_) return;
    Engine::Get().SetComponentEnabled(this, on);
}

bool Component::isActiveAndEnabled() const { return enabled_ && go_ && go_->activeInHierarchy() && !destroyed_; }

RoutineId Component::StartRoutine(Routine r) { return Engine::Get().routines().Start(this, std::move(r)); }
void Component::StopRoutine(RoutineId id) { Engine::Get().routines().Stop(id); }
void Component::StopAllRoutines() { Engine::Get().routines().StopAll(this); }

void Component::InvokeImpl(RoutineScheduler::InvokeKey key, std::function<void()> fn, float delay, float repeat) {
    Engine::Get().routines().Invoke(this, key, std::move(fn), delay, repeat);
}
// A null key stands for every timed call of this component.
void Component::CancelInvokeImpl(const RoutineScheduler::InvokeKey* key) { Engine::Get().routines().CancelInvoke(this, key); }
bool Component::IsInvokingImpl(const RoutineScheduler::InvokeKey* key) const {
    return Engine::Get().routines().IsInvoking(this, key);
}

void Application::Quit() { quitRequested = true; }

}  // namespace jd
