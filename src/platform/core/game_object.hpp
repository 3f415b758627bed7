#pragma once
// GameObject: a named, tagged object of a scene with one Transform and its ordered components.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/transform.hpp"

namespace jd {

class Scene;

namespace detail {

// dynamic_cast<T*> of a component, remembered per dynamic type. GetComponent and its kin ask it of every
// component they pass, every frame, and a cast that fails walks the object's bases comparing type names
// with strcmp; whether a type is a T never changes, so each thread keeps the answer in a small table per
// T, keyed by the type's type_info (one object per type). A slot two types share is overwritten: the
// table only ever holds answers dynamic_cast gave.
template <class T>
T* CastComponent(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (requires { static_cast<T*>(c); }) {
        struct Slot {
            const std::type_info* type = nullptr;
            bool is = false;
        };
        thread_local std::array<Slot, 32> slots;
        const std::type_info* type = &typeid(*c);
        Slot& s = slots[(reinterpret_cast<uintptr_t>(type) >> 4) % slots.size()];
        if (s.type != type) s = {type, dynamic_cast<T*>(c) != nullptr};
        return s.is ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);  // an interface beside Component: a cross-cast
    }
}

}  // namespace detail

class GameObject final : public Object {
public:
    // Creates an object in the active scene (or under parent, in the parent's scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // First active object whose name (or '/'-joined path from a root) matches.
    static GameObject* Find(std::string_view nameOrPath);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    // Content may flag an object so that its becoming shown or hidden is traced ("ui" events).
    bool traceVisibility = false;

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
    Scene* scene() const { return scene_; }
    // Slash-joined names from the root ("Canvas/FailPanel/Revive").
    std::string path() const;

    // Builds the component in place from args. The returned pointer does not own it; the object
    // does.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c), HookMaskOf<T>());
        return raw;
    }
    // For factories (content): the hook mask comes from the registered type.
    Component* AddComponentRaw(std::unique_ptr<Component> c, uint8_t hookMask) {
        Component* raw = c.get();
        Attach(std::move(c), hookMask);
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = detail::CastComponent<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_->children())
            if (auto* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
        for (Transform* ch : transform_->children()) ch->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Whether a component on it has trigger or collision callbacks (one being destroyed still counts until
    // it is removed at the end of the frame): the physics world skips the walk over the others.
    bool hasContactHandlers() const { return contactHandlers_ != 0; }

    ~GameObject() override;

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    // Private, so that outside code has to go through Create and the Engine.
    GameObject() = default;
    void Attach(std::unique_ptr<Component> c, uint8_t hookMask);
    void UpdateActiveInHierarchy(bool parentActive);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t contactHandlers_ = 0;  // components in components_ with kHookContacts
    bool activeSelf_ = true;
    // Cached: true only if this object and all its ancestors are switched on. An object with
    // activeSelf_ true under an inactive parent has false here. UpdateActiveInHierarchy refreshes
    // it.
    bool activeInHierarchy_ = true;
    // Once set, SetActive does nothing and the searches by plain name or tag skip the object.
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
};

// Defined here because it needs the complete GameObject; a component without an owner gets null.
template <class T>
T* Component::GetComponent() const {
    return go_ ? go_->GetComponent<T>() : nullptr;
}

}  // namespace jd
