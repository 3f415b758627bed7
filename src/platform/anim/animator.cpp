/*
 * Parameter names become integer ids through a hash, and a shared table keeps the names so that an
 * id can be turned back into a state. A trigger on an active animator enters its state at once; on
 * an inactive one it waits in pending_ until OnEnable. Update only advances the time in the
 * current state, so states change through Play and triggers, never through the stored bools,
 * floats or integers.
 */
#include "platform/anim/animator.hpp"
#include "platform/core/hash.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"

namespace jd {

namespace {
std::unordered_map<int, std::string>& HashNames() {
    static std::unordered_map<int, std::string> names;
    return names;
}
}  // namespace

// Registers the name as well as hashing it: SetTrigger ignores an id whose name never came through
// here. When two names share an id, the first stays in the table.
int Animator::StringToHash(std::string_view name) {
    int id = int(Fnv1a32(name));
    auto& names = HashNames();
    auto it = names.find(id);
    if (it == names.end())
        names.emplace(id, std::string(name));
    else if (it->second != name)
        Log::Warning(Str("Animator: parameter names '", it->second, "' and '", name, "' share the id ", id));
    return id;
}

// The pointer stays valid as the table grows, because unordered_map does not move its elements and
// nothing here erases them.
const std::string* Animator::NameOfHash(int id) {
    auto& names = HashNames();
    auto it = names.find(id);
    return it == names.end() ? nullptr : &it->second;
}

// A trigger without a mapping enters the state of its own name.
std::string Animator::StateForTrigger(std::string_view trigger) const {
    auto it = states.find(std::string(trigger));
    return it == states.end() ? std::string(trigger) : it->second;
}

const std::string& Animator::currentState() const { return hasState_ ? state_ : defaultState; }

// Not wrapped at the end: 3 s into a 2 s state gives 1.5. A state without a listed length counts
// as 1 s long, and a length of 0 gives 0.
float Animator::normalizedTime() const {
    auto it = stateLengths.find(currentState());
    float len = it == stateLengths.end() ? 1.f : it->second;
    return len > 0.f ? stateTime_ / len : 0.f;
}

// Entering the current state again still restarts its time and raises the version, so a reader of
// the version can tell a replay from no change.
void Animator::Enter(std::string state) {
    state_ = std::move(state);
    hasState_ = true;
    stateTime_ = 0.f;
    ++stateVersion_;
}

void Animator::Play(std::string_view state) { Enter(std::string(state)); }

void Animator::Take(int id) {
    if (const std::string* name = NameOfHash(id)) Enter(StateForTrigger(*name));
}

void Animator::SetTrigger(int id) {
    const std::string* name = NameOfHash(id);
    GameObject* go = gameObject();
    if (!name) {
        Log::Warning(Str("Animator '", go ? go->path() : std::string("?"), "': no trigger with id ", id));
        return;
    }
    if (Trace::Enabled()) TraceEvent("anim").Field("path", go ? go->path() : std::string()).Field("trigger", *name);
    if (isActiveAndEnabled())
        Take(id);
    else
        pending_.push_back(id);
}

// Removes every queued copy of the id; a trigger already taken is not undone.
void Animator::ResetTrigger(int id) { std::erase(pending_, id); }

bool Animator::IsTriggerPending(int id) const {
    for (int p : pending_)
        if (p == id) return true;
    return false;
}

// One entry per id holds separate bool, float and integer values, so setting one leaves the others
// alone. The getters use find, so asking for an unknown id returns false or 0 without adding it.
void Animator::SetBool(int id, bool v) { params_[id].b = v; }
bool Animator::GetBool(int id) const {
    auto it = params_.find(id);
    return it != params_.end() && it->second.b;
}
void Animator::SetFloat(int id, float v) { params_[id].f = v; }
float Animator::GetFloat(int id) const {
    auto it = params_.find(id);
    return it == params_.end() ? 0.f : it->second.f;
}
void Animator::SetInteger(int id, int v) { params_[id].i = v; }
int Animator::GetInteger(int id) const {
    auto it = params_.find(id);
    return it == params_.end() ? 0 : it->second.i;
}

void Animator::OnEnable() {
    std::vector<int> waiting;
    waiting.swap(pending_);
    // Taken in the order they were set, so the last one decides the state: "Run" then "Jump" ends
    // in Jump's state, with the version raised twice.
    for (int id : waiting) Take(id);
}

void Animator::Update() {
    stateTime_ += speed * Time::deltaTime;
    // A negative speed plays backwards and stops at the state's start.
    if (stateTime_ < 0.f) stateTime_ = 0.f;
}

}  // namespace jd
