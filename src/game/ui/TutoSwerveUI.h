// The swerve tutorial's hand: while shown it sweeps from x = -300 to 300 and back, 0.75 s each way.
#pragma once

#include "engine/core/Component.h"
#include "game/ui/ITutoUI.h"

namespace engine {
class RectTransform;
}

namespace pellora {

class TutoTrailUI;

class TutoSwerveUI : public engine::Component, public ITutoUI {
 public:
  // Authored.
  engine::RectTransform* hand = nullptr;
  TutoTrailUI* trail = nullptr;

  void Show() override;
  void Hide() override;
};

}  // namespace pellora
