/*
 * Shows the look that matches a resource's lost health and plays the effects of a hit. Two sources
 * can supply the look: step objects, whose components are switched on and off, and step meshes,
 * which are loaded into this object's own renderers. Awake gathers both and shows step 0; after
 * that hits move from one step to the next, and a respawn or tile opening reapplies a whole step.
 * Hit particles come from a pool and are tracked until they finish or the visual is disabled.
 */
#include "game/resources/ResourceVisual.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/Player.h"
#include "game/resources/PoolManager.h"
#include "game/resources/PooledParticleSystem.h"
#include "game/resources/Resource.h"
#include "game/resources/ResourceAnimation.h"
#include "game/resources/ResourceStepsSO.h"
#include "game/world/Tile.h"

namespace pellora {

void ResourceVisual::Awake() {
  _pooledParticleSystems.reserve(4);
  _resource = gameObject().GetComponentInParent<Resource>();
  if (_resource != nullptr) {
    hitToken_ = _resource->OnHitPart.Add([this](const OnHitEvent& hit) { HandleHit(hit); });
    respawnToken_ = _resource->OnRespawn.Add([this] { HandleRespawn(); });
  }

  gameObject().GetComponentsInChildren(_feedbacks, true);

  _visualComponents.resize(m_StepsObject.size());
  for (std::size_t i = 0; i < m_StepsObject.size(); ++i) {
    engine::GameObject* step = m_StepsObject[i];
    if (step == nullptr) continue;
    // Step objects stay active from here on; a step is hidden through its components, gathered
    // once, so children added later are not switched.
    step->SetActive(true);
    VisualComponents& visual = _visualComponents[i];
    std::vector<engine::MeshRenderer*> meshes;
    step->GetComponentsInChildren(meshes, true);
    visual.renderers.assign(meshes.begin(), meshes.end());
    std::vector<engine::LineRenderer*> lines;
    step->GetComponentsInChildren(lines, true);
    visual.renderers.insert(visual.renderers.end(), lines.begin(), lines.end());
    step->GetComponentsInChildren(visual.colliders, true);
    step->GetComponentsInChildren(visual.particleSystems, true);
    step->GetComponentsInChildren(visual.animators, true);
  }
  if (m_Steps != nullptr) {
    // The order of these renderers matters: mesh i of a step always goes to renderer i.
    gameObject().GetComponents(_stepRenderers);
    if (_stepRenderers.size() < m_Steps->MostMeshes()) {
      engine::Log::Error("[ResourceVisual] " + name() + " has " + std::to_string(_stepRenderers.size()) +
                         " mesh renderers for steps of up to " + std::to_string(m_Steps->MostMeshes()) +
                         " meshes (" + m_Steps->name() + "); the meshes past them are not shown");
    }
  }
  // Step objects: all but the shown one are off from the start.
  if (m_StepsObject.size() > 1) WatchTile();
  ShowOnlyStep(0);
}

// Opening a tile switches every renderer on it on: the parts the current step does not show go off
// again. Only a visual that has such parts listens (most resources draw every renderer in their full look).
void ResourceVisual::WatchTile() {
  // Called from every place that hides something, so the guard keeps it to one subscription; a
  // second would overwrite the token that OnDestroy needs.
  if (_tileWatched) return;
  _tileWatched = true;
  if (Tile* tile = gameObject().GetComponentInParent<Tile>()) {
    _tile = tile;
    tileToken_ = tile->OnActivate.Add([this](bool /*isInitializing*/) { ShowOnlyStep(_currentStep); });
  }
}

void ResourceVisual::OnDestroy() {
  if (_resource != nullptr) {
    _resource->OnHitPart.Remove(hitToken_);
    _resource->OnRespawn.Remove(respawnToken_);
  }
  if (Tile* tile = _tile.Get()) tile->OnActivate.Remove(tileToken_);
}

// Hides first and shows last, so a component found under two step objects ends up on. A step past
// the last one leaves everything off.
void ResourceVisual::ShowOnlyStep(int step) {
  _currentStep = step;
  for (int i = 0; i < static_cast<int>(_visualComponents.size()); ++i) {
    if (i != step) SetStepEnabled(i, false);
  }
  SetStepEnabled(step, true);
  ShowStepMeshes(step);
}

void ResourceVisual::ShowStepMeshes(int step) {
  if (m_Steps == nullptr) return;
  const std::vector<ResourceStepsSO::StepMesh>& meshes = m_Steps->MeshesOf(step);
  for (std::size_t i = 0; i < _stepRenderers.size(); ++i) {
    engine::MeshRenderer* renderer = _stepRenderers[i];
    // With three renderers and a one-mesh step, the first draws and the other two go off.
    if (i >= meshes.size()) {
      renderer->SetEnabled(false);
      WatchTile();
      continue;
    }
    const ResourceStepsSO::StepMesh& mesh = meshes[i];
    if (renderer->mesh() != mesh.mesh) renderer->SetMesh(mesh.mesh);
    renderer->SetColor(mesh.color);
    renderer->SetLocalPose(mesh.Pose());
    renderer->SetEnabled(true);
  }
}

void ResourceVisual::SetStepEnabled(int step, bool enabled) {
  // Out-of-range steps are normal: with three step objects, a hit leading to step 3 just hides
  // step 2.
  if (step < 0 || step >= static_cast<int>(_visualComponents.size())) return;
  if (!enabled) WatchTile();
  VisualComponents& visual = _visualComponents[static_cast<std::size_t>(step)];
  for (engine::Component* renderer : visual.renderers) renderer->SetEnabled(enabled);
  for (engine::Collider* collider : visual.colliders) collider->SetEnabled(enabled);
  // Particles are switched through their game object, which takes everything below it along.
  for (engine::ParticleSystem* particles : visual.particleSystems) particles->gameObject().SetActive(enabled);
  for (engine::Animator* animator : visual.animators) animator->SetEnabled(enabled);
}

void ResourceVisual::PlayFeedbacks(EEventTypeResource type) {
  for (FeedbackEventResource* feedback : _feedbacks) {
    if (feedback->m_EventType == type) feedback->Play();
  }
}

void ResourceVisual::HandleHit(const OnHitEvent& hit) {
  // Only the previous step is hidden, so it must be the one on show. If both steps are equal, the
  // second call turns it back on.
  SetStepEnabled(hit.PreviousStep, false);
  SetStepEnabled(hit.NextStep, true);
  ShowStepMeshes(hit.NextStep);
  // Kept for the tile listener, which reapplies this step when the tile opens.
  _currentStep = hit.NextStep;
  PlayFeedbacks(EEventTypeResource::OnHit);
  PlayHitParticles();
  if (m_ResourceAnimation != nullptr && _resource != nullptr) {
    // A negative amount gives no icons, and a large one is capped to limit how many fly at once.
    m_ResourceAnimation->PopParticles(_resource->Currency(), std::clamp(hit.Amount, 0, MaxIconsPerHit), 1.0f,
                                      static_cast<engine::Transform*>(nullptr), {});
  }
}

void ResourceVisual::PlayHitParticles() {
  Player* player = Player::Instance();
  const bool powerup = player != nullptr && player->IsPowerupToolStrengthActive();
  // There is no fallback between the two: if the template for the current case is not set, no
  // particles play.
  const engine::ObjectTemplate* particlesTemplate = powerup ? m_ParticlesOnHitPowerup : m_ParticlesOnHit;
  PoolManager* pools = PoolManager::Instance();
  if (particlesTemplate == nullptr || pools == nullptr) return;
  engine::GameObject* instance = pools->Spawn(*particlesTemplate);
  if (instance == nullptr) return;
  auto* particle = instance->GetComponent<PooledParticleSystem>();
  if (particle == nullptr) {
    engine::Log::Warning("[ResourceVisual] the particle template " + particlesTemplate->name() +
                         " has no PooledParticleSystem");
    pools->Release(*instance);
    return;
  }
  // Must come before Play, which may finish at once; added afterwards, a particle already released
  // would stay listed and OnDisable would release it again.
  _pooledParticleSystems.emplace_back(particle);
  // The particle may outlive this visual, so the callback checks the reference first and returns
  // the particle to the pool either way.
  engine::Ref<ResourceVisual> self(this);
  engine::Transform* slot = m_ParticlesOnHitSlot != nullptr ? m_ParticlesOnHitSlot : &transform();
  particle->Play(slot, [self, particle] {
    if (ResourceVisual* visual = self.Get()) visual->ForgetParticle(particle);
    if (PoolManager* p = PoolManager::Instance()) p->Release(*particle);
  });
  // Still on the slot unless it was released at once.
  if (particle->transform().parent() == slot) particle->transform().SetLocalPosition(m_ParticlesOnHitOffset);
}

// Also sweeps out references whose particle no longer exists.
void ResourceVisual::ForgetParticle(PooledParticleSystem* particle) {
  std::erase_if(_pooledParticleSystems, [particle](const engine::Ref<PooledParticleSystem>& p) {
    return p.Get() == particle || !p;
  });
}

void ResourceVisual::HandleRespawn() {
  ShowOnlyStep(0);
  PlayFeedbacks(EEventTypeResource::OnHit);
}

// Particles still playing go back to the pool here. The list is cleared even without a pool
// manager, so the next activation starts empty.
void ResourceVisual::OnDisable() {
  if (_pooledParticleSystems.empty()) return;
  PoolManager* pools = PoolManager::Instance();
  for (const engine::Ref<PooledParticleSystem>& particle : _pooledParticleSystems) {
    if (PooledParticleSystem* p = particle.Get(); p != nullptr && pools != nullptr) pools->Release(*p);
  }
  _pooledParticleSystems.clear();
}

}  // namespace pellora
