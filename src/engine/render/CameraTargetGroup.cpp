/*
 * Keeps a list of weighted members and derives from it the centre and spheres used for framing.
 * Counts is the one filter behind IsEmpty, Center and GetSpheres, so the three agree on who is in
 * the group.
 */
#include "engine/render/CameraTargetGroup.h"

#include <algorithm>

namespace engine {
namespace {

bool Counts(const CameraTargetGroup::Target& t) {
  GameObject* o = t.object.Get();
  return o != nullptr && o->activeInHierarchy() && t.weight > 0;
}

}  // namespace

void CameraTargetGroup::AddMember(GameObject* object, float weight, float radius) {
  if (object == nullptr) return;
  if (int i = FindMember(object); i >= 0) {
    targets[static_cast<std::size_t>(i)].weight = weight;
    targets[static_cast<std::size_t>(i)].radius = radius;
    return;
  }
  targets.push_back({Ref<GameObject>(object), weight, radius});
}

void CameraTargetGroup::RemoveMember(GameObject* object) {
  if (int i = FindMember(object); i >= 0) targets.erase(targets.begin() + i);
}

int CameraTargetGroup::FindMember(const GameObject* object) const {
  for (std::size_t i = 0; i < targets.size(); ++i) {
    // Without the null check, a null argument would match a member whose object is gone.
    if (object != nullptr && targets[i].object.Get() == object) return static_cast<int>(i);
  }
  return -1;
}

bool CameraTargetGroup::IsEmpty() const {
  return std::none_of(targets.begin(), targets.end(), Counts);
}

glm::vec3 CameraTargetGroup::Center() const {
  glm::vec3 sum(0);
  float weights = 0;
  for (const Target& t : targets) {
    if (!Counts(t)) continue;
    sum += t.object->transform().position() * t.weight;
    weights += t.weight;
  }
  // Weight 1 at x = 0 and weight 3 at x = 4 put the centre at x = 3.
  return weights > 0 ? sum / weights : transform().position();
}

void CameraTargetGroup::GetSpheres(std::vector<FramingSphere>& out) const {
  out.clear();
  for (const Target& t : targets) {
    // A negative radius counts as a point.
    if (Counts(t)) out.push_back({t.object->transform().position(), std::max(0.0f, t.radius)});
  }
}

}  // namespace engine
