/*
 * Keeps the engine's objects, components and scenes alive and advances them one frame at a time.
 * Attaching, enabling and activating all lead to Activate and Deactivate, which run the hooks and
 * keep the per-frame lists and the Start queue that Frame later walks. Destruction has two stages:
 * hooks run and references are invalidated first, while the memory stays until Cleanup, so
 * pointers held further up the call stack still point at real objects. Scene loads reuse the same
 * destroy path and a batch. Frame ties these together and applies queued destruction and scene
 * changes only at its end.
 */
#include "platform/core/engine.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"

namespace jd {

// ---- hook lists: insertion-ordered, removal leaves a hole that is compacted at end of frame ----

void Engine::HookList::Add(Component* c, int32_t& index) {
    // The index lives in the component and -1 means "not listed", so adding twice is harmless.
    if (index >= 0) return;
    index = int32_t(items.size());
    items.push_back(c);
}

void Engine::HookList::Remove(int32_t& index) {
    if (index < 0) return;
    // The slot is nulled, not erased, because a hook may disable components while RunHookList is
    // walking this very list; shifting the entries would make the walk skip one.
    items[size_t(index)] = nullptr;
    index = -1;
    ++holes;
}

// With A, a hole and C in the list, C moves to position 1 and its stored index is rewritten to 1.
// Without that rewrite a later Remove would clear the wrong entry. Must not run while a list is
// being walked.
void Engine::HookList::Compact(int slot) {
    if (holes == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < items.size(); ++r) {
        if (!items[r]) continue;
        items[w] = items[r];
        items[w]->listIndex_[slot] = int32_t(w);
        ++w;
    }
    items.resize(w);
    holes = 0;
}

// ---- lifetime ----

void Engine::SetApplicationFocus(bool focused) {
    if (focused == focused_) return;  // focus lost and minimised both arrive for one trip away
    focused_ = focused;
    applicationFocus.Invoke(focused);
}

Engine::Engine(EngineOptions opts) {
    current_ = this;
    // Time is static and shared by every engine of the process, so a new engine starts the clocks
    // afresh.
    Time::Reset();
    Time::fixedDeltaTime = opts.fixedDeltaTime;
    Log::MarkMainThread();
    // The persistent scene is kept apart from scenes_, so the search for the active scene in
    // DoSceneLoad cannot pick it up and unload it.
    persistent_ = std::make_unique<Scene>();
    persistent_->name = "DontDestroyOnLoad";
    persistent_->buildIndex = -1;
    persistent_->isLoaded = true;
    // An empty scene is active from the start, so CreateGameObject has somewhere to put roots
    // before the first load.
    auto first = std::make_unique<Scene>();
    first->name = "Untitled";
    first->buildIndex = -1;
    first->isLoaded = true;
    active_ = first.get();
    scenes_.push_back(std::move(first));
}

Engine::~Engine() {
    // Quit: every object gets its OnDisable/OnDestroy, persistent ones included.
    std::vector<Ref<GameObject>> roots;
    // Weak references, because the hooks of one root may destroy another before its turn comes.
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->transform_->parent()) roots.emplace_back(o.get());
    // Emptied up front so that RemoveRoot has nothing to search for each destroyed root.
    for (auto& sc : scenes_) sc->roots_.clear();
    if (persistent_) persistent_->roots_.clear();
    for (auto& r : roots)
        if (GameObject* g = r.get()) DestroyObjectNow(g);
    objects_.clear();
    componentGraveyard_.clear();
    // Another engine may have become current since; its pointer must be left alone.
    if (current_ == this) current_ = nullptr;
}

Engine& Engine::Get() {
    if (!current_) throw std::logic_error("no engine is running");
    return *current_;
}

// The engine owns the object and the caller gets a borrowed pointer. The transform is wired in
// directly as the first component, without OnComponentAttached, so no hook runs here. A child
// takes its scene and active state from the parent; with a null or dead parent the object becomes
// a root of the active scene.
GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->name = std::move(name);
    auto t = std::make_unique<Transform>();
    t->go_ = raw;
    raw->transform_ = t.get();
    raw->components_.push_back(std::move(t));
    objects_.push_back(std::move(go));
    if (parent && parent->alive()) {
        raw->scene_ = parent->gameObject()->scene_;
        parent->children_.push_back(raw->transform_);
        raw->transform_->parent_ = parent;
        raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    } else {
        raw->scene_ = active_;
        active_->roots_.push_back(raw);
    }
    return raw;
}

void Engine::RemoveRoot(GameObject* go) {
    if (!go->scene_) return;
    auto& r = go->scene_->roots_;
    r.erase(std::remove(r.begin(), r.end(), go), r.end());
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go || !go->alive()) return;
    // Only whole trees move between scenes, so asking for a child takes its root and all its
    // siblings along.
    GameObject* root = go->transform_->root()->gameObject();
    if (root->scene_ == persistent_.get()) return;
    RemoveRoot(root);
    persistent_->roots_.push_back(root);
    std::vector<Transform*> stack{root->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // Each object stores its own scene pointer, and CreateGameObject copies it to new
        // children, so the whole tree has to be updated.
        t->gameObject()->scene_ = persistent_.get();
        for (Transform* c : t->children_) stack.push_back(c);
    }
}

void Engine::BeginBatch() { ++batchDepth_; }

void Engine::EndBatch() {
    // An EndBatch without a BeginBatch is ignored. With two nested batches the inner call lowers
    // the depth from 2 to 1 and returns; the outer one reaches 0 and wakes the components of both.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Awake and OnEnable in creation order, once the whole batch exists.
    auto batch = std::move(batch_);
    batch_.clear();
    // The list is taken out and held as weak references: an Awake may open a batch of its own or
    // destroy a component whose turn is still to come.
    std::vector<Ref<Component>> refs(batch.begin(), batch.end());
    for (auto& r : refs) {
        Component* c = r.get();
        // Components on inactive objects are passed over here; OnActiveChanged wakes them when
        // their object is first activated.
        if (c && c->go_->activeInHierarchy_) Activate(c);
    }
}

void Engine::OnComponentAttached(Component* c) {
    if (batchDepth_ > 0) {
        batch_.push_back(c);
        return;
    }
    if (c->go_->activeInHierarchy_) Activate(c);
}

// Awake runs once, even for a disabled component, as long as its object is active; OnEnable runs
// on each change to enabled. A hook that throws is logged and still counts as having run.
void Engine::Activate(Component* c) {
    Ref<Component> ref(c);
    if (!c->awoken_) {
        c->awoken_ = true;
        try {
            c->Awake();
        } catch (const std::exception& e) {
            ReportException(c, "Awake", e);
        }
        // Awake may have destroyed the component or deactivated its object, in which case nothing
        // more may happen to it.
        if (!ref || !c->go_->activeInHierarchy_) return;
    }
    if (!c->enabled_ || c->enabledState_) return;
    // Set before OnEnable, so that a nested call from inside the hook finds the work already done
    // and does not repeat it.
    c->enabledState_ = true;
    if (c->hooks_ & kHookFixedUpdate) fixedList_.Add(c, c->listIndex_[0]);
    if (c->hooks_ & kHookUpdate) updateList_.Add(c, c->listIndex_[1]);
    if (c->hooks_ & kHookLateUpdate) lateList_.Add(c, c->listIndex_[2]);
    try {
        c->OnEnable();
    } catch (const std::exception& e) {
        ReportException(c, "OnEnable", e);
    }
    // A component switched off and on again before its Start is queued twice; RunStarts skips the
    // second entry through started_.
    if (ref && !c->started_) pendingStart_.push_back(ref);
}

void Engine::Deactivate(Component* c) {
    // Cleared before OnDisable runs, so OnDisable is paired with exactly one earlier enable even
    // if the hook disables or destroys its own component.
    if (!c->enabledState_) return;
    c->enabledState_ = false;
    fixedList_.Remove(c->listIndex_[0]);
    updateList_.Remove(c->listIndex_[1]);
    lateList_.Remove(c->listIndex_[2]);
    try {
        c->OnDisable();
    } catch (const std::exception& e) {
        ReportException(c, "OnDisable", e);
    }
}

// The flag is stored even when nothing can happen yet; Activate reads it once the component's
// object becomes active or its batch ends.
void Engine::SetComponentEnabled(Component* c, bool on) {
    c->enabled_ = on;
    if (batchDepth_ > 0 && !c->awoken_) return;
    if (!c->go_->activeInHierarchy_ || !c->awoken_) return;
    if (on)
        Activate(c);
    else
        Deactivate(c);
}

void Engine::OnActiveChanged(GameObject* go) {
    if (go->traceVisibility && batchDepth_ == 0)
        TraceEvent("ui").Field("path", go->path()).Field("shown", go->activeInHierarchy_);
    if (batchDepth_ > 0) {
        // Components of a batch are woken at EndBatch; only those already awake react now.
        bool anyAwake = false;
        for (auto& c : go->components_) anyAwake |= c->awoken_;
        if (!anyAwake) return;
    }
    std::vector<Ref<Component>> comps;
    comps.reserve(go->components_.size());
    // Copied as weak references, since hooks may add or remove components of this object during
    // the loop.
    for (auto& c : go->components_) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || c->destroyed_) continue;
        if (go->activeInHierarchy_) {
            if (batchDepth_ > 0 && !c->awoken_) continue;
            Activate(c);
        } else {
            Deactivate(c);
            // Routines stop when the object goes inactive, whereas SetComponentEnabled leaves them
            // running. Timed calls are not cancelled here.
            routines_.StopAll(c);
        }
        // A hook may have destroyed the object itself, and the loop reads its active flag again on
        // each pass.
        if (!Ref<GameObject>(go)) return;
    }
}

void Engine::Destroy(Object* obj, float delay) {
    if (!obj || !obj->alive()) return;
    if (delay > 0.f) {
        // The deadline is in game time, so it stands still during a pause. Asked at time 3.0 with
        // a delay of 0.5, the object goes at the end of the first frame whose time reaches 3.5.
        delayedDestroy_.push_back({Ref<Object>(obj), Time::time + delay});
        return;
    }
    pendingDestroy_.emplace_back(obj);
}

void Engine::DestroyImmediate(Object* obj) {
    if (!obj || !obj->alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj))
        DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c))
            DestroyObjectNow(c->gameObject());  // a transform goes with its object
        else
            DestroyComponentNow(c);
    }
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    Ref<Component> ref(c);
    Deactivate(c);
    // OnDisable may have destroyed this component already, and the nested call has then done
    // everything below.
    if (!ref) return;
    c->destroyed_ = true;
    // A component that was never awake gets no OnDestroy.
    if (c->awoken_) {
        try {
            c->OnDestroy();
        } catch (const std::exception& e) {
            ReportException(c, "OnDestroy", e);
        }
    }
    routines_.StopAll(c);
    routines_.CancelInvoke(c, nullptr);
    c->Invalidate();
    componentsDestroyed_ = true;
}

void Engine::DestroyObjectNow(GameObject* go) {
    if (go->destroyed_) return;
    // Collect the subtree first: hooks must not change what is being destroyed.
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{go->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(t->gameObject());
        // Children are pushed last to first, so the stack yields them first to last, each parent
        // before its children.
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    // The whole subtree is marked before any hook runs, so a hook that destroys one of these
    // objects returns at once at the check above.
    for (GameObject* g : subtree) g->destroyed_ = true;
    objectsDestroyed_ = true;
    for (GameObject* g : subtree) {
        g->activeInHierarchy_ = false;
        // Every OnDisable of the subtree runs before the first OnDestroy.
        for (auto& c : g->components_) Deactivate(c.get());
    }
    for (GameObject* g : subtree)
        for (auto& c : g->components_) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->awoken_) {
                try {
                    c->OnDestroy();
                } catch (const std::exception& e) {
                    ReportException(c.get(), "OnDestroy", e);
                }
            }
            routines_.StopAll(c.get());
            routines_.CancelInvoke(c.get(), nullptr);
        }
    if (go->transform_->parent_)
        go->transform_->Detach();
    else
        RemoveRoot(go);
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) c->Invalidate();
        g->Invalidate();
    }
}

// ---- scenes ----

void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount_) {
        Log::Error(Str("scene: there is no scene with build index ", buildIndex));
        return;
    }
    // Only noted here; a later request in the same frame replaces it.
    pendingScene_ = buildIndex;
}

bool Engine::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount_ || !builder_) {
        Log::Error(Str("scene: there is no scene with build index ", buildIndex));
        return false;
    }
    pendingScene_ = buildIndex;
    DoSceneLoad();
    // Inside a frame a hook list may be in the middle of a walk, so the cleanup is left to the end
    // of that frame.
    if (!inFrame_) Cleanup();
    return true;
}

void Engine::DoSceneLoad() {
    // Cleared before building, so a LoadScene called from the new scene's Awake is kept as a fresh
    // request.
    int index = std::exchange(pendingScene_, -1);
    std::unique_ptr<Scene> old;
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
        if (it->get() == active_) {
            old = std::move(*it);
            scenes_.erase(it);
            break;
        }
    if (old) {
        // Taken out whole: removing thousands of roots one by one from the list costs n^2.
        auto roots = std::move(old->roots_);
        old->roots_.clear();
        for (GameObject* r : roots)
            if (Ref<GameObject>(r)) DestroyObjectNow(r);
        old->isLoaded = false;
    }
    auto scene = std::make_unique<Scene>();
    scene->buildIndex = index;
    scene->isLoaded = true;
    active_ = scene.get();
    scenes_.push_back(std::move(scene));
    BeginBatch();
    bool ok = false;
    try {
        ok = builder_ && builder_(index, *active_);
    } catch (const std::exception& e) {
        Log::Error(Str("scene: building scene ", index, " failed: ", e.what()));
    }
    // Runs even when the builder threw; otherwise the depth would stay raised and no later
    // component would wake.
    EndBatch();
    if (!ok) Log::Error(Str("scene: scene ", index, " was built with errors"));
    // The old scene is still allocated during this event, with no roots left, and is freed on
    // return, so listeners must not keep the pointer.
    activeSceneChanged.Invoke(old.get(), active_);
}

// ---- the frame ----

void Engine::ReportException(const Component* c, const char* hook, const std::exception& e) {
    std::string where = c && c->gameObject() ? Str(c->TypeName(), ".", hook, " on '", c->gameObject()->path(), "'")
                                             : std::string(hook);
    Log::Error(Str("exception in ", where, ": ", e.what()));
}

void Engine::RunHookList(HookList& list, int, void (Component::*hook)(), const char* name) {
    // The count is fixed beforehand, so components added by a hook wait for the next pass. Access
    // is by index because such an addition may reallocate the list.
    const size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        // Components enabled after this frame's starts have not started yet and get their first
        // call in a later frame.
        if (!c || !c->started_) continue;
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            ReportException(c, name, e);
        }
    }
}

void Engine::Cleanup() {
    // Frames that destroyed nothing skip the walk over every object.
    if (objectsDestroyed_)
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
    if (componentsDestroyed_)
        for (auto& o : objects_) {
            auto& cs = o->components_;
            if (std::any_of(cs.begin(), cs.end(), [](auto& c) { return c->destroyed_; }))
                std::erase_if(cs, [&o](const std::unique_ptr<Component>& c) {
                    // Keeps the object's count of contact-handling components in step with those
                    // that remain.
                    if (c->destroyed_ && c->handlesContacts()) --o->contactHandlers_;
                    return c->destroyed_;
                });
        }
    objectsDestroyed_ = componentsDestroyed_ = false;
    fixedList_.Compact(0);
    updateList_.Compact(1);
    lateList_.Compact(2);
    std::erase_if(pendingStart_, [](const Ref<Component>& r) { return !r || r->started(); });
}

void Engine::Frame(double unscaledDt) {
    current_ = this;
    inFrame_ = true;
    // Read once, so a change made during the frame cannot split it into a paused and an unpaused
    // half.
    const bool paused = gamePaused_;
    float udt = float(std::max(unscaledDt, 0.0));
    ++Time::frameCount;
    Time::unscaledDeltaTime = udt;
    Time::unscaledTime += udt;
    Time::realtimeSinceStartup += udt;
    // Long frames are cut to the maximum before scaling, and a negative time scale counts as 0, so
    // game time never runs backwards.
    float dt = paused ? 0.f : std::min(udt, Time::maximumDeltaTime) * std::max(Time::timeScale, 0.f);
    Time::deltaTime = dt;
    if (!paused) Time::smoothDeltaTime = Time::smoothDeltaTime == 0.f ? dt : Time::smoothDeltaTime * 0.8f + dt * 0.2f;
    Time::time += dt;

    // 1. input
    Notify(FrameStep::Input);
    systems_[int(Phase::Input)].Invoke();

    if (!paused) {
        RunStarts();
        RunFixedSteps(dt);

        // 4. Update
        Notify(FrameStep::Update);
        RunHookList(updateList_, 1, &Component::Update, "Update");

        // 5. routines, then timed calls
        Notify(FrameStep::Routines);
        routines_.Resume();
        routines_.RunDueInvokes();

        // 6. tweens
        Notify(FrameStep::Tweens);
        systems_[int(Phase::Tweens)].Invoke();
    }

    // 7. what covers the game runs on its own clock, paused or not
    Notify(FrameStep::Overlay);
    systems_[int(Phase::Overlay)].Invoke();

    if (!paused) {
        // 8. LateUpdate
        Notify(FrameStep::LateUpdate);
        RunHookList(lateList_, 2, &Component::LateUpdate, "LateUpdate");
    }

    // 9. main-thread queue
    Notify(FrameStep::MainThreadQueue);
    systems_[int(Phase::MainThreadQueue)].Invoke();

    // 10. end of frame: destruction, then a requested scene load
    Notify(FrameStep::EndOfFrame);
    systems_[int(Phase::EndOfFrame)].Invoke();
    if (!delayedDestroy_.empty()) {
        for (auto& d : delayedDestroy_)
            if (d.obj && Time::time + 1e-7 >= d.at) pendingDestroy_.push_back(d.obj);
        std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.obj || Time::time + 1e-7 >= d.at; });
    }
    // Walked by index and with the size read anew, because the queue may grow during the loop.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i)  // OnDestroy may destroy more
        if (Object* o = pendingDestroy_[i].get()) DestroyImmediate(o);
    pendingDestroy_.clear();
    Cleanup();
    if (pendingScene_ >= 0) {
        DoSceneLoad();
        // A second pass frees the old scene's objects before anything is drawn.
        Cleanup();
    }

    // 11. draw
    Notify(FrameStep::Draw);
    systems_[int(Phase::Draw)].Invoke();
    inFrame_ = false;
}

// 2. Start (components enabled during Start also start this frame)
void Engine::RunStarts() {
    Notify(FrameStep::Start);
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        // Copied out of the queue, since Start may enable components and so reallocate it.
        // Disabled ones stay queued until they are enabled.
        Ref<Component> r = pendingStart_[i];
        Component* c = r.get();
        if (!c || c->started_ || !c->enabledState_) continue;
        c->started_ = true;
        try {
            c->Start();
        } catch (const std::exception& e) {
            ReportException(c, "Start", e);
        }
    }
    std::erase_if(pendingStart_, [](const Ref<Component>& r) { return !r || r->started(); });
}

// 3. physics: fixed steps of scaled time
void Engine::RunFixedSteps(float dt) {
    fixedAccumulator_ += dt;
    const double fixed = Time::fixedDeltaTime;
    int steps = 0;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. The small
    // tolerance keeps rounding from delaying a step that is due; the limit of 16 covers 0.32
    // seconds at that step.
    while (fixedAccumulator_ + 1e-9 >= fixed && steps < 16) {
        fixedAccumulator_ -= fixed;
        ++steps;
        Time::inFixedStep = true;
        // Code running inside the step sees the step's length as deltaTime; the frame's own value
        // is put back afterwards.
        Time::deltaTime = float(fixed);
        Time::fixedTime += fixed;
        Notify(FrameStep::FixedUpdate);
        RunHookList(fixedList_, 0, &Component::FixedUpdate, "FixedUpdate");
        Notify(FrameStep::PhysicsStep);
        systems_[int(Phase::PhysicsStep)].Invoke();
        Notify(FrameStep::PhysicsContacts);
        systems_[int(Phase::PhysicsContacts)].Invoke();
        Time::inFixedStep = false;
        Time::deltaTime = dt;
    }
    if (steps == 16) fixedAccumulator_ = 0;  // spiral of death: drop the backlog
}

}  // namespace jd
