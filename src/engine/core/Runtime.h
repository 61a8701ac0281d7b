// The main loop. One frame: the fixed steps owed by the accumulator (FixedUpdate, physics, sequences
// waiting for a fixed step), then Update, then resumed sequences, then LateUpdate, then the end-of-frame
// hooks (drawing), then the sweep of objects destroyed during the frame. `Advance(seconds)` steps whole
// frames at the fixed frame rate, deterministically; the desktop build feeds `Frame` real frame times.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"

namespace engine {

// The progress of an asynchronous scene load.
struct SceneLoad {
  int buildIndex = -1;
  bool isDone = false;
  Scene* scene = nullptr;  // set when done (none when the index was not registered)
};

struct RuntimeSettings {
  double frameRate = 60;
  double fixedDeltaTime = 0.02;
  // A slow frame never counts for more than this much game time (and fixed steps).
  double maximumDeltaTime = 1.0 / 3.0;
};

class Runtime {
 public:
  explicit Runtime(RuntimeSettings settings = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime most recently created and still alive.
  static Runtime* Current();

  const RuntimeSettings& settings() const { return settings_; }
  void SetFrameRate(double frameRate) { settings_.frameRate = frameRate; }

  Scene& CreateScene(std::string name, int buildIndex = -1);
  void UnloadScene(Scene& scene);
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  // Loaded scenes, not counting the one that holds objects kept across loads.
  int sceneCount() const;

  // Scenes by build index: `build` fills a fresh scene (its objects awake as they are created, or are
  // built inactive and activated by the builder after injection).
  void RegisterScene(int buildIndex, std::string name, std::function<void(Scene&)> build);
  // Starts loading a registered scene; it completes in a later frame (never in the calling one). In
  // single mode every loaded scene is unloaded first, except the objects kept with DontDestroyOnLoad.
  std::shared_ptr<const SceneLoad> LoadSceneAsync(int buildIndex, bool additive = false);
  // Moves a root object to the scene that survives every load.
  void DontDestroyOnLoad(GameObject* root);

  void Advance(double seconds);
  void Frame(double deltaSeconds);
  double FrameDuration() const { return 1.0 / settings_.frameRate; }

  // Deferred: at the end of the frame. Immediate: now (never from a component of the destroyed tree).
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);

  // OnApplicationQuit on every component of the loaded scenes, then the quit flag.
  void Quit();
  bool quitRequested() const { return quitRequested_; }

  SequenceScheduler& scheduler() { return scheduler_; }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& scene : scenes_) {
      if (scene->unloading()) continue;
      if (T* found = scene->FindObjectOfType<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& scene : scenes_) {
      if (!scene->unloading()) scene->FindObjectsOfType(out, includeInactive);
    }
    return out;
  }

  // A per-runtime engine system (physics world, tween manager ...), built on first use as T(Runtime&) and
  // destroyed with the runtime, after the scenes. Found by a number given to each system type once, so
  // that looking a system up every frame (as components do) costs an index, not a search.
  template <class T>
  T& System() {
    if (T* found = FindSystem<T>()) return *found;
    auto holder = std::make_unique<SystemHolder<T>>(*this);
    T& value = holder->value;
    const std::size_t id = SystemId<T>();
    if (systemsById_.size() <= id) systemsById_.resize(id + 1, nullptr);
    systemsById_[id] = holder.get();
    systems_.emplace_back(&typeid(T), std::move(holder));
    return value;
  }
  template <class T>
  T* FindSystem() {
    const std::size_t id = SystemId<T>();
    if (id >= systemsById_.size() || systemsById_[id] == nullptr) return nullptr;
    return &static_cast<SystemHolder<T>*>(systemsById_[id])->value;
  }

  // Hooks for engine systems: physics steps after FixedUpdate; tweens run after Update (before the
  // sequences resume); drawing after LateUpdate.
  Event<> onAfterFixedUpdate;
  Event<> onAfterUpdate;
  Event<> onEndOfFrame;

 private:
  friend class Component;
  friend class GameObject;

  enum ListKind { kUpdate = 0, kFixedUpdate = 1, kLateUpdate = 2 };
  // The per-frame lists hold the components that are enabled on active objects (and may still override
  // the call): a component joins them when it is enabled and leaves when it is disabled, so that a world
  // of hidden objects costs nothing per frame.
  void Register(Component& component);
  // The base version of a per-frame call ran: the component's type does not override it.
  void NoteBaseCall(Component& component, ListKind kind);
  void Unregister(Component& component);
  void RemoveFromList(Component& component, ListKind kind);
  void QueueStart(Component& component);
  void ForgetStart(Component& component);
  void RunPendingStarts();
  void CompactLists();
  void SweepDestroyed();
  void FixedStep();
  template <class Call>
  void CallList(ListKind kind, Call call);

  struct SystemBase {
    virtual ~SystemBase() = default;
  };
  static std::size_t NextSystemId();
  template <class T>
  static std::size_t SystemId() {
    static const std::size_t id = NextSystemId();
    return id;
  }
  template <class T>
  struct SystemHolder final : SystemBase {
    explicit SystemHolder(Runtime& runtime) : value(runtime) {}
    T value;
  };

  struct SceneEntry {
    std::string name;
    std::function<void(Scene&)> build;
  };
  struct PendingLoad {
    std::shared_ptr<SceneLoad> load;
    bool additive;
    std::int64_t startFrame;
  };
  void ProcessSceneLoads();

  RuntimeSettings settings_;
  std::map<int, SceneEntry> sceneRegistry_;
  std::vector<PendingLoad> pendingLoads_;
  Scene* persistentScene_ = nullptr;
  std::vector<std::pair<const std::type_info*, std::unique_ptr<SystemBase>>> systems_;
  std::vector<SystemBase*> systemsById_;  // by SystemId; none where that system is not built
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::vector<Component*> lists_[3];
  // Types seen not to override a per-frame call (a bit per list kind): their components join no list
  // for it. A world's components mostly override none, and each would otherwise join three lists.
  std::unordered_map<const std::type_info*, unsigned char> withoutOverride_;
  bool listsDirty_ = false;
  // Components waiting for their Start, each knowing its slot (a destroyed one empties its slot), so
  // that the activation of a world's components takes no weak handle each.
  std::vector<Component*> pendingStart_;
  std::vector<Ref<GameObject>> pendingDestroyObjects_;
  std::vector<Ref<Component>> pendingDestroyComponents_;
  SequenceScheduler scheduler_;
  double frameAccumulator_ = 0;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  Runtime* previousCurrent_ = nullptr;
};

}  // namespace engine
