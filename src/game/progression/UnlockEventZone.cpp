/*
 * Ties an unlock zone to its tile and to the world store. Init sets the objectives, loads the paid
 * amounts, then either waits for the tile to open or activates at once on an open tile. The base
 * class's unlocking reaches OnUnlock, which plays the scenario, while loading and saving build the
 * same key per currency, so an amount is read back from where it was written.
 */
#include "game/progression/UnlockEventZone.h"

#include <fmt/format.h>

#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/progression/Scenario.h"
#include "game/resources/ResourceAnimationPlayerToTile.h"
#include "game/save/CurrencySOImpl.h"
#include "game/save/KeyValueJsonStore.h"
#include "game/unlock/ResourceGoalPanel.h"
#include "game/world/GameDataManager.h"
#include "game/world/Tile.h"

namespace pellora {

void UnlockEventZone::Init() {
  if (didInit) return;
  // Set before anything else, because FetchCurrentResourcesZone may call Init again and that
  // nested call must return at once.
  didInit = true;
  m_ResourceAnimationPlayerToTile = GetComponent<ResourceAnimationPlayerToTile>();
  m_SpriteRendererZone = GetComponent<engine::MeshRenderer>();
  SetCurrencyObjectives(m_Currencies);
  UnlockZone::Init();
  // Runs before the AllReached test below, which has to judge the saved amounts and not the
  // authored start.
  FetchCurrentResourcesZone();
  Tile* tile = parentTile.Get();
  if (tile == nullptr) {
    engine::Log::Error("[UnlockEventZone] '" + gameObject().name() + "' stands on no tile: it never opens.");
    return;
  }
  if (!tile->IsUnlocked()) {
    // The zone opens with its tile, restoring when the tile is restored.
    engine::Ref<UnlockEventZone> self(this);
    tileToken = tile->OnActivate.Add([self](bool isInitializing) {
      if (UnlockEventZone* zone = self.Get()) zone->Activate(isInitializing);
    });
    // Remembered only when a subscription was made, so OnDestroy has nothing to remove for a tile
    // that was already open.
    subscribedTile = tile;
  } else if (!AllReached()) {
    // The tile is open already, so the zone activates directly; one with every objective reached
    // is not activated here.
    Activate(false);
  }
}

void UnlockEventZone::OnDestroy() {
  if (Tile* tile = subscribedTile.Get()) tile->OnActivate.Remove(tileToken);
  subscribedTile.Reset();
  UnlockZone::OnDestroy();
}

void UnlockEventZone::Activate(bool isInitializing) {
  UnlockZone::Activate(isInitializing);
  if (isUnlocked) return;  // found paid: no marking
  if (engine::MeshRenderer* marking = m_SpriteRendererZone.Get()) marking->SetEnabled(true);
}

void UnlockEventZone::Deactivate() {
  UnlockZone::Deactivate();
  if (engine::MeshRenderer* marking = m_SpriteRendererZone.Get()) marking->SetEnabled(false);
}

void UnlockEventZone::OnUnlock(bool isInitializing) {
  UnlockZone::OnUnlock(isInitializing);
  if (m_Scenario != nullptr) m_Scenario->Play(isInitializing);
  // A restored unlock replays the scenario as restoring but is not announced to listeners.
  if (!isInitializing) OnAnyEventZoneUnlocked.Invoke(*this);
}

std::string UnlockEventZone::GetDataManagerKey(const CurrencySOImpl* currency) const {
  std::string key;
  WriteDataManagerKey(currency, key);
  return key;
}

// For a tile at integer position (3, -2), tag "bridge" and currency "Wood" the key is
// "TILE_3_-2_EVENT_bridge__Wood". A null currency leaves it ending in "__". Changing this format
// would orphan amounts already saved.
void UnlockEventZone::WriteDataManagerKey(const CurrencySOImpl* currency, std::string& out) const {
  // "TILE_x_y_EVENT_<tag>__<currency>", written without building the parts apart.
  out.clear();
  if (const Tile* tile = parentTile.Get()) {
    fmt::format_to(std::back_inserter(out), "TILE_{0}_{1}", tile->Position().x, tile->Position().y);
  } else {
    out.append("TILE_NONE");
  }
  out.append("_EVENT_").append(m_Tag).append("__");
  if (currency != nullptr) out.append(currency->CurrencyName());
}

void UnlockEventZone::FetchCurrentResourcesZone() {
  if (!isInitialized) Init();
  const KeyValueJsonStore* store = gameDataManager != nullptr ? gameDataManager->GetWorldData() : nullptr;
  if (store != nullptr && parentTile.Get() != nullptr) {
    for (CurrencyObjective& objective : Objectives()) {
      const std::string key = GetDataManagerKey(objective.currency);
      // A currency with no saved entry keeps the amount it has.
      if (store->Contains(key)) objective.Fetch(*store, key);
    }
  }
  RaiseInitialization();
  // Unlocked once: its scenario is not played again by a later fetch.
  if (isUnlocked) return;
  UnlockZone::FetchCurrentResourcesZone();
}

void UnlockEventZone::SaveCurrentResourcesZone() {
  KeyValueJsonStore* store = gameDataManager != nullptr ? gameDataManager->GetWorldData() : nullptr;
  // Without a tile the key would start with "TILE_NONE", which zones of equal tag and currency
  // would share, so nothing is written.
  if (store == nullptr || parentTile.Get() == nullptr) {
    engine::Log::Error("[UnlockEventZone] '" + gameObject().name() +
                       "': no world store or tile; its progress is not saved.");
    return;
  }
  for (const CurrencyObjective& objective : CurrencyObjectives()) {
    WriteDataManagerKey(objective.currency, saveKey_);
    // Derived from saveKey_, so it must follow the line above.
    CurrencyObjective::WriteObjectiveKey(saveKey_, saveObjectiveKey_);
    objective.Save(*store, saveKey_, saveObjectiveKey_);
  }
}

void UnlockEventZone::UpdatePosObjective() {
  ResourceGoalPanel* label = objectiveLabel.Get();
  if (label == nullptr) return;
  const glm::vec3 position =
      m_ObjectivePosition != nullptr ? m_ObjectivePosition->position() : transform().position();
  label->Initialize(parentTile.Get(), position);
}

void UnlockEventZone::PopParticles(CurrencySOImpl* currency, FlightCallback callback) {
  const glm::vec3 target =
      m_EndCurrencyAnimPosition != nullptr ? m_EndCurrencyAnimPosition->position() : transform().position();
  if (m_ResourceAnimationPlayerToTile == nullptr) {
    engine::Log::Warning("[UnlockEventZone] '" + gameObject().name() +
                         "' has no flight animation; the portion lands at once.");
    // Whoever waits for the landing is still called, only without the delay.
    if (callback) callback();
    return;
  }
  m_ResourceAnimationPlayerToTile->PopParticles(currency, 1, FlightSeconds, target, std::move(callback));
}

}  // namespace pellora
