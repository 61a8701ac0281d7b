/*
 * Stores a pose relative to the parent and derives the world pose from it on demand. Every setter
 * ends in MarkDirty, which flags this transform and its whole subtree; the next world read goes
 * through localToWorldMatrix, which refreshes the ancestors first and then caches matrix and
 * rotation together. World-space setters convert their input into the parent's space and store
 * only local values, so these stay the single source of truth. The hierarchy itself belongs to the
 * owning GameObject, which the parent and child methods query.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

glm::quat EulerToQuat(const glm::vec3& degrees) { return Transform::EulerToQuaternion(degrees); }

// Extracts the angles in the Y, X, Z matrix order that matches EulerToQuaternion, then lifts
// negative ones by a full turn, so -90 reads back as 270. The result may differ from the angles
// once set, though it describes the same rotation.
glm::vec3 QuatToEuler(const glm::quat& q) {
  glm::mat4 m = glm::mat4_cast(q);
  float x = 0, y = 0, z = 0;
  glm::extractEulerAngleYXZ(m, y, x, z);
  glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (degrees[i] < 0) degrees[i] += 360.0f;
  }
  return degrees;
}

}  // namespace

glm::quat Transform::EulerToQuaternion(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  // Z first, then X, then Y (applied right to left).
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
  // Repeated small rotations would otherwise let the quaternion drift from unit length.
  localRotation_ = glm::normalize(r);
  MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

const glm::mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    // Scale applies first, then rotation, then translation, so the local position is not affected
    // by the object's own scale. Under an unrotated parent at the origin with scale 2, local (1,
    // 0, 0) lands at world (2, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1), localScale_);
    if (Transform* p = parent()) {
      world_ = p->localToWorldMatrix() * local;
      // Rotation is composed apart from the matrix, whose axes also carry scale.
      worldRotation_ = p->rotation() * localRotation_;
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
  }
  return world_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
  localToWorldMatrix();
  return worldRotation_;
}

// Multiplies the local scales componentwise up the chain and ignores rotations between levels, so
// it is only approximate when a rotated child sits under a non-uniformly scaled parent.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (Transform* p = parent(); p != nullptr; p = p->parent()) s *= p->localScale_;
  return s;
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

void Transform::SetPosition(const glm::vec3& p) {
  if (Transform* par = parent()) {
    SetLocalPosition(par->InverseTransformPoint(p));
  } else {
    SetLocalPosition(p);
  }
}

void Transform::SetRotation(const glm::quat& r) {
  if (Transform* par = parent()) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(glm::inverse(par->rotation()) * r);
  } else {
    SetLocalRotation(r);
  }
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
  // Both local values first, then one change: riders moved every step pay for one notification.
  if (Transform* par = parent()) {
    localPosition_ = par->InverseTransformPoint(p);
    localRotation_ = glm::normalize(glm::inverse(par->rotation()) * r);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(r);
  }
  MarkDirty();
}

void Transform::SetForward(const glm::vec3& direction) {
  if (glm::dot(direction, direction) < 1e-12f) return;
  glm::vec3 f = glm::normalize(direction);
  glm::vec3 up(0, 1, 0);
  // Within about 0.8 degrees of vertical, world up is nearly parallel to the direction and gives
  // no stable roll. The substitute is the up vector reached by pitching from +Z: -Z when facing
  // up, +Z when facing down.
  if (std::abs(glm::dot(f, up)) > 0.9999f) up = glm::vec3(0, 0, f.y > 0 ? -1 : 1);
  // quatLookAt looks down -Z; our forward is +Z.
  SetRotation(glm::quatLookAtLH(f, up));
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
  glm::vec3 d = worldPoint - position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
  // is.
  if (glm::dot(d, d) < 1e-12f) return;
  glm::vec3 f = glm::normalize(d);
  glm::vec3 up = worldUp;
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  SetRotation(glm::quatLookAtLH(f, up));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool localSpace) {
  glm::quat delta = EulerToQuat(eulerDegrees);
  if (localSpace) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world axes.
    SetLocalRotation(localRotation_ * delta);
  } else {
    SetRotation(delta * rotation());
  }
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1));
}

Transform* Transform::parent() const {
  GameObject* p = owner_.parentObject();
  return p != nullptr ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  owner_.SetParentObject(newParent != nullptr ? &newParent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return static_cast<int>(owner_.children().size()); }

void Transform::SetAsLastSibling() {
  GameObject* p = owner_.parentObject();
  if (p == nullptr) return;
  auto& siblings = p->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == &owner_; });
  if (it == siblings.end() || std::next(it) == siblings.end()) return;
  // Ownership is moved out before the erase, so only an empty slot is destroyed and the object
  // keeps its address.
  std::unique_ptr<GameObject> moved = std::move(*it);
  siblings.erase(it);
  siblings.push_back(std::move(moved));
}

Transform& Transform::GetChild(int index) const {
  // A negative index becomes a huge unsigned value, so at() throws for it as for one past the end.
  return owner_.children().at(static_cast<std::size_t>(index))->transform();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent()) {
    if (t == &ancestor) return true;
  }
  return false;
}

// Descends one path segment at a time and takes the first child with that name, without
// backtracking: for "a/b" with two children named "a", only the first is searched for "b". Returns
// null as soon as a segment has no match.
Transform* Transform::Find(const std::string& path) const {
  const Transform* current = this;
  std::size_t start = 0;
  while (current != nullptr && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (const auto& child : current->owner_.children()) {
      if (child->name() == name) {
        next = &child->transform();
        break;
      }
    }
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(current);
}

std::uint64_t Transform::changeCount() const {
  localToWorldMatrix();
  return changeCount_;
}

void Transform::MarkDirty() {
  dirty_ = true;
  ++changeCount_;
  owner_.NotifyChanged();
  // Descendants are visited even if already dirty, because each must count the change and notify
  // its owner.
  for (const auto& child : owner_.children()) child->transform().MarkDirty();
}

}  // namespace engine
