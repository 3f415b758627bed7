#pragma once
// The animator: named parameters (triggers, bools, floats, integers) and a simple state model that
// the procedural rig poses from. A trigger moves the animator into the state its name maps to
// (`states`, filled by content; a trigger without an entry names its own state).
//
// Triggers fired while the animator is disabled or its object inactive wait, in order, and are taken
// when it is enabled again; ResetTrigger drops a waiting one. Disabling freezes the state clock.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/component.hpp"

namespace jd {

class Animator final : public Component {
public:
    std::string_view TypeName() const override { return "Animator"; }

    // 32-bit FNV-1a of the name's bytes (offset basis 2166136261, prime 16777619), read as a signed
    // 32-bit int. Stable across runs, builds and platforms. Hashed names are remembered so that a
    // trigger fired by id can still be traced by name.
    static int StringToHash(std::string_view name);
    // The name hashed to `id`, or nullptr if no name with that id was ever hashed.
    static const std::string* NameOfHash(int id);

    // Content: trigger name -> state name ("Crawl" -> "Crawling").
    std::map<std::string, std::string> states;
    // Content: state name -> seconds of one cycle at speed 1 (missing: 1 s). Drives normalizedTime.
    std::map<std::string, float> stateLengths;
    // The state before any trigger.
    std::string defaultState = "Idle";
    // Playback speed; state time advances by speed * Time::deltaTime.
    float speed = 1.f;

    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    // True while a trigger waits to be taken (only possible while disabled or inactive).
    bool IsTriggerPending(int id) const;

    void SetBool(int id, bool v);
    void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetFloat(int id, float v);
    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetInteger(int id, int v);
    void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }

    // Jump straight into a state (no trigger, not traced).
    void Play(std::string_view state);

    // What the rig reads.
    const std::string& currentState() const;
    // Seconds of animation spent in the current state (already scaled by speed).
    float stateTime() const { return stateTime_; }
    // stateTime over the state's cycle length; its whole part counts completed cycles.
    float normalizedTime() const;
    // Increases on every state entry, re-entering the same state included.
    uint64_t stateVersion() const { return stateVersion_; }
    // The state a trigger name leads to.
    std::string StateForTrigger(std::string_view trigger) const;

    void OnEnable() override;
    void Update() override;

private:
    void Enter(std::string state);
    void Take(int id);

    std::string state_;
    bool hasState_ = false;
    float stateTime_ = 0.f;
    uint64_t stateVersion_ = 0;
    std::vector<int> pending_;
    struct Param {
        bool b = false;
        float f = 0.f;
        int i = 0;
    };
    std::unordered_map<int, Param> params_;
};

}  // namespace jd
