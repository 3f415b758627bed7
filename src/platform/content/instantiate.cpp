// Building objects from a parsed template, inside one engine batch: objects, then components and their
// fields, then references and event bindings; Awake and OnEnable come at the end of the batch.
#include <exception>

#include "platform/content/detail/template_data.hpp"
#include "platform/content/registry.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace jd {

using namespace content;
using namespace content::detail;

namespace {

// A created component waiting for its references and events. `self` is the same object as its
// registered type, the pointer that field and event accessors cast back from void*; `desc` points
// into the template's data, which must outlive the build.
struct Built {
    Component* comp;
    void* self;
    const ComponentDesc* desc;
};

// A path above the template's root, walked from the instance's parent (null: the scene's top level).
GameObject* WalkFromParent(const RefTarget& t, Transform* parent) {
    // For example, with a top-level parent, "../HUD/Score" goes to null at "..", finds HUD among
    // the scene's root objects, then Score below it.
    Transform* cur = parent;  // null: the top level of the active scene
    for (auto& seg : t.rest) {
        if (seg.empty() || seg == ".") continue;
        if (seg == "..") {
            // Nothing lies above the top level, so one ".." too many fails the whole path.
            if (!cur) return nullptr;
            cur = cur->parent();
            continue;
        }
        if (!cur) {
            Scene* s = Engine::Get().activeScene();
            GameObject* found = nullptr;
            if (s)
                for (GameObject* r : s->rootObjects())
                    if (r->alive() && r->name == seg) {
                        found = r;
                        break;
                    }
            if (!found) return nullptr;
            cur = found->transform();
        } else {
            cur = cur->Find(seg);
            if (!cur) return nullptr;
        }
    }
    // A path that ends at the top level names no object, so it gives null as well.
    return cur ? cur->gameObject() : nullptr;
}

// Turns a resolved target into an object, or reports and returns null, so callers just skip the
// entry. A static target is also null when its node was not built.
GameObject* TargetOf(const RefTarget& t, const std::vector<GameObject*>& objs, Transform* parent,
                     const std::string& file, const std::string& ptr) {
    GameObject* g = nullptr;
    if (t.state == RefTarget::State::Static)
        g = t.node >= 0 && size_t(t.node) < objs.size() ? objs[size_t(t.node)] : nullptr;
    else if (t.state == RefTarget::State::Dynamic)
        g = WalkFromParent(t, parent);
    if (!g) Report({file, ptr, "no object at '" + t.text + "' from where this instance was placed"});
    return g;
}

// Follows the steps through type-erased pointers: field `a`, element 2, field `b` ends at the
// address of self.a[2].b. Run it after the fields are assigned, since lists get their elements
// there, and only through fields that have `access`. Resizing a list on the way makes the result
// stale.
void* Locate(void* self, const std::vector<Step>& steps) {
    void* p = self;
    for (auto& s : steps) p = s.list ? s.list->at(p, s.index) : s.field->access(p);
    return p;
}

void Place(Transform* t, const NodeDesc& n, bool world) {
    if (world && t->parent()) {
        t->SetPosition(n.position);
        t->SetRotation(n.rotation);
        // Only a local scale can be set, so the wanted world scale is divided by the parent's: 3
        // under a parent of 2 becomes 1.5. An axis where the parent is 0 keeps the written scale,
        // avoiding a division by zero.
        Vector3 ps = t->parent()->lossyScale();
        t->SetLocalScale({ps.x != 0.f ? n.scale.x / ps.x : n.scale.x, ps.y != 0.f ? n.scale.y / ps.y : n.scale.y,
                          ps.z != 0.f ? n.scale.z / ps.z : n.scale.z});
        return;
    }
    // Values equal to the defaults are not written, which relies on a new Transform starting at
    // them.
    if (n.position != Vector3(0.f)) t->SetLocalPosition(n.position);
    if (n.rotation != Quaternion(1, 0, 0, 0)) t->SetLocalRotation(n.rotation);
    if (n.scale != Vector3(1.f)) t->SetLocalScale(n.scale);
}

std::vector<GameObject*> Build(const Template::Data& d, Transform* parent, bool worldPositionStays) {
    Engine& e = Engine::Get();
    // A destroyed parent counts as none, so the instance goes to the top level.
    if (parent && !parent->alive()) parent = nullptr;
    std::vector<GameObject*> objs(d.nodes.size(), nullptr);
    std::vector<Built> built;
    e.BeginBatch();
    for (size_t i = 0; i < d.nodes.size(); ++i) {
        const NodeDesc& n = d.nodes[i];
        // Nodes list parents before children, so the parent's slot is already filled when a child
        // gets here.
        Transform* p = n.parent >= 0 ? (objs[size_t(n.parent)] ? objs[size_t(n.parent)]->transform() : nullptr) : parent;
        // Skipping leaves this slot null too, so the whole branch below is left out instead of
        // landing at the top level.
        if (n.parent >= 0 && !p) continue;
        GameObject* go = e.CreateGameObject(n.name, p);
        objs[i] = go;
        go->tag = n.tag;
        go->layer = n.layer;
        go->traceVisibility = n.trace;
        // Only the instance's roots can take a world pose; nodes below them are always local to
        // their parent.
        Place(go->transform(), n, n.parent < 0 && worldPositionStays);
        if (!n.active) go->SetActive(false);
    }
    for (size_t i = 0; i < d.nodes.size(); ++i) {
        GameObject* go = objs[i];
        if (!go) continue;
        for (const ComponentDesc& cd : d.nodes[i].components) {
            try {
                Component* c = go->AddComponentRaw(cd.type->create(), cd.type->hookMask);
                void* self = cd.type->self(c);
                for (const FieldValue& f : cd.fields) {
                    // Setter properties have no `access`, so this test must come first. Both ways
                    // hand over the template's value as const, so it can serve the next instance.
                    if (f.field->set)
                        f.field->set(self, f.value.get());
                    else
                        f.field->type->assign(f.field->access(self), f.value.get());
                }
                if (!cd.enabled) c->SetEnabled(false);
                // Reached only when creation and every field succeeded; a component that threw is
                // reported and gets no references or events.
                built.push_back({c, self, &cd});
            } catch (const std::exception& ex) {
                Report({d.file, "", "creating " + cd.type->name + " on '" + go->path() + "' failed: " + ex.what()});
            }
        }
    }
    // References resolve once every object of this instance exists.
    for (const Built& b : built) {
        for (const RefPatch& r : b.desc->refs) {
            GameObject* g = TargetOf(r.target, objs, parent, r.file, r.pointer);
            if (!g) continue;
            void* slot = Locate(b.self, r.steps);
            if (r.refType->kind == ValueKind::GameObjectRef) {
                r.refType->setRef(slot, g);
                continue;
            }
            // A component named in content decides the lookup; otherwise the first one fitting the
            // field's type is taken.
            Component* tc = r.component ? r.component->findOn(g) : r.refType->findOn(g);
            if (!tc) {
                Report({r.file, r.pointer,
                        "'" + g->path() + "' has no " + (r.component ? r.component->name : std::string("fitting")) +
                            " component"});
                continue;
            }
            // The named component may be of an unrelated type; setRef then returns false and
            // leaves the slot as it was.
            if (!r.refType->setRef(slot, tc))
                Report({r.file, r.pointer, std::string(tc->TypeName()) + " does not fit a " + r.refType->name});
        }
        for (const EventBind& eb : b.desc->events) {
            GameObject* g = TargetOf(eb.target, objs, parent, eb.file, eb.pointer + "/target");
            if (!g) continue;
            Component* tc = eb.targetType->findOn(g);
            if (!tc) {
                Report({eb.file, eb.pointer + "/target", "'" + g->path() + "' has no " + eb.targetType->name + " component"});
                continue;
            }
            // The handler outlives this loop and perhaps the template, so it captures copies of
            // the target reference and argument. `m` stays a pointer to the registered method's
            // entry.
            Ref<Component> target(tc);
            const MethodInfo* m = eb.method;
            Arg arg = eb.arg;
            bool pass = eb.passValue;
            // `v` is null for an event without a value, so the written argument is used then. With
            // passValue, an Event<float> raised with 0.5 calls the method with 0.5.
            eb.event->subscribe(b.self, [target, m, arg, pass](const Arg* v) {
                // A destroyed target counts as none: the call is dropped.
                if (Component* t = target.get()) m->call(t, pass && v ? *v : arg);
            });
        }
    }
    // Must follow the wiring above, so that Awake and OnEnable find references and event handlers
    // in place.
    e.EndBatch();
    std::vector<GameObject*> roots;
    for (size_t i = 0; i < d.nodes.size(); ++i)
        if (d.nodes[i].parent < 0 && objs[i]) roots.push_back(objs[i]);
    return roots;
}

}  // namespace

GameObject* Instantiate(const Template& t, Transform* parent, bool worldPositionStays) {
    const Template::Data& d = t.data();
    if (d.scene) {
        Log::Error("Instantiate: '" + d.path + "' is a scene, not a template");
        return nullptr;
    }
    if (d.nodes.empty()) {
        Log::Error("Instantiate: template '" + d.path + "' has no objects");
        return nullptr;
    }
    // Roots come back in node order, so the front one is the template's root, node 0.
    auto roots = Build(d, parent, worldPositionStays);
    return roots.empty() ? nullptr : roots.front();
}

GameObject* Instantiate(const std::shared_ptr<const Template>& t, Transform* parent, bool worldPositionStays) {
    if (!t) {
        Log::Error("Instantiate: the template to instantiate is null");
        return nullptr;
    }
    return Instantiate(*t, parent, worldPositionStays);
}

std::vector<GameObject*> InstantiateScene(const Template& scene) {
    if (!scene.data().scene) {
        Log::Error("InstantiateScene: '" + scene.path() + "' is a template, not a scene");
        return {};
    }
    // Without a parent the nodes' values are applied as local ones at the top level, so the world
    // flag would change nothing.
    return Build(scene.data(), nullptr, false);
}

}  // namespace jd
