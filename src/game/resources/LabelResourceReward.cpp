#include "game/resources/LabelResourceReward.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/save/CurrencySOImpl.h"

namespace pellora {

void LabelResourceReward::Awake() {
  // The inline currency icons are drawn flat and unshaded, like the curved sprites of the interface.
  if (text == nullptr) return;
  std::vector<engine::MeshRenderer*> renderers;
  text->gameObject().GetComponentsInChildren(renderers, true);
  for (engine::MeshRenderer* renderer : renderers) renderer->SetMaterial(engine::MeshMaterial::Unlit);
}

void LabelResourceReward::Play(int valueOnHit, CurrencySOImpl* currency, std::function<void()> callback) {
  if (text != nullptr) {
    // Written into a kept buffer: a label pops at every hit.
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", valueOnHit);
    line_.assign("+").append(digits, static_cast<std::size_t>(std::max(n, 0)));
    if (currency != nullptr) line_.append("<sprite name=").append(currency->currencyName).append("_Curved>");
    text->AssignText(line_);
  }
  const unsigned playId = ++playId_;
  callback_ = std::move(callback);
  remaining_ = 0;
  for (FXAnim* anim : fxAnims) remaining_ += anim != nullptr ? 1 : 0;
  if (remaining_ == 0) {
    OnAnimFinished(playId);
    return;
  }
  ++remaining_;  // held until every animation has started, in case one ends at once
  for (FXAnim* anim : fxAnims) {
    if (anim != nullptr) anim->Play([this, playId] { OnAnimFinished(playId); });
  }
  OnAnimFinished(playId);
}

void LabelResourceReward::OnAnimFinished(unsigned playId) {
  if (playId != playId_) return;
  if (remaining_ > 0) --remaining_;
  if (remaining_ > 0) return;
  std::function<void()> callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback();
}

}  // namespace pellora
