#pragma once
// The engine: owns objects and scenes and runs the frame. The frame order lives here and only here:
//
//   1. Input            systems of Phase::Input (the backend samples input, scripts fire)
//   2. Start            components that have not started yet
//   3. Physics          while the accumulated scaled time holds a fixed step:
//                         FixedUpdate, Phase::PhysicsStep, Phase::PhysicsContacts
//   4. Update
//   5. Routines         routines that are due resume, then due timed calls run
//   6. Tweens           Phase::Tweens
//   7. Overlay          Phase::Overlay: screens that cover the game (a full-screen ad's own countdown)
//   8. LateUpdate
//   9. Main-thread queue Phase::MainThreadQueue
//  10. End of frame     destroyed objects are removed; a requested scene load happens
//  11. Draw             Phase::Draw (windowed) / nothing (headless)
//
// While the game is paused (SetGamePaused: a full-screen ad covers it, as another app's screen covers a
// phone's game) a frame runs only 1, 7, 9, 10 and 11: no game time passes (Time::time stands, deltaTime
// is 0) and nothing of the game moves (no Start, physics, Update, routines, timed calls, tweens or
// LateUpdate), while input, the covering screen, outside answers, destruction and drawing go on. The
// unscaled clock and frameCount keep counting: they are the frames' own, so the cover's countdown and
// a script stay deterministic. A pause or resume asked during a frame takes effect from the next one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/time.hpp"

namespace jd {

class Scene {
public:
    std::string name;
    int buildIndex = -1;
    bool isLoaded = false;
    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    bool IsValid() const { return buildIndex >= -1 && isLoaded; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    std::vector<GameObject*> roots_;
};

enum class Phase { Input, PhysicsStep, PhysicsContacts, Tweens, Overlay, MainThreadQueue, EndOfFrame, Draw, Count };

// The frame steps in order, for tests and the developer overlay.
enum class FrameStep { Input, Start, FixedUpdate, PhysicsStep, PhysicsContacts, Update, Routines, Tweens,
                       Overlay, LateUpdate, MainThreadQueue, EndOfFrame, Draw };

struct EngineOptions {
    float fixedDeltaTime = 0.02f;
};

class Engine {
public:
    explicit Engine(EngineOptions opts = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* Current() { return current_; }
    // Different for every engine of the process, even one built where an old one was.
    uint64_t serial() const { return serial_; }

    // One rendered frame that took `unscaledDt` seconds of real time.
    void Frame(double unscaledDt);

    // The game stands still under a screen that covers it (see the frame order above). Main thread.
    void SetGamePaused(bool paused) { gamePaused_ = paused; }
    bool gamePaused() const { return gamePaused_; }

    // Systems run at their phase, in the order they were added. Returns a token for RemoveSystem.
    EventToken AddSystem(Phase phase, std::function<void()> fn) { return systems_[int(phase)].Subscribe(std::move(fn)); }
    void RemoveSystem(Phase phase, EventToken t) { systems_[int(phase)].Unsubscribe(t); }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    void Destroy(Object* obj, float delay = 0.f);
    void DestroyImmediate(Object* obj);
    void DontDestroyOnLoad(GameObject* obj);

    // Objects created between BeginBatch and EndBatch get Awake/OnEnable at EndBatch, after every object
    // and field of the batch exists (templates and scenes are built this way). Batches nest.
    void BeginBatch();
    void EndBatch();

    // Scenes.
    using SceneBuilder = std::function<bool(int buildIndex, Scene& scene)>;
    void SetSceneBuilder(SceneBuilder b, int sceneCount) { builder_ = std::move(b); sceneCount_ = sceneCount; }
    int sceneCount() const { return sceneCount_; }
    // Unloads the active scene and builds `buildIndex` at the end of this frame.
    void LoadScene(int buildIndex);
    // Loads at once (start-up and tests).
    bool LoadSceneNow(int buildIndex);
    Scene* activeScene() const { return active_; }
    Scene* persistentScene() const { return persistent_.get(); }
    Event<Scene*, Scene*> activeSceneChanged;
    Event<> lowMemory;
    // The app went to the background (false) or came back to the foreground (true): the window's focus
    // or minimise, a script's "app" verb. Raised only on a change. Main thread only.
    Event<bool> applicationFocus;
    void SetApplicationFocus(bool focused);
    bool applicationFocused() const { return focused_; }
    Event<FrameStep> stepObserver;  // raised at each step when someone listens (tests)

    RoutineScheduler& routines() { return routines_; }
    size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Exceptions escaping a hook are reported here and the frame goes on.
    void ReportException(const Component* c, const char* hook, const std::exception& e);

    // Component-level plumbing used by GameObject/Component.
    void OnComponentAttached(Component* c);
    void SetComponentEnabled(Component* c, bool on);
    void OnActiveChanged(GameObject* go);

private:
    friend class GameObject;
    friend class Transform;
    struct HookList {
        std::vector<Component*> items;
        size_t holes = 0;
        void Add(Component* c, int32_t& index);
        void Remove(int32_t& index);
        void Compact(int slotIndex);
    };
    void Activate(Component* c);     // Awake if needed, OnEnable, lists
    void Deactivate(Component* c);   // OnDisable, lists
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void Cleanup();
    void DoSceneLoad();
    void RunStarts();
    void RunFixedSteps(float dt);
    void RunHookList(HookList& list, int slot, void (Component::*hook)(), const char* name);
    void Notify(FrameStep s) {
        if (!stepObserver.empty()) stepObserver.Invoke(s);
    }
    void RemoveRoot(GameObject* go);

    static inline Engine* current_ = nullptr;
    static inline uint64_t lastSerial_ = 0;
    const uint64_t serial_ = ++lastSerial_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;   // destroyed objects, freed at end of frame
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<Ref<Object>> pendingDestroy_;
    struct DelayedDestroy {
        Ref<Object> obj;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Component*> batch_;
    int batchDepth_ = 0;
    HookList fixedList_, updateList_, lateList_;
    Event<> systems_[int(Phase::Count)];
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::unique_ptr<Scene> persistent_;
    SceneBuilder builder_;
    int sceneCount_ = 0;
    int pendingScene_ = -1;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool focused_ = true;  // an app starts in the foreground
    bool gamePaused_ = false;
    bool objectsDestroyed_ = false;     // something awaits removal in Cleanup
    bool componentsDestroyed_ = false;
};

// Engine-wide helpers that read like the rest of the game code.
inline void Destroy(Object* o, float delay = 0.f) { Engine::Get().Destroy(o, delay); }
inline void DestroyImmediate(Object* o) { Engine::Get().DestroyImmediate(o); }
inline void DontDestroyOnLoad(GameObject* o) { Engine::Get().DontDestroyOnLoad(o); }

struct SceneManager {
    static void LoadScene(int buildIndex) { Engine::Get().LoadScene(buildIndex); }
    static Scene* GetActiveScene() { return Engine::Get().activeScene(); }
    static int sceneCountInBuildSettings() { return Engine::Get().sceneCount(); }
    static Event<Scene*, Scene*>& activeSceneChanged() { return Engine::Get().activeSceneChanged; }
};

// Every loaded object with a component of type T (active ones unless includeInactive).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (auto& o : Engine::Get().objects())
        if (includeInactive || o->activeInHierarchy())
            if (auto* c = o->GetComponent<T>()) return c;
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto& o : Engine::Get().objects())
        if (includeInactive || o->activeInHierarchy())
            for (auto* c : o->GetComponents<T>()) out.push_back(c);
    return out;
}

}  // namespace jd
