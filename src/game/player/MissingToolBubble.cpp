/*
 * Shows one of two pictures depending on the level, then starts the animations and waits for them
 * with a shared counter.
 */
#include "game/player/MissingToolBubble.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/fx/FXAnim.h"

namespace pellora {

void MissingToolBubble::Configure(const ToolSO::Upgrade& toolUpgrade, int level) {
  const bool withMessage = level > 0;
  if (toolImageNoMessage != nullptr) {
    toolImageNoMessage->gameObject().SetActive(!withMessage);
    if (!withMessage) toolImageNoMessage->sprite = toolUpgrade.sprite;
  }
  if (toolImageWithMessage != nullptr) {
    toolImageWithMessage->gameObject().SetActive(withMessage);
    if (withMessage) toolImageWithMessage->sprite = toolUpgrade.sprite;
  }
  if (withMessage && message != nullptr) message->SetText("LVL " + std::to_string(level));
}

void MissingToolBubble::Play(std::function<void()> callback) {
  // Null entries are left out of the count, since they never end and would keep it above zero.
  int count = 0;
  for (FXAnim* anim : fxAnims) count += anim != nullptr ? 1 : 0;
  if (count == 0) return;
  struct Countdown {
    int remaining;
    std::function<void()> callback;
  };
  // Each animation's callback shares ownership of the counter, which therefore outlives this
  // method. The full count is set before the first Play, so with three animations one that ends at
  // once leaves 2 and cannot trigger the callback early.
  auto countdown = std::make_shared<Countdown>(Countdown{count, std::move(callback)});
  for (FXAnim* anim : fxAnims) {
    if (anim == nullptr) continue;
    anim->Play([countdown] {
      if (--countdown->remaining == 0 && countdown->callback) countdown->callback();
    });
  }
}

void MissingToolBubble::Play(const ToolSO::Upgrade& toolUpgrade, int level, std::function<void()> callback) {
  Configure(toolUpgrade, level);
  Play(std::move(callback));
}

}  // namespace pellora
