/*
 * Each step asks the registry for its virtual cameras, settles which one is live, updates it, and
 * writes its view or a mix of two views to the transform and Camera beside it. Step holds the
 * blend state and computes output_, which Apply then copies out. Since output_ outlives the step,
 * a change of camera in mid-blend can start from it.
 */
#include "engine/render/CameraBrain.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

VirtualCamera* CameraBrain::PickLive(const std::vector<VirtualCamera*>& cameras) {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : cameras) {
    if (best == nullptr || c->priority > best->priority ||
        (c->priority == best->priority && c->activationOrder() > best->activationOrder())) {
      best = c;
    }
  }
  return best;
}

void CameraBrain::LateUpdate() {
  Step(ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void CameraBrain::Step(float deltaTime) {
  RenderRegistry* registry = runtime().FindSystem<RenderRegistry>();
  VirtualCamera* next = registry != nullptr ? PickLive(registry->virtualCameras()) : nullptr;
  if (next == nullptr) {
    // hasShown_ keeps its value, so a virtual camera that appears after this blends in from the
    // real camera's current view instead of cutting.
    live_.Reset();
    blending_ = false;
    return;
  }
  const float aspect = Camera::ScreenAspect();
  VirtualCamera* current = live_.Get();
  if (next != current) {
    next->Snap();
    from_.Reset();
    if (blending_) {
      // Interrupted: carry on from the view as it is now.
      fromView_ = output_;
    } else if (current != nullptr) {
      from_ = current;
      fromView_ = output_;
    } else if (const Camera* camera = GetComponent<Camera>()) {
      fromView_ = camera->state();
    } else {
      fromView_ = {transform().position(), transform().rotation(), next->fieldOfView};
    }
    // The very first view is a cut: there is nothing on screen to blend from.
    blending_ = blendTime > 0 && hasShown_;
    blendElapsed_ = 0;
    blendDuration_ = blendTime;
    live_ = next;
  }
  next->UpdateState(deltaTime, aspect);
  if (blending_) {
    // While the old camera is enabled it is still updated, so the blend leaves a moving view. Once
    // it is gone, fromView_ stays at its last state.
    if (VirtualCamera* from = from_.Get(); from != nullptr && from->isActiveAndEnabled()) {
      from->UpdateState(deltaTime, aspect);
      fromView_ = from->state();
    }
    blendElapsed_ += deltaTime;
    // With a duration of 0.5 and 0.1 elapsed, t is 0.2 and eases to 0.032. t may pass 1 on a long
    // frame; EaseInOut clamps it.
    float t = blendDuration_ > 0 ? blendElapsed_ / blendDuration_ : 1.0f;
    output_ = CameraState::Blend(fromView_, next->state(), EaseInOut(t));
    if (t >= 1.0f) {
      blending_ = false;
      from_.Reset();
    }
  } else {
    output_ = next->state();
  }
  hasShown_ = true;
  Apply();
}

void CameraBrain::Apply() {
  // An unchanged pose is not written, so that a still camera does not count as moving.
  Transform& t = transform();
  if (t.position() != output_.position || t.rotation() != output_.rotation) {
    t.SetPositionAndRotation(output_.position, output_.rotation);
  }
  if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = output_.fieldOfView;
}

}  // namespace engine
