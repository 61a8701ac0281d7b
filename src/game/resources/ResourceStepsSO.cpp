/*
 * Answers lookups on the authored steps and builds the placement matrix of their meshes.
 */
#include "game/resources/ResourceStepsSO.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace pellora {

// Scale applies first, then rotation, then translation, so the offset is neither scaled nor
// turned.
glm::mat4 ResourceStepsSO::StepMesh::Pose() const {
  return glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1), scale);
}

const std::vector<ResourceStepsSO::StepMesh>& ResourceStepsSO::MeshesOf(int step) const {
  // Static, so the returned reference stays valid after the call.
  static const std::vector<StepMesh> kNone;
  if (step < 0 || step >= static_cast<int>(m_Steps.size())) return kNone;
  return m_Steps[static_cast<std::size_t>(step)];
}

std::size_t ResourceStepsSO::MostMeshes() const {
  std::size_t most = 0;
  for (const std::vector<StepMesh>& meshes : m_Steps) most = std::max(most, meshes.size());
  return most;
}

}  // namespace pellora
