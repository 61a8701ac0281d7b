/*
 * Steps scenes, components, sequences and engine systems through frames. Advance cuts elapsed time
 * into Frame calls; Frame moves the shared clock, finishes due scene loads, then runs starts,
 * fixed steps and the per-frame lists. Those lists hold raw pointers and each component stores its
 * own index in them, so removal only empties a slot and CompactLists closes the holes at the end
 * of the frame. Deferred destruction waits in queues until SweepDestroyed passes it to
 * DestroyImmediate.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Runtime::Runtime(RuntimeSettings settings) : settings_(settings), previousCurrent_(g_current) {
  Time::state_ = detail::TimeState{};
  Time::state_.fixedDeltaTime = static_cast<float>(settings_.fixedDeltaTime);
  g_current = this;
}

Runtime::~Runtime() {
  // Scenes first: their components stop their sequences in the scheduler, which must still exist.
  while (!scenes_.empty()) {
    scenes_.back()->DestroyAll();
    scenes_.pop_back();
  }
  scheduler_.StopEverything();
  while (!systems_.empty()) {  // newest first
    SystemBase* gone = systems_.back().second.get();
    // The id table is cleared before the system is freed, so that a FindSystem call from its
    // destructor gets none instead of a half-destroyed object.
    std::replace(systemsById_.begin(), systemsById_.end(), gone, static_cast<SystemBase*>(nullptr));
    systems_.pop_back();
  }
  if (g_current == this) g_current = previousCurrent_;
}

Runtime* Runtime::Current() { return g_current; }

std::size_t Runtime::NextSystemId() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

Scene& Runtime::CreateScene(std::string name, int buildIndex) {
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), buildIndex));
  return *scenes_.back();
}

void Runtime::UnloadScene(Scene& scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
  if (it == scenes_.end()) return;
  // Ownership leaves scenes_ before any callback runs, so callbacks that add or unload scenes
  // cannot invalidate the iterator.
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(it);
  owned->DestroyAll();
}

int Runtime::sceneCount() const {
  int count = 0;
  for (const auto& scene : scenes_) count += scene.get() != persistentScene_ ? 1 : 0;
  return count;
}

void Runtime::RegisterScene(int buildIndex, std::string name, std::function<void(Scene&)> build) {
  sceneRegistry_[buildIndex] = SceneEntry{std::move(name), std::move(build)};
}

std::shared_ptr<const SceneLoad> Runtime::LoadSceneAsync(int buildIndex, bool additive) {
  auto load = std::make_shared<SceneLoad>();
  load->buildIndex = buildIndex;
  pendingLoads_.push_back({load, additive, Time::FrameCount()});
  return load;
}

void Runtime::DontDestroyOnLoad(GameObject* root) {
  if (root == nullptr || root->parentObject() != nullptr) return;
  if (persistentScene_ == nullptr) persistentScene_ = &CreateScene("DontDestroyOnLoad", -1);
  Scene& from = root->scene();
  if (&from == persistentScene_) return;
  std::unique_ptr<GameObject> owned = from.DetachRoot(root);
  if (owned) persistentScene_->AttachRoot(std::move(owned));
}

void Runtime::ProcessSceneLoads() {
  if (pendingLoads_.empty()) return;
  // Due loads are moved out first because a build or destroy callback may call LoadSceneAsync and
  // grow pendingLoads_. Such a load carries the current frame number: asked for in frame 10, it
  // runs in frame 11.
  std::vector<PendingLoad> due;
  for (auto it = pendingLoads_.begin(); it != pendingLoads_.end();) {
    if (it->startFrame < Time::FrameCount()) {
      due.push_back(std::move(*it));
      it = pendingLoads_.erase(it);
    } else {
      ++it;
    }
  }
  for (PendingLoad& pending : due) {
    auto entry = sceneRegistry_.find(pending.load->buildIndex);
    if (entry == sceneRegistry_.end()) {
      Log::Error("[Runtime] No scene is registered with build index " + std::to_string(pending.load->buildIndex));
      pending.load->isDone = true;
      continue;
    }
    if (!pending.additive) {
      // Backwards, because UnloadScene erases the entry and shifts the later ones down.
      for (std::size_t i = scenes_.size(); i-- > 0;) {
        if (scenes_[i].get() != persistentScene_) UnloadScene(*scenes_[i]);
      }
    }
    Scene& scene = CreateScene(entry->second.name, pending.load->buildIndex);
    if (entry->second.build) entry->second.build(scene);
    pending.load->scene = &scene;
    pending.load->isDone = true;
  }
}

void Runtime::Advance(double seconds) {
  // Read once, so a SetFrameRate made during these frames counts from the next Advance. At 60
  // frames a second, Advance(0.04) runs two frames and keeps about 0.0067 s for the next call.
  const double frame = FrameDuration();
  frameAccumulator_ += seconds;
  // Half a microsecond of slack so that 60 frames of 1/60 s make exactly one second.
  while (frameAccumulator_ + 5e-7 >= frame) {
    Frame(frame);
    frameAccumulator_ -= frame;
  }
}

void Runtime::Frame(double deltaSeconds) {
  detail::TimeState& t = Time::state_;
  double unscaled = std::clamp(deltaSeconds, 0.0, settings_.maximumDeltaTime);
  double scaled = unscaled * t.timeScale;
  t.unscaledDeltaTime = static_cast<float>(unscaled);
  t.deltaTime = static_cast<float>(scaled);
  t.unscaledTime += unscaled;
  t.time += scaled;
  t.fixedDeltaTime = static_cast<float>(settings_.fixedDeltaTime);
  // Raised before loads and timed waits are looked at: both need a frame number greater than the
  // one they recorded.
  ++t.frameCount;

  ProcessSceneLoads();
  RunPendingStarts();

  // Scaled time, so a time scale of 0 stops the fixed steps. With frames of 1/60 s and steps of
  // 0.02 s the first frame runs none and the next five run one each.
  fixedAccumulator_ += scaled;
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= settings_.fixedDeltaTime) {
    fixedAccumulator_ -= settings_.fixedDeltaTime;
    // With the default settings and time scale 1, a frame clamped to 1/3 s owes at least 16 steps;
    // eight run and the rest are discarded.
    if (++steps > kMaxFixedStepsPerFrame) {
      fixedAccumulator_ = 0;  // drop the backlog rather than spiral
      break;
    }
    FixedStep();
  }

  // CallList skips components that have not started, so those enabled during the fixed steps need
  // this to get their Update in the same frame.
  RunPendingStarts();
  CallList(kUpdate, [](Component& c) { c.Update(); });
  onAfterUpdate.Invoke();
  scheduler_.ResumeFrame();
  RunPendingStarts();
  CallList(kLateUpdate, [](Component& c) { c.LateUpdate(); });
  onEndOfFrame.Invoke();
  SweepDestroyed();
  CompactLists();
}

void Runtime::FixedStep() {
  detail::TimeState& t = Time::state_;
  t.inFixedStep = true;
  t.fixedTime += settings_.fixedDeltaTime;
  ++t.fixedStepCount;
  CallList(kFixedUpdate, [](Component& c) { c.FixedUpdate(); });
  onAfterFixedUpdate.Invoke();
  scheduler_.ResumeFixedStep();
  t.inFixedStep = false;
}

template <class Call>
void Runtime::CallList(ListKind kind, Call call) {
  std::vector<Component*>& list = lists_[kind];
  // Components registered during the pass start with the next one.
  const std::size_t count = list.size();
  // Indexed, since a callback may register components and make the vector reallocate. Removal only
  // empties slots, so the later ones do not shift.
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c == nullptr || !c->enabledCalled_ || !c->started_) continue;
    call(*c);
  }
}

void Runtime::Register(Component& component) {
  if (!withoutOverride_.empty()) {
    if (auto it = withoutOverride_.find(&typeid(component)); it != withoutOverride_.end()) {
      if ((it->second & (1u << kUpdate)) != 0) component.wantsUpdate_ = false;
      if ((it->second & (1u << kFixedUpdate)) != 0) component.wantsFixedUpdate_ = false;
      if ((it->second & (1u << kLateUpdate)) != 0) component.wantsLateUpdate_ = false;
    }
  }
  const bool wants[3] = {component.wantsUpdate_, component.wantsFixedUpdate_, component.wantsLateUpdate_};
  for (int k = 0; k < 3; ++k) {
    if (!wants[k] || component.listIndex_[k] >= 0) continue;
    component.listIndex_[k] = static_cast<int>(lists_[k].size());
    lists_[k].push_back(&component);
  }
}

void Runtime::NoteBaseCall(Component& component, ListKind kind) {
  // One bit per kind: a type noted for Update and LateUpdate holds 1 | 4 = 5, and its components
  // registered later join at most the fixed list. Components already listed are not removed here.
  withoutOverride_[&typeid(component)] |= static_cast<unsigned char>(1u << kind);
}

void Runtime::Unregister(Component& component) {
  for (int k = 0; k < 3; ++k) RemoveFromList(component, static_cast<ListKind>(k));
}

void Runtime::RemoveFromList(Component& component, ListKind kind) {
  int& index = component.listIndex_[kind];
  if (index < 0) return;
  lists_[kind][static_cast<std::size_t>(index)] = nullptr;
  index = -1;
  listsDirty_ = true;
}

void Runtime::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  for (int k = 0; k < 3; ++k) {
    std::vector<Component*>& list = lists_[k];
    std::size_t out = 0;
    for (Component* c : list) {
      if (c == nullptr) continue;
      // The write position never passes the read position, so the list is packed in place and
      // keeps its order: A, hole, B becomes A, B, with B's index changed from 2 to 1. Must not run
      // while CallList walks a list.
      c->listIndex_[k] = static_cast<int>(out);
      list[out++] = c;
    }
    list.resize(out);
  }
}

void Runtime::QueueStart(Component& component) {
  if (component.startSlot_ >= 0) return;  // already waiting
  component.startSlot_ = static_cast<std::ptrdiff_t>(pendingStart_.size());
  pendingStart_.push_back(&component);
}

void Runtime::ForgetStart(Component& component) {
  const std::ptrdiff_t slot = component.startSlot_;
  component.startSlot_ = -1;
  // Only a slot that still names this component is emptied, so a stale number cannot cancel
  // another component's Start.
  if (slot >= 0 && static_cast<std::size_t>(slot) < pendingStart_.size() &&
      pendingStart_[static_cast<std::size_t>(slot)] == &component) {
    pendingStart_[static_cast<std::size_t>(slot)] = nullptr;
  }
}

void Runtime::RunPendingStarts() {
  // Starts may queue more (objects activated in a Start): they run in the same pass, after the others.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (c == nullptr) continue;
    // Slot and number are cleared before Start, so a component destroyed in its own Start leaves
    // no entry behind; c is not touched afterwards.
    pendingStart_[i] = nullptr;
    c->startSlot_ = -1;
    // A component disabled while waiting is dropped here with started_ still false, so it has to
    // be queued again to get its Start.
    if (c->started_ || !c->enabledCalled_ || c->destroyed_) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

void Runtime::Destroy(GameObject* object) {
  if (object == nullptr || object->destroyRequested_) return;
  object->destroyRequested_ = true;
  pendingDestroyObjects_.emplace_back(object);
}

void Runtime::Destroy(Component* component) {
  if (component == nullptr || component->destroyed_) return;
  pendingDestroyComponents_.emplace_back(component);
}

void Runtime::DestroyImmediate(GameObject* object) {
  if (object == nullptr) return;
  // Callbacks run while the tree is still attached; detaching then hands over ownership and the
  // reset frees it.
  object->RunDestroyCallbacks();
  if (GameObject* parent = object->parent_) {
    parent->DetachChild(object).reset();
  } else {
    object->scene_->DetachRoot(object).reset();
  }
}

void Runtime::DestroyImmediate(Component* component) {
  if (component == nullptr || component->destroyed_) return;
  GameObject& owner = component->gameObject();
  if (component->firstSequence_ != nullptr) scheduler_.StopAll(*component);
  if (component->enabledCalled_) {
    component->enabledCalled_ = false;
    component->OnDisable();
  }
  // Set before OnDestroy, so that a nested call for the same component returns at once.
  component->destroyed_ = true;
  if (component->awoken_) component->OnDestroy();
  Unregister(*component);
  auto& list = owner.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
  if (it != list.end()) list.erase(it);
}

void Runtime::SweepDestroyed() {
  // Destroy callbacks may destroy more; loop until nothing is pending.
  while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
    // Each queue is moved out before it is walked, since callbacks add to the member queues.
    auto components = std::move(pendingDestroyComponents_);
    pendingDestroyComponents_.clear();
    for (auto& ref : components) DestroyImmediate(ref.Get());
    auto objects = std::move(pendingDestroyObjects_);
    pendingDestroyObjects_.clear();
    for (auto& ref : objects) DestroyImmediate(ref.Get());
  }
}

void Runtime::Quit() {
  for (const auto& scene : scenes_) {
    std::vector<Component*> all;
    scene->FindObjectsOfType(all, true);
    for (Component* c : all) {
      // Inactive objects are searched too, but a component never awoken gets no call. The quit
      // flag is set only after these calls.
      if (c->awoken_) c->OnApplicationQuit();
    }
  }
  quitRequested_ = true;
}

}  // namespace engine
