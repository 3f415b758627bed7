#pragma once
// Base of everything attached to a game object. Hooks are virtual and empty; the engine only keeps
// per-frame lists for the hooks a type really overrides, so an idle component costs nothing per frame.
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/object.hpp"
#include "platform/core/routine.hpp"

namespace jd {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Engine;

enum HookBits : uint8_t {
    kHookFixedUpdate = 1,
    kHookUpdate = 2,
    kHookLateUpdate = 4,
    kHookContacts = 8,  // any of the trigger or collision callbacks
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return go_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    // The type overrides a trigger or collision callback: physics delivers contacts only to these.
    bool handlesContacts() const { return hooks_ & kHookContacts; }
    // The registered type name (content and error messages use it).
    virtual std::string_view TypeName() const { return "Component"; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    // Routines belong to this component's object: they stop when it is deactivated or destroyed.
    RoutineId StartRoutine(Routine r);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Timed calls, cancelled when this component is destroyed.
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        InvokeImpl(KeyOf(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, -1.f);
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float first, float every) {
        InvokeImpl(KeyOf(method), [this, method] { (static_cast<T*>(this)->*method)(); }, first,
                   every < 0.f ? 0.f : every);
    }
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        auto k = KeyOf(method);
        CancelInvokeImpl(&k);
    }
    void CancelInvoke() { CancelInvokeImpl(nullptr); }
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        auto k = KeyOf(method);
        return IsInvokingImpl(&k);
    }
    bool IsInvoking() const { return IsInvokingImpl(nullptr); }

    template <class T>
    T* GetComponent() const;

private:
    friend class Engine;
    friend class GameObject;
    friend class RoutineScheduler;
    template <class T>
    static RoutineScheduler::InvokeKey KeyOf(void (T::*m)()) {
        RoutineScheduler::InvokeKey k{};
        static_assert(sizeof(m) <= sizeof(k));
        std::memcpy(k.data(), &m, sizeof(m));
        return k;
    }
    void InvokeImpl(RoutineScheduler::InvokeKey key, std::function<void()> fn, float delay, float repeat);
    void CancelInvokeImpl(const RoutineScheduler::InvokeKey* key);
    bool IsInvokingImpl(const RoutineScheduler::InvokeKey* key) const;

    GameObject* go_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    uint8_t hooks_ = 0;
    uint32_t routineCount_ = 0;
    int32_t listIndex_[3] = {-1, -1, -1};
};

// Which per-frame hooks T overrides, known at compile time from the member's declaring class.
template <class T>
constexpr uint8_t HookMaskOf() {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
    using Trigger = void (Component::*)(Collider&);
    using Contact = void (Component::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), Trigger> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), Trigger> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), Trigger> ||
                  !std::is_same_v<decltype(&T::OnCollisionEnter), Contact> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay), Contact> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), Contact>)
        m |= kHookContacts;
    return m;
}

}  // namespace jd
