// The gauge over the workshop: the tool being made and how far its upgrade has got, or the maxed sign
// once the last level is done. Its animator's "IsProgressVisible" drives the look; a canvas group, when
// authored, shows and hides the gauge without one. It starts hidden.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "game/player/ToolSO.h"

namespace engine {
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
}  // namespace engine

namespace pellora {

class ToolUpgradeProgressUI : public engine::Component {
 public:
  static constexpr int IsProgressVisibleParameterId = engine::Animator::StringToHash("IsProgressVisible");

  // Authored.
  engine::Image* toolImage = nullptr;
  engine::Image* filledImage = nullptr;
  engine::GameObject* maxedLabel = nullptr;
  engine::Animator* animator = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::CanvasGroup* canvasGroup = nullptr;

  void Awake() override;

  void Configure(const ToolSO::Upgrade& upgrade, bool maxed);
  void Progress(bool isVisible, float progress);

  bool IsVisible() const { return visible; }
  bool IsMaxed() const { return maxed; }

 private:
  bool visible = false;
  bool maxed = false;
};

}  // namespace pellora
