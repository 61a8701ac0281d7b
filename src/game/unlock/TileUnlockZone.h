// The unlock zone at one side of a tile: it sells the unlock data registered with it (usually one) and,
// once paid, lets that data open the neighbour tiles and further zones. Generic over the direction kind;
// the hexagonal variant saves its progress per currency under the zone's tag.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/resources/ResourceAnimationPlayerToTile.h"
#include "game/unlock/ResourceGoalPanel.h"
#include "game/unlock/UnlockZone.h"
#include "game/world/GameDataManager.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"
#include "game/world/UnlockData.h"

namespace pellora {

template <class TDirection>
class TileUnlockZone : public UnlockZone {
 public:
  static constexpr float FlightSeconds = 0.75f;
  static constexpr float FlightDistanceInFront = 4.0f;
  static constexpr float LabelDistanceOut = 3.0f;
  static constexpr float LabelHeight = 1.0f;

  TDirection m_Direction{};

  const std::vector<UnlockData<TDirection>*>& UnlockDatas() const { return unlockDatas; }

  void Init() override {
    resourceAnimationPlayerToTile = GetComponent<ResourceAnimationPlayerToTile>();
    UnlockZone::Init();
  }

  // The zone asks for the data's price (shared with it), loads its saved progress, then sells the data.
  void RegisterUnlockData(UnlockData<TDirection>& unlockData) {
    if (!isInitialized) Init();
    SetCurrencyObjectives(unlockData.m_CurrencyObjectives);
    FetchCurrentResourcesZone();
    unlockDatas.push_back(&unlockData);
    if (!isUnlocked) CheckUnlockedTiles();
  }

  // Unlocks as restoring when a tile that a data opens was already saved as unlocked.
  void CheckUnlockedTiles() {
    Tile* tile = parentTile.Get();
    if (tile == nullptr || mapManager == nullptr) return;
    for (std::size_t i = 0; i < unlockDatas.size(); ++i) {
      if (unlockDatas[i]->CheckUnlockedTiles(*mapManager, *tile)) OnUnlock(true);
    }
  }

  void OnPreUnlock(bool isInitializing) override {
    Tile* tile = parentTile.Get();
    if (tile == nullptr || mapManager == nullptr) return;
    for (std::size_t i = 0; i < unlockDatas.size(); ++i) unlockDatas[i]->PreUnlock(*mapManager, *tile, isInitializing);
  }

  void OnUnlock(bool isInitializing) override {
    UnlockZone::OnUnlock(isInitializing);
    Tile* tile = parentTile.Get();
    if (tile == nullptr) {
      engine::Log::Error("[TileUnlockZone] '" + gameObject().name() + "' stands on no tile: nothing to open.");
      return;
    }
    if (!isInitializing && gameDataManager != nullptr && mapManager != nullptr) {
      gameDataManager->SaveLastUnlockedTile(*mapManager, *tile);
      gameDataManager->SaveLastInteractedTile(*tile);
    }
    if (mapManager == nullptr) return;
    for (std::size_t i = 0; i < unlockDatas.size(); ++i) unlockDatas[i]->Unlock(*mapManager, *tile, isInitializing);
  }

  // One icon flies from the player to the point in front of the zone.
  void PopParticles(CurrencySOImpl* currency, FlightCallback callback) override {
    const glm::vec3 target = transform().position() + FlightDistanceInFront * transform().forward();
    if (resourceAnimationPlayerToTile == nullptr) {
      engine::Log::Warning("[TileUnlockZone] '" + gameObject().name() + "' has no flight animation; the portion lands at once.");
      if (callback) callback();
      return;
    }
    resourceAnimationPlayerToTile->PopParticles(currency, 1, FlightSeconds, target, std::move(callback));
  }

  // The label stands out from the tile's centre beyond the zone, a little above it.
  void UpdatePosObjective() override {
    ResourceGoalPanel* label = objectiveLabel.Get();
    if (label == nullptr) return;
    Tile* tile = parentTile.Get();
    const glm::vec3 position = transform().position();
    glm::vec3 outward(0.0f);
    if (tile != nullptr) {
      const glm::vec3 fromCentre = position - tile->transform().position();
      const float length = glm::length(fromCentre);
      if (length > 1e-5f) outward = fromCentre / length;
    }
    label->Initialize(tile, position + LabelDistanceOut * outward + glm::vec3(0.0f, LabelHeight, 0.0f));
  }

 protected:
  ResourceAnimationPlayerToTile* resourceAnimationPlayerToTile = nullptr;
  std::vector<UnlockData<TDirection>*> unlockDatas;
};

}  // namespace pellora
