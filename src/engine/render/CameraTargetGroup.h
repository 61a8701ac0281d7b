// A set of things a virtual camera keeps in view together (the character and a station, say): each member
// has a weight, which pulls the group's centre toward it, and a radius, the room it needs on screen.
// Members are weak: a destroyed member simply drops out.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/CameraFraming.h"

namespace engine {

class CameraTargetGroup : public Component {
 public:
  struct Target {
    Ref<GameObject> object;
    float weight = 1.0f;
    float radius = 1.0f;
  };
  std::vector<Target> targets;

  // Adding a member again updates its weight and radius.
  void AddMember(GameObject* object, float weight, float radius);
  void RemoveMember(GameObject* object);
  // Index in `targets`, or -1.
  int FindMember(const GameObject* object) const;

  // Members alive, active and of positive weight.
  bool IsEmpty() const;
  // The weighted average of those members' positions; the group's own position when empty.
  glm::vec3 Center() const;
  // Each counted member's sphere.
  void GetSpheres(std::vector<FramingSphere>& out) const;
};

}  // namespace engine
