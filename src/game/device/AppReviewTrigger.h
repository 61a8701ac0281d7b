// On a tile: when the player unlocks the tile (not when a save restores it), asks for a store review, at
// once or `delay` seconds later.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Sequence.h"
#include "engine/di/Container.h"

namespace pellora {

class AppReviewManager;
class Tile;

class AppReviewTrigger : public engine::Component, public engine::di::Injectable {
 public:
  // Authored.
  bool useDelay = false;
  float delay = 0;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Sequence RequestLater(AppReviewTrigger* self, float seconds);

  AppReviewManager* appReviewManager_ = nullptr;
  Tile* tile_ = nullptr;
  engine::EventToken token_ = 0;
};

}  // namespace pellora
