// The current and next level (shown counted from 1) and the progress bar of a level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class RectTransform;
}

namespace pellora {

class DisplayUI;
class ILevel;
class ProgressBarUI;

class LevelProgressUI : public engine::Component {
 public:
  // Authored.
  engine::RectTransform* Rect = nullptr;
  DisplayUI* currentLevelText = nullptr;
  DisplayUI* nextLevelText = nullptr;
  ProgressBarUI* progressBar = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // The level must outlive the widget.
  void Bind(ILevel& level);

 private:
  void Refresh();
  void Unbind();

  ILevel* level = nullptr;
  engine::EventToken progressionToken = 0;
  engine::EventToken levelToken = 0;
};

}  // namespace pellora
