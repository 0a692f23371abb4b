#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

// Points in the frame where engine systems (input, physics, tweens, animation, drawing) hook in. One frame:
// start pending components, Input, fixed steps (each: FixedUpdate, then FixedStep, where physics steps
// and delivers contacts), Update, routines, Tweens, Animation, LateUpdate, end-of-frame destruction and
// scene loads, Render.
enum class FramePhase { Input, FixedStep, Tweens, Animation, Render };

// Holds one running game: the object tree, templates, the clock, the random source, the routines and the
// engine systems. Everything here runs on the main thread.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that static helpers (Destroy, Instantiate without a parent) act on: the last one made
    // current, or the first one created.
    static World* Current();
    void MakeCurrent();

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Random& GetRandom() { return random_; }
    RoutineScheduler& Routines() { return routines_; }

    // A live object in the active scene. Components added to it wake at once (Awake, OnEnable), unless a
    // construction scope is open.
    GameObject& CreateGameObject(std::string_view name, Transform* parent = nullptr);
    // An object in template storage: copied by Instantiate, never woken, updated, simulated or drawn.
    GameObject& CreateTemplateObject(std::string_view name, Transform* parent = nullptr);

    // Copies a whole tree. References inside it to its own objects and components point at the copies;
    // references outside stay. The copy's local pose is the original's, under the given parent.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    template <typename T>
    T& Instantiate(const T& originalComponent, Transform* parent = nullptr);
    // The same copy into template storage (templates built from instances of other templates).
    GameObject& CopyIntoTemplateStorage(const GameObject& original, Transform* parent = nullptr);

    // Takes effect at the end of the current frame, or after `delaySeconds` of game time.
    void Destroy(Object& target, float delaySeconds = 0);
    // Runs OnDisable/OnDestroy and deletes at once; only for loaders and teardown, never from game code
    // (debug builds assert it: see CanDestroyImmediately).
    void DestroyImmediate(Object& target);
    // Whether DestroyImmediate may take the target now: in a loader (a construction scope is open, or the
    // target lives in template storage, where nothing ever woke), between frames (start-up, tools, tests)
    // and in teardown (the world's end, a scene's unloading). During a frame a hook of the target, or of
    // whoever holds it, may be running; Destroy, which deletes at the frame end, is the safe form there.
    bool CanDestroyImmediately(const Object& target) const;

    // While a scope is open, created objects and components wait; closing the outermost scope wakes every
    // active component in hierarchy order (Awake then OnEnable each), as scene loads and copies need.
    class ConstructionScope {
    public:
        explicit ConstructionScope(World& world);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        World& world_;
    };

    // Advances one frame by `realDeltaSeconds` (clamped to Time::kMaximumDeltaTime, scaled by TimeScale).
    void Tick(float realDeltaSeconds);
    // An active, enabled component made during the last frame (a loaded scene, a copied template) still waits
    // for its Start, which comes at the next frame's start: what it sets up there is not in the picture yet.
    bool StartsPending() const;

    using PhaseHandler = std::function<void(float deltaTime)>;
    int AddPhaseHandler(FramePhase phase, PhaseHandler handler);
    void RemovePhaseHandler(int key);

    // One instance of T per world, made on first use as T(World&); destroyed after every object.
    template <typename T>
    T& Service();
    template <typename T>
    T* FindService() const;

    // Scenes. Loading happens at the end of the current frame: every object of the active scene is
    // destroyed (not those kept across loads), then the loader builds the new one.
    using SceneLoader = std::function<bool(World&, int buildIndex)>;
    void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    void LoadScene(int buildIndex);
    // Builds the scene now (start-up and tests): the same as LoadScene without waiting for the frame end.
    bool LoadSceneNow(int buildIndex);
    int ActiveSceneIndex() const { return activeScene_; }
    void DontDestroyOnLoad(GameObject& object);

    // Application pause (window focus lost, or closing): raised to every active component.
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return paused_; }

    // Roots in creation order; templates are not listed.
    std::vector<GameObject*> RootObjects() const;
    // The first active object of that name in the live tree (depth-first), or nullptr.
    GameObject* Find(std::string_view name) const;
    size_t ObjectCount() const { return objectCount_; }
    // Moves on with every reparenting and activation change: what depends on the tree's shape alone can be
    // kept while it stays.
    uint64_t HierarchyChanges() const { return hierarchyChanges_; }
    // Moves on with every Destroy that marks an object or a component as destroyed.
    uint64_t DestroyRequests() const { return destroyRequests_; }

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    GameObject& CopyTree(const GameObject& original, Transform* parent, ObjectHome home);
    void OnComponentAttached(Component& c);
    void QueueWake(GameObject& object);
    void WakePending();
    void WakeTree(GameObject& root);
    void WakeActiveTree(GameObject& go, uint64_t& seen);
    void WakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void ActivationChanged(GameObject& object, bool nowActive);
    static bool LiveAndActive(const GameObject& object);
    void Reparent(Transform& child, Transform* parent);
    void RunStarts();
    void RunFixedStep();
    void ForEachLive(uint32_t skipFlag, void (Component::*hook)());
    void ProcessDestruction();
    void DestroyNow(GameObject& object);
    void MarkDoomed(GameObject& object);
    static void CollectDying(GameObject& root, std::vector<GameObject*>& order);
    void DestroyComponentNow(Component& c);
    void CompactLive();
    void RunPhase(FramePhase phase, float dt);
    void UnloadActiveScene();

    Time time_;
    Random random_;
    RoutineScheduler routines_;

    std::vector<GameObject*> roots_;
    size_t objectCount_ = 0;
    std::vector<Component*> live_;  // enabled components on active objects, in the order they were enabled
    // Per entry of live_: the hooks its component was found to leave empty (kNoUpdate, ...), a copy of its
    // flags that the passes read without loading the component.
    std::vector<uint8_t> liveSkips_;
    size_t liveHoles_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<ObjectId> pendingDestroy_;
    struct Timed {
        ObjectId target;
        double at;
    };
    std::vector<Timed> timedDestroy_;
    std::vector<ObjectId> pendingWake_;  // objects created or given components inside a construction scope
    int constructionDepth_ = 0;
    int tickDepth_ = 0;      // >0 while a frame runs
    int unloadDepth_ = 0;    // >0 while a scene is being unloaded
    uint64_t hierarchyChanges_ = 0;  // moves on with every activation change or reparenting
    uint64_t destroyRequests_ = 0;

    struct PhaseEntry {
        int key;
        FramePhase phase;
        PhaseHandler handler;
    };
    std::vector<PhaseEntry> phaseHandlers_;  // key 0: removed while a phase ran
    int nextPhaseKey_ = 1;
    int phaseDepth_ = 0;

    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> serviceOrder_;

    SceneLoader sceneLoader_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    bool paused_ = false;
    bool tearingDown_ = false;
};

// Static helpers acting on the object's own world.
void Destroy(Object& target, float delaySeconds = 0);
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

template <typename T>
T& World::Instantiate(const T& originalComponent, Transform* parent) {
    const GameObject& source = originalComponent.gameObject();
    // Index of the component on its object, so the copy's twin can be found without a name.
    size_t index = 0;
    for (; index < source.Components().size(); ++index) {
        if (source.Components()[index].get() == &originalComponent) break;
    }
    GameObject& copy = Instantiate(source, parent);
    return static_cast<T&>(*copy.Components()[index]);
}

template <typename T>
T& World::Service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return *static_cast<T*>(it->second.get());
    auto service = std::make_shared<T>(*this);
    T& ref = *service;
    services_.emplace(std::type_index(typeid(T)), service);
    serviceOrder_.push_back(std::move(service));
    return ref;
}

template <typename T>
T* World::FindService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
}

}  // namespace engine
