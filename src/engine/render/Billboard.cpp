#include "engine/render/Billboard.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void Billboard::FaceCamera(const Camera& camera) {
  glm::quat target = camera.transform().rotation();
  // Writing the same rotation would still count as a move and rebuild instance batches.
  if (glm::all(glm::equal(transform().rotation(), target))) return;
  transform().SetRotation(target);
}

void Billboard::OnEnable() {
  runtime().System<RenderRegistry>().Add(*this);
  gameObject().AddChangeWatcher(this);
  runtime().System<BillboardFacing>().MarkDirty(*this);
}

void Billboard::OnDisable() {
  gameObject().RemoveChangeWatcher(this);
  if (auto* facing = runtime().FindSystem<BillboardFacing>()) facing->Forget(*this);
  if (auto* registry = runtime().FindSystem<RenderRegistry>()) registry->Remove(*this);
}

void Billboard::OnObjectChanged(GameObject& /*object*/) {
  if (facingDirty_) return;
  if (auto* facing = runtime().FindSystem<BillboardFacing>()) facing->MarkDirty(*this);
}

BillboardFacing::BillboardFacing(Runtime& runtime) : runtime_(runtime) {
  endOfFrameToken_ = runtime_.onEndOfFrame.Add([this] { Face(); });
}

BillboardFacing::~BillboardFacing() {
  runtime_.onEndOfFrame.Remove(endOfFrameToken_);
  for (Billboard* billboard : dirty_) billboard->facingDirty_ = false;
}

void BillboardFacing::MarkDirty(Billboard& billboard) {
  if (billboard.facingDirty_) return;
  billboard.facingDirty_ = true;
  dirty_.push_back(&billboard);
}

void BillboardFacing::Forget(Billboard& billboard) {
  if (!billboard.facingDirty_) return;
  billboard.facingDirty_ = false;
  std::erase(dirty_, &billboard);
}

void BillboardFacing::Face() {
  lastChecked_ = 0;
  Camera* camera = Camera::Main(runtime_);
  if (camera == nullptr) return;
  const glm::quat rotation = camera->transform().rotation();
  if (!facedOnce_ || !glm::all(glm::equal(rotation, facedRotation_))) {
    // The camera turned: every billboard follows.
    facedOnce_ = true;
    facedRotation_ = rotation;
    if (RenderRegistry* registry = runtime_.FindSystem<RenderRegistry>()) {
      for (Billboard* billboard : registry->billboards()) MarkDirty(*billboard);
    }
  }
  // Turning one billboard may move one below it, which then joins the list and is turned in the same
  // pass; each is taken off the list after its own turn, so that the turn does not put it back.
  for (std::size_t i = 0; i < dirty_.size(); ++i) {
    Billboard* billboard = dirty_[i];
    billboard->FaceCamera(*camera);
    billboard->facingDirty_ = false;
    ++lastChecked_;
  }
  dirty_.clear();
}

}  // namespace engine
