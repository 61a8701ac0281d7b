#include "game/ui/WorldTooltip.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/fx/FXAnim.h"

namespace pellora {

void WorldTooltip::Start() {
  if (plays_ > 0) return;
  for (FXAnim* anim : fxAnims) {
    if (anim != nullptr) anim->Sample(1);
  }
}

void WorldTooltip::Play(const std::string& text, std::function<void()> callback) {
  if (label != nullptr) label->SetText(text);
  ++plays_;
  std::vector<FXAnim*> anims;
  for (FXAnim* anim : fxAnims) {
    // Each animation plays once: a list naming one twice would otherwise drop the first play's end.
    if (anim != nullptr && std::find(anims.begin(), anims.end(), anim) == anims.end()) anims.push_back(anim);
  }
  // A play started again drops the callbacks of the one it replaces (FXAnim.Play drops them too).
  run_ = std::make_shared<int>(static_cast<int>(anims.size()));
  std::weak_ptr<int> run = run_;
  auto done = std::make_shared<std::function<void()>>(std::move(callback));
  for (FXAnim* anim : anims) {
    anim->Play([run, done] {
      std::shared_ptr<int> left = run.lock();
      if (left == nullptr || *left <= 0) return;
      if (--*left == 0 && *done) (*done)();
    });
  }
}

bool WorldTooltip::IsPlaying() const {
  for (FXAnim* anim : fxAnims) {
    if (anim != nullptr && anim->IsPlaying()) return true;
  }
  return false;
}

}  // namespace pellora
