// The trail behind a tutorial hand, and its outline: cleared and switched on when shown, cleared and
// switched off when hidden.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TrailRenderer;
}

namespace pellora {

class TutoTrailUI : public engine::Component {
 public:
  // Authored.
  engine::TrailRenderer* trail = nullptr;
  engine::TrailRenderer* outline = nullptr;

  void Show();
  void Hide();
};

}  // namespace pellora
