/*
 * Listens for the opening of the nearest tile above it, lets Deserves judge that opening, and has
 * Burst pass the word to the injected view. The named operation goes straight to Burst, so
 * `m_When` has no say in it.
 */
#include "game/ui/ShowCongratulations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/CongratulationsView.h"
#include "game/world/BiomeInfo.h"
#include "game/world/Map.h"
#include "game/world/Tile.h"

namespace pellora {

void ShowCongratulations::Inject(const engine::di::Container& container) {
  view = container.TryResolve<CongratulationsView>();
}

void ShowCongratulations::Awake() {
  Tile* parent = gameObject().GetComponentInParent<Tile>();
  if (parent == nullptr) {
    engine::Log::Warning("[ShowCongratulations] " + name() + " is not on a tile: it never shows");
    return;
  }
  tile = parent;
  // The handler keeps a Ref instead of `this`, so a call that comes when the component is gone
  // finds null and does nothing.
  engine::Ref<ShowCongratulations> self(this);
  activateToken = parent->OnActivate.Add([self](bool isInitializing) {
    if (ShowCongratulations* show = self.Get()) show->OnTileActivated(isInitializing);
  });
}

void ShowCongratulations::OnDestroy() {
  // A token of 0 means Awake found no tile and nothing was subscribed.
  if (Tile* t = tile.Get(); t != nullptr && activateToken != 0) t->OnActivate.Remove(activateToken);
}

bool ShowCongratulations::InvokeFlaggedOperation(const std::string& name, bool isInitializing) {
  if (name != "Congratulate") return false;
  // While initializing the name still counts as handled: true is returned, only the burst is left
  // out.
  if (!isInitializing) Burst();
  return true;
}

void ShowCongratulations::OnTileActivated(bool isInitializing) {
  if (isInitializing || !Deserves()) return;
  Burst();
}

void ShowCongratulations::Burst() {
  if (view == nullptr) {
    engine::Log::Warning("[ShowCongratulations] No congratulations view is bound: " + name() +
                         " shows nothing");
    return;
  }
  view->Congratulate(m_Word);
}

bool ShowCongratulations::Deserves() const {
  const Tile* self = tile.Get();
  if (self == nullptr) return false;
  if (m_When == ECongratulationsWhen::ON_CALL) return false;
  if (m_When == ECongratulationsWhen::ALWAYS) return true;
  const Map* map = self->gameObject().GetComponentInParent<Map>();
  if (map == nullptr) return true;
  const BiomeInfo* biome = self->GetBiomeInfo();
  for (const Tile* other : map->RegisteredTiles()) {
    // This tile is already open, so counting it would make NEW_BIOME refuse every tile that has a
    // biome.
    if (other == self) continue;
    if (m_When == ECongratulationsWhen::WORLD_COMPLETE && !other->IsUnlocked()) return false;
    // With two tiles of one biome, the first to open finds the other closed and passes; the second
    // finds the first open and is refused. A tile without a biome matches none and passes.
    if (m_When == ECongratulationsWhen::NEW_BIOME && biome != nullptr && other->IsUnlocked() &&
        other->GetBiomeInfo() != nullptr && other->GetBiomeInfo()->biomeType == biome->biomeType) {
      return false;
    }
  }
  return true;
}

}  // namespace pellora
