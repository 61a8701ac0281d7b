/*
 * Shows a tool bubble at a zipline whose tile is open but whose group is still closed. Awake
 * subscribes to both conditions, and each change runs Refresh, which opens the area and listens
 * for entries only in that in-between state. An entry calls Show, which spawns a pooled bubble and
 * hands it a callback that returns it to the pool.
 */
#include "game/transport/ZiplineTooltipSpawner.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/player/MissingToolBubble.h"
#include "game/player/Player.h"
#include "game/player/ToolHolder.h"
#include "game/player/ToolSO.h"
#include "game/resources/PoolManager.h"
#include "game/transport/Zipline.h"
#include "game/transport/ZiplineGroup.h"
#include "game/unlock/InteractableArea.h"
#include "game/world/Tile.h"

namespace pellora {

void ZiplineTooltipSpawner::Awake() {
  if (zipline == nullptr || interactableArea == nullptr) {
    engine::Log::Error("[ZiplineTooltipSpawner] '" + gameObject().name() +
                       "' needs its zipline and its area.");
    return;
  }
  parentTile = zipline->gameObject().GetComponentInParent<Tile>();
  if (Tile* tile = parentTile.Get()) {
    tileToken = tile->OnActivate.Add([this](bool isInitializing) {
      tileActivated = true;
      Refresh(isInitializing);
    });
  }
  if (ZiplineGroup* group = zipline->group) {
    groupActivated = group->IsGroupActivated();
    groupToken = group->OnGroupActivation.Add([this](bool isInitializing) {
      groupActivated = true;
      Refresh(isInitializing);
    });
  } else {
    // Without a group there is nothing to wait for, so Refresh keeps the area closed for good.
    groupActivated = true;
  }
}

void ZiplineTooltipSpawner::OnDestroy() {
  if (Tile* tile = parentTile.Get()) tile->OnActivate.Remove(tileToken);
  if (zipline != nullptr && zipline->group != nullptr) zipline->group->OnGroupActivation.Remove(groupToken);
  if (interactableArea != nullptr) interactableArea->OnAreaEntered.Remove(enterToken);
}

void ZiplineTooltipSpawner::Refresh(bool isInitializing) {
  if (tileActivated && !groupActivated) {
    if (enterToken == 0) enterToken = interactableArea->OnAreaEntered.Add([this] { Show(); });
    interactableArea->Activate(isInitializing);
    return;
  }
  interactableArea->Deactivate();
  interactableArea->OnAreaEntered.Remove(enterToken);
  // Back to 0, the mark for "not subscribed" that the check above relies on before adding a
  // handler.
  enterToken = 0;
}

void ZiplineTooltipSpawner::Show() {
  PoolManager* pool = SingletonMB<PoolManager>::Instance();
  Player* player = Player::Instance();
  const ToolHolder* holder = player != nullptr ? player->GetToolHolder() : nullptr;
  const ToolSO* tool = holder != nullptr ? holder->Tool() : nullptr;
  // The bubble shows the handlebar of the tool the player holds, so without a player, holder or
  // tool nothing appears.
  if (pool == nullptr || tooltipTemplate == nullptr || tool == nullptr) return;
  auto* bubble = pool->Spawn<MissingToolBubble>(*tooltipTemplate, transform().position() + tooltipOffset,
                                                glm::quat(1, 0, 0, 0));
  if (bubble == nullptr) return;
  ++showing;
  // The callback runs later, when the spawner or the bubble may be gone. Both are therefore
  // captured as Refs and checked, and the pool is looked up afresh.
  engine::Ref<ZiplineTooltipSpawner> self(this);
  engine::Ref<MissingToolBubble> shown(bubble);
  bubble->Play(tool->handlebar, 0, [self, shown] {
    // Balances the increment above, so showing counts the bubbles whose callback has not yet run.
    if (ZiplineTooltipSpawner* spawner = self.Get()) --spawner->showing;
    PoolManager* pools = SingletonMB<PoolManager>::Instance();
    if (MissingToolBubble* b = shown.Get(); b != nullptr && pools != nullptr) pools->Release(b->gameObject());
  });
}

}  // namespace pellora
