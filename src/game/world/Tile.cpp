#include "game/world/Tile.h"

#include <algorithm>
#include <type_traits>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/world/BiomeInfo.h"
#include "game/world/GameDataManager.h"
#include "game/world/IGameAdsManager.h"
#include "game/world/IGameEventManager.h"
#include "game/fx/FeedbackEvent.h"
#include "game/world/Map.h"
#include "game/world/MapManager.h"
#include "game/world/Random.h"
#include "game/world/TileVisualSwitcher.h"

namespace pellora {

void Tile::Inject(const engine::di::Container& container) {
  gameAdsManager = &container.Resolve<IGameAdsManager>();
  mapManager = &container.Resolve<MapManager>();
  eventManager = &container.Resolve<IGameEventManager>();
  gameDataManager = &container.Resolve<GameDataManager>();
}

void Tile::Awake() {
  interactableLayer = engine::LayerMask::NameToLayer("Interactable");
  walkableLayer = engine::LayerMask::NameToLayer("Walkable");
  walkableLayerMask = engine::LayerMask::GetMask({"Walkable"});

  // What a hidden tile switches off: the parts that draw, collide, animate or catch touches.
  // (Particle systems are switched by their objects.) One walk of the tile's tree sorts every component
  // into its kind; the lists keep the order of kinds below.
  engine::GameObject& root = gameObject();
  // A whole subtree is active before its first Awake runs, so "active children" are simply the active ones.
  // The components are taken in the tree's order (each object's own, then its children's, depth first)
  // as the walk goes, without gathering them first.
  std::vector<engine::Component*> kinds[7];  // renderers, lines, trails, canvases, graphics, selectables, animators
  auto sort = [&](engine::Component* component) {
    if (auto* feedback = engine::ComponentCast<FeedbackEventTile>(component)) {
      if (feedback->m_EventType == EEventTypeTile::OnUnlock) unlockFeedbackEvents.push_back(feedback);
    }
    if (!component->gameObject().activeInHierarchy()) return;
    if (auto* collider = engine::ComponentCast<engine::Collider>(component)) {
      visualComponents.push_back(collider);
      if (collider->gameObject().layer() == walkableLayer) walkableColliders.push_back(collider);
      if (collider->gameObject().layer() != interactableLayer) preactivableColliders.push_back(collider);
    }
    if (auto* c = engine::ComponentCast<engine::MeshRenderer>(component)) kinds[0].push_back(c);
    if (auto* c = engine::ComponentCast<engine::LineRenderer>(component)) kinds[1].push_back(c);
    if (auto* c = engine::ComponentCast<engine::TrailRenderer>(component)) kinds[2].push_back(c);
    // A particle system is switched by its object (never the tile's own, which would hide the tile itself).
    if (auto* particles = engine::ComponentCast<engine::ParticleSystem>(component)) {
      engine::GameObject* object = &particles->gameObject();
      if (object != &root && std::find(particleObjects.begin(), particleObjects.end(), object) == particleObjects.end())
        particleObjects.push_back(object);
    }
    if (auto* c = engine::ComponentCast<engine::Canvas>(component)) kinds[3].push_back(c);
    if (auto* c = engine::ComponentCast<engine::Graphic>(component)) kinds[4].push_back(c);
    if (auto* c = engine::ComponentCast<engine::Selectable>(component)) kinds[5].push_back(c);
    if (auto* c = engine::ComponentCast<engine::Animator>(component)) kinds[6].push_back(c);
  };
  auto walk = [&](const auto& self, const engine::GameObject& object) -> void {
    for (const auto& component : object.components()) {
      if (!component->destroyed()) sort(component.get());
    }
    for (const auto& child : object.children()) self(self, *child);
  };
  walk(walk, root);
  for (const auto& kind : kinds) visualComponents.insert(visualComponents.end(), kind.begin(), kind.end());

  if (engine::GameObject* parent = root.parentObject()) biomeInfo = parent->GetComponentInParent<BiomeInfo>();
  // The map lists its tiles as they wake, so that registering them needs no walk of the whole world.
  if (Map* map = root.GetComponentInParent<Map>()) map->NoteAwakeTile(*this);
}

void Tile::Init(glm::ivec2 gridPosition, int step) {
  Init();
  position = gridPosition;
  heightStep = step;
  tileData = std::make_unique<TileData>(*this, *gameDataManager);
  tileData->Init();
  isUnlocked = false;
  // A tile that the map opens right after registering (open from the start or saved as open) keeps its
  // parts on: hiding them only to show them again in the same call would take every collider out of
  // the physics world and put it back, and most tiles of a restored world are open.
  if (!m_UnlockAtStart && !tileData->IsUnlocked()) SetVisualComponentsEnabled(false);
}

void Tile::SetVisualComponentsEnabled(bool enabled) {
  for (engine::Component* component : visualComponents) component->SetEnabled(enabled);
  for (engine::GameObject* particles : particleObjects) particles->SetActive(enabled);
}

void Tile::Activate(bool isInitializing) {
  if (isUnlocked) return;
  if (activating) {
    pendingActivations.push_back({engine::Ref<Tile>(this), isInitializing, false});
    return;
  }
  activating = true;
  // A stack: each half pushes what it asked to open in reverse, so that the first asked is taken next,
  // and a tile's second half waits under what its first half opened.
  auto run = [](Tile& tile, bool initializing, bool raise) {
    if (!raise) pendingActivations.push_back({engine::Ref<Tile>(&tile), initializing, true});
    const std::size_t mark = pendingActivations.size();
    if (raise) {
      tile.RaiseActivated(initializing);
    } else {
      tile.OpenParts(initializing);
    }
    std::reverse(pendingActivations.begin() + static_cast<std::ptrdiff_t>(mark), pendingActivations.end());
  };
  run(*this, isInitializing, false);
  while (!pendingActivations.empty()) {
    PendingActivation next = std::move(pendingActivations.back());
    pendingActivations.pop_back();
    Tile* tile = next.tile.Get();
    if (tile == nullptr || tile->destroyed()) continue;
    if (!next.raise && tile->isUnlocked) continue;
    run(*tile, next.isInitializing, next.raise);
  }
  activating = false;
}

void Tile::OpenParts(bool isInitializing) {
  isUnlocked = true;
  if (tileData) tileData->Unlock();
  SetVisualComponentsEnabled(true);
  Refresh();
  if (isInitializing) UpdateSave();
}

void Tile::RaiseActivated(bool isInitializing) {
  OnActivate.Invoke(isInitializing);
  OnAnyTileActivated.Invoke(*this, isInitializing);
  if (isInitializing) return;
  if (biomeInfo != nullptr && mapManager != nullptr)
    mapManager->CheckForNewBiomeUnlocked(biomeInfo->biomeType);
  if (eventManager != nullptr) eventManager->TrackEvent("unlock_tile", {{"position_tag", GetPosTag()}});
  PlayUnlockFeedbacks();
}

void Tile::PlayUnlockFeedbacks() {
  if (unlockFeedbackEvents.empty()) return;
  // The interstitial waits for the last feedback to end; the tile may be gone by then.
  auto remaining = std::make_shared<std::size_t>(unlockFeedbackEvents.size());
  engine::Ref<Tile> self(this);
  for (FeedbackEventTile* feedback : unlockFeedbackEvents) {
    feedback->Play([remaining, self] {
      if (*remaining == 0 || --*remaining > 0) return;
      if (Tile* tile = self.Get(); tile != nullptr && tile->gameAdsManager != nullptr) {
        tile->gameAdsManager->ShowInterstitial(InterstitialSpacingSeconds);
      }
    });
  }
}

void Tile::PreActivate(bool /*isInitializing*/) {
  if (isUnlocked) return;
  for (engine::Collider* collider : preactivableColliders) collider->SetEnabled(true);
}

void Tile::Deactivate() {
  isUnlocked = false;
  SetVisualComponentsEnabled(false);
}

std::string Tile::GetPosTag() const {
  return fmt::format("{:d}_{:d}", position.x, position.y);
}

engine::Collider* Tile::PickRandomWalkable() const {
  if (walkableColliders.empty()) return nullptr;
  return walkableColliders[static_cast<std::size_t>(
      Random::Range(0, static_cast<int>(walkableColliders.size())))];
}

std::pair<glm::vec3, Tile*> Tile::GetRandomPointTile() {
  engine::Collider* ground = PickRandomWalkable();
  Map* map = mapManager != nullptr ? mapManager->CurrentMap() : nullptr;
  if (ground == nullptr || map == nullptr) return {glm::vec3(0), this};
  const float width = map->DistancesBetweenTilesCenters().x;
  glm::vec3 origin = ground->transform().position() + Random::InsideUnitSphere() * (width / 2.0f - 3.0f);
  origin.y += width / 2.0f - 1.0f;
  engine::RaycastHit hit;
  auto& physics = runtime().System<engine::PhysicsWorld>();
  if (!physics.Raycast(origin, {0, -1, 0}, hit, engine::PhysicsWorld::kInfinity, walkableLayerMask)) {
    return {glm::vec3(0), this};
  }
  return {hit.point, this};
}

void Tile::SwitchTypeTile() {
  if (auto* switcher = gameObject().GetComponentInChildren<TileVisualSwitcher>(true))
    switcher->Switch(m_TileType);
}

}  // namespace pellora
