// Put on a tile (or under it), asks for the congratulations burst when the tile opens in play, never
// while the world is restored. `m_When` narrows the tiles that deserve it, so that a description can put
// one on every tile of a biome: the first tile of its biome to open in this world, or the tile whose
// opening leaves no tile of the world closed. With `ON_CALL` the tile's opening shows nothing: the burst
// comes from the operation "Congratulate" (a quest's reaction: the world finished), never while restoring.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"

namespace pellora {

class CongratulationsView;
class Tile;

enum class ECongratulationsWhen { ALWAYS, NEW_BIOME, WORLD_COMPLETE, ON_CALL };

class ShowCongratulations : public engine::Component, public engine::di::Injectable {
 public:
  // Authored.
  std::string m_Word;  // the burst's word; the view's own when empty
  ECongratulationsWhen m_When = ECongratulationsWhen::ALWAYS;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void OnDestroy() override;
  bool InvokeOperation(const std::string& name) override { return InvokeFlaggedOperation(name, false); }
  bool InvokeFlaggedOperation(const std::string& name, bool isInitializing) override;

  // Whether the tile's opening, now, deserves the burst (the tile is already counted as open).
  bool Deserves() const;

 private:
  void OnTileActivated(bool isInitializing);
  void Burst();

  CongratulationsView* view = nullptr;
  engine::Ref<Tile> tile;
  engine::EventToken activateToken = 0;
};

}  // namespace pellora
