// A free-standing unlock zone placed on a tile by hand (not at a tile's edge) that plays a scenario when
// paid: a bridge repaired for planks, a character woken for coins. It opens with its tile (restoring with
// the tile's flag), saves what was paid per currency in the world store under the tile's tag, "_EVENT_",
// its tag, and the currency's name, so that a zone paid in part resumes after a restart; a zone found paid
// at load is unlocked as restoring and plays its scenario as restoring.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/unlock/UnlockZone.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace pellora {

class ResourceAnimationPlayerToTile;
class Scenario;

class UnlockEventZone : public UnlockZone {
 public:
  static constexpr float FlightSeconds = 0.75f;

  // Authored.
  engine::Transform* m_ObjectivePosition = nullptr;        // where the objective label stands
  engine::Transform* m_EndCurrencyAnimPosition = nullptr;  // where the resource flights land
  std::vector<CurrencyObjective> m_Currencies;
  std::string m_Tag;  // names the event within its tile
  Scenario* m_Scenario = nullptr;

  void Init() override;
  void Activate(bool isInitializing) override;
  void Deactivate() override;
  void OnUnlock(bool isInitializing) override;
  void FetchCurrentResourcesZone() override;
  void UpdatePosObjective() override;
  void SaveCurrentResourcesZone() override;
  void PopParticles(CurrencySOImpl* currency, FlightCallback callback) override;

  // The world store key of one objective's paid amount (its target is at the key + "_Objective").
  std::string GetDataManagerKey(const CurrencySOImpl* currency) const;
  // The same key written into `out` (its room reused).
  void WriteDataManagerKey(const CurrencySOImpl* currency, std::string& out) const;

  // Every event zone paid in play (not while restoring), after its scenario started.
  static inline engine::Event<UnlockEventZone&> OnAnyEventZoneUnlocked;

 protected:
  void OnDestroy() override;

 private:
  std::string saveKey_;  // the keys of the save being written, their room kept
  std::string saveObjectiveKey_;
  ResourceAnimationPlayerToTile* m_ResourceAnimationPlayerToTile = nullptr;
  engine::Ref<engine::MeshRenderer> m_SpriteRendererZone;
  engine::Ref<Tile> subscribedTile;
  engine::EventToken tileToken = 0;
  bool didInit = false;
};

}  // namespace pellora
