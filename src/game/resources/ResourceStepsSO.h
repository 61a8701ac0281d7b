// The look of each step of a kind of resource, shared by all its resources: entry i lists the meshes shown
// when i health points are lost (past the last entry nothing is shown). Read once with the content; each
// resource's visual points to it and draws the current step with the mesh renderers of its own object.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/DataAsset.h"

namespace pellora {

struct ResourceStepsSO : public engine::DataAsset {
  // One mesh of a step, placed under the visual's object.
  struct StepMesh {
    std::string mesh;
    glm::vec4 color{1};
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};

    glm::mat4 Pose() const;
  };

  std::vector<std::vector<StepMesh>> m_Steps;

  // The meshes step `step` shows: none past the last step.
  const std::vector<StepMesh>& MeshesOf(int step) const;
  // The renderers a visual needs to show every step.
  std::size_t MostMeshes() const;
};

}  // namespace pellora
