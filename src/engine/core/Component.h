// A behaviour attached to a GameObject. The runtime calls the lifecycle operations in the usual engine
// order: Awake when the object first becomes active, OnEnable/OnDisable as the component becomes active
// and enabled or stops being so, Start before its first update, then FixedUpdate, Update and LateUpdate
// each frame, OnDestroy when it is destroyed. Overrides that are never written cost nothing per frame:
// the base versions take the component off the runtime's lists (never call them from an override).
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  // Whether it has been added to an object (a component is built first, then attached).
  bool attached() const { return owner_ != nullptr; }
  // True from the moment its destruction runs (OnDestroy called or about to be).
  bool destroyed() const { return destroyed_; }
  Transform& transform() const;
  Runtime& runtime() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabledCalled_; }

  template <class T>
  T* GetComponent() const;

  // Runs a timed sequence hosted by this component, at once up to its first wait. The sequence ends when
  // it returns, when stopped by its handle, or when this component is destroyed or its object deactivated.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle& handle) { handle.Stop(); }
  void StopAllSequences();

  // Lifecycle.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void FixedUpdate();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  // Physics callbacks, after each fixed step.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

  // Called by the content loader and animation events: invoke an operation of this component by name.
  // Returns false when the component has no such operation.
  virtual bool InvokeOperation(const std::string& /*name*/) { return false; }
  // The same, for a caller that passes on the restoring flag (a reaction replayed from the save): an
  // operation that takes the flag overrides this; the others run their plain form.
  virtual bool InvokeFlaggedOperation(const std::string& name, bool /*isInitializing*/) {
    return InvokeOperation(name);
  }

 private:
  friend class GameObject;
  friend class Runtime;
  friend class SequenceScheduler;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;
  bool destroyed_ = false;
  // Which per-frame lists the component is on (cleared when the base version runs).
  bool wantsUpdate_ = true;
  bool wantsFixedUpdate_ = true;
  bool wantsLateUpdate_ = true;
  int listIndex_[3] = {-1, -1, -1};
  std::ptrdiff_t startSlot_ = -1;  // in the runtime's list of components waiting for Start
  detail::SequenceTask* firstSequence_ = nullptr;
};

}  // namespace engine
