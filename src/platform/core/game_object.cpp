/*
 * Attaches components, carries active state down the transform tree and looks objects up by name,
 * path or tag. Creation and the list of objects belong to the Engine, which is also told of each
 * attached component and each change of effective activity. Its hooks can run in the middle of an
 * update here, so the code after such a call checks its object again.
 */
#include "platform/core/game_object.hpp"

#include "platform/core/engine.hpp"

namespace jd {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Get().CreateGameObject(std::move(name), parent);
}

GameObject::~GameObject() = default;

// Owner and hook mask are set and the component is stored before the engine hears of it, so
// GetComponent can already find it during that call.
void GameObject::Attach(std::unique_ptr<Component> c, uint8_t hookMask) {
    Component* raw = c.get();
    raw->go_ = this;
    raw->hooks_ = hookMask;
    if (raw->handlesContacts()) ++contactHandlers_;
    components_.push_back(std::move(c));
    Engine::Get().OnComponentAttached(raw);
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on || destroyed_) return;
    activeSelf_ = on;
    Transform* p = transform_->parent();
    // A root counts as having an active parent. Below an inactive parent only activeSelf_ changes,
    // and no hook is told.
    UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    if (destroyed_) return;
    bool now = parentActive && activeSelf_;
    // Children depend on this object only through this value, so an unchanged value ends the walk.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Ref<GameObject> self(this);
    Engine::Get().OnActiveChanged(this);
    if (!self) return;
    auto children = transform_->children();  // hooks may re-parent
    for (Transform* ch : children) {
        // A hook may have switched this object back; that nested call has already updated the
        // children, so going on would repeat outdated work.
        if (!self || activeInHierarchy_ != now) break;
        Ref<Transform> keep(ch);
        if (keep && ch->parent() == transform_) ch->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
    }
}

std::string GameObject::path() const {
    std::string p = name;
    for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
    return p;
}

// For "Canvas/FailPanel/Revive" the root must be "Canvas" and its transform looks up
// "FailPanel/Revive". A root without an active match does not end the search, as another may share
// its name.
static GameObject* FindInScene(Scene* s, std::string_view path) {
    if (!s) return nullptr;
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* r : s->rootObjects()) {
        if (r->name != head || !r->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) return r;
        Transform* t = r->transform()->Find(path.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine& e = Engine::Get();
    if (nameOrPath.find('/') != std::string_view::npos) {
        // "/Canvas" thus matches roots only, while "Canvas" matches an object at any depth.
        if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
        if (auto* g = FindInScene(e.activeScene(), nameOrPath)) return g;
        return FindInScene(e.persistentScene(), nameOrPath);
    }
    for (auto& o : e.objects())
        if (!o->destroyed_ && o->activeInHierarchy_ && o->name == nameOrPath) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& o : Engine::Get().objects())
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
    return out;
}

}  // namespace jd
