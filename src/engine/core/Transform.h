// Position, rotation and scale of a GameObject relative to its parent, with world-space views.
// World values are cached and recomputed lazily after a change to the transform or any ancestor.
#pragma once

#include <cstdint>
#include <string>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& r);
  void SetLocalScale(const glm::vec3& s);
  // Euler angles in degrees, applied in the usual Z, X, Y order of game engines.
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  glm::vec3 eulerAngles() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& r);
  void SetEulerAngles(const glm::vec3& degrees);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  void SetForward(const glm::vec3& direction);  // turns so that forward points along `direction`
  void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});
  void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
  // Rotates by Euler degrees about the local axes (local space) or world axes.
  void Rotate(const glm::vec3& eulerDegrees, bool localSpace = true);

  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

  // The engine's Euler convention (degrees; Z, then X, then Y), shared by content and tweens.
  static glm::quat EulerToQuaternion(const glm::vec3& degrees);

  Transform* parent() const;
  // Moves the object under `newParent` (none = scene root). With worldPositionStays the world pose is
  // kept, otherwise the local values are kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const;
  // Moves this object to the end of its parent's children (a layout then places it last). Roots keep
  // their order.
  void SetAsLastSibling();
  Transform& GetChild(int index) const;
  bool IsChildOf(const Transform& ancestor) const;
  Transform* Find(const std::string& path) const;  // "child/grandchild" by names

  // Bumped on every change of the world pose of this transform (also through an ancestor).
  std::uint64_t changeCount() const;

 private:
  friend class GameObject;
  void MarkDirty();

  GameObject& owner_;
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  mutable glm::mat4 world_{1};
  mutable glm::quat worldRotation_{1, 0, 0, 0};
  mutable bool dirty_ = true;
  mutable std::uint64_t changeCount_ = 0;
};

}  // namespace engine
