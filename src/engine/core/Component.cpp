/*
 * Links a component to its owner's runtime, reached through the owner's scene, so most calls here
 * need an attached component. Enabling moves it on and off the runtime's lists, while the base
 * per-frame methods remove components that don't override them.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

// A component never attached has no owner to reach the runtime through, hence the owner checks.
Component::~Component() {
  if (owner_ != nullptr && firstSequence_ != nullptr) runtime().scheduler().StopAll(*this);
  if (owner_ != nullptr && startSlot_ >= 0) runtime().ForgetStart(*this);
}

Transform& Component::transform() const { return owner_->transform(); }
Runtime& Component::runtime() const { return owner_->scene().runtime(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Here only the flag changes; no callback runs.
  if (owner_ == nullptr || destroyed_ || !awoken_ || !owner_->activeInHierarchy()) return;
  if (enabled && !enabledCalled_) {
    // Set before OnEnable, so a SetEnabled(false) made inside that callback still reaches
    // OnDisable.
    enabledCalled_ = true;
    runtime().Register(*this);
    OnEnable();
    if (!started_) runtime().QueueStart(*this);
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    runtime().Unregister(*this);
    OnDisable();
  }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  return runtime().scheduler().Start(*this, std::move(sequence));
}

void Component::StopAllSequences() { runtime().scheduler().StopAll(*this); }

// Runs at most until the first call delists the component.
void Component::Update() {
  wantsUpdate_ = false;
  runtime().RemoveFromList(*this, Runtime::kUpdate);
  runtime().NoteBaseCall(*this, Runtime::kUpdate);
}

void Component::FixedUpdate() {
  wantsFixedUpdate_ = false;
  runtime().RemoveFromList(*this, Runtime::kFixedUpdate);
  runtime().NoteBaseCall(*this, Runtime::kFixedUpdate);
}

void Component::LateUpdate() {
  wantsLateUpdate_ = false;
  runtime().RemoveFromList(*this, Runtime::kLateUpdate);
  runtime().NoteBaseCall(*this, Runtime::kLateUpdate);
}

}  // namespace engine
