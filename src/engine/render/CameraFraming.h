// How far back a camera must stand to keep a set of spheres in view: the framing of a camera target
// group. The camera keeps its rotation and looks at a pivot (the group's centre); the answer is the
// smallest distance along its backward direction at which every sphere lies inside the view.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

struct FramingSphere {
  glm::vec3 center;
  float radius;
};

class CameraFraming {
 public:
  // Distance from `pivot` back along -forward of `rotation`; 0 for no spheres. `fieldOfView` is vertical,
  // degrees; the near plane is kept clear of every sphere too.
  static float DistanceToFit(const std::vector<FramingSphere>& spheres, const glm::vec3& pivot,
                             const glm::quat& rotation, float fieldOfView, float aspect, float nearPlane);
};

}  // namespace engine
