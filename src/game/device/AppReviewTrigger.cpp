/*
 * Subscribes to the activation event of the tile above it in Awake and, on a real unlock, asks the
 * review manager directly or through a delayed sequence.
 */
#include "game/device/AppReviewTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/device/AppReviewManager.h"
#include "game/world/Tile.h"

namespace pellora {

void AppReviewTrigger::Inject(const engine::di::Container& container) {
  // May stay null, in which case an unlock asks for nothing.
  appReviewManager_ = container.TryResolve<AppReviewManager>();
}

void AppReviewTrigger::Awake() {
  tile_ = gameObject().GetComponentInParent<Tile>();
  if (tile_ == nullptr) {
    engine::Log::Error("[AppReviewTrigger] " + gameObject().name() + " is on no tile; it never asks for a review");
    return;
  }
  token_ = tile_->OnActivate.Add([this](bool isInitializing) {
    if (isInitializing || appReviewManager_ == nullptr) return;
    if (useDelay && delay > 0) {
      StartSequence(RequestLater(this, delay));
    } else {
      appReviewManager_->RequestAppReview();
    }
  });
}

void AppReviewTrigger::OnDestroy() {
  // The handler captures this component, so it must be removed before the component goes;
  // otherwise a later activation would call into a destroyed object.
  if (tile_ != nullptr) tile_->OnActivate.Remove(token_);
}

engine::Sequence AppReviewTrigger::RequestLater(AppReviewTrigger* self, float seconds) {
  co_await engine::Wait(seconds);
  if (self->appReviewManager_ != nullptr) self->appReviewManager_->RequestAppReview();
}

}  // namespace pellora
