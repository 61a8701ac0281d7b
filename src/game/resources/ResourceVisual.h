// The look of a resource: one step per health point lost, hit particles, hit feedbacks and the icon
// flight of each hit. Sits on a child of the Resource and follows its hit and regrowth events. The steps
// are either the meshes of a shared ResourceStepsSO, drawn by the MeshRenderers of this object (no object
// per step), or step objects whose renderers, colliders, particles and animators are switched on and off
// (for steps that need more than meshes).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "game/fx/FeedbackEvent.h"

namespace engine {
class Animator;
class Collider;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace pellora {

class PooledParticleSystem;
class Resource;
class ResourceAnimation;
struct ResourceStepsSO;
class Tile;
struct OnHitEvent;

class ResourceVisual : public engine::Component {
 public:
  static constexpr int MaxIconsPerHit = 5;

  // What one step switches on and off (inactive children included).
  struct VisualComponents {
    std::vector<engine::Component*> renderers;
    std::vector<engine::Collider*> colliders;
    std::vector<engine::ParticleSystem*> particleSystems;
    std::vector<engine::Animator*> animators;
  };

  // Authored.
  std::vector<engine::GameObject*> m_StepsObject;  // entry i is shown when i health points are lost
  // Drawn by the MeshRenderers of this object (as many as the step with the most meshes).
  const ResourceStepsSO* m_Steps = nullptr;
  ResourceAnimation* m_ResourceAnimation = nullptr;
  engine::Transform* m_ParticlesOnHitSlot = nullptr;  // this object's transform when not set
  glm::vec3 m_ParticlesOnHitOffset{0};                 // where on the slot the hit particles start
  const engine::ObjectTemplate* m_ParticlesOnHit = nullptr;
  const engine::ObjectTemplate* m_ParticlesOnHitPowerup = nullptr;

  Resource* GetResource() const { return _resource; }
  std::size_t PlayingParticleCount() const { return _pooledParticleSystems.size(); }

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void HandleHit(const OnHitEvent& hit);
  void HandleRespawn();
  void SetStepEnabled(int step, bool enabled);
  void ShowStepMeshes(int step);
  void ShowOnlyStep(int step);
  void PlayFeedbacks(EEventTypeResource type);
  void PlayHitParticles();
  void ForgetParticle(PooledParticleSystem* particle);

  std::vector<engine::Ref<PooledParticleSystem>> _pooledParticleSystems;
  Resource* _resource = nullptr;
  engine::EventToken hitToken_ = 0;
  engine::EventToken respawnToken_ = 0;
  void WatchTile();

  std::vector<FeedbackEventResource*> _feedbacks;  // in the order found; each plays on its event type
  std::vector<VisualComponents> _visualComponents;
  std::vector<engine::MeshRenderer*> _stepRenderers;  // draw m_Steps
  int _currentStep = 0;
  engine::Ref<Tile> _tile;
  engine::EventToken tileToken_ = 0;
  bool _tileWatched = false;
};

}  // namespace pellora
