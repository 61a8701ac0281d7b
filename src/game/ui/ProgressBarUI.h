// A progress bar of three filled images (the progress, and a see-through fill and empty part) and a
// percentage label. SetProgression tweens the fills over 0.1 s; SetProgessionRaw sets them at once.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace pellora {

class ProgressBarUI : public engine::Component {
 public:
  // Authored.
  engine::RectTransform* Rect = nullptr;
  engine::Image* progressionImage = nullptr;
  engine::Image* transparentImageFill = nullptr;
  engine::Image* transparentImageEmpty = nullptr;
  engine::Text* progressionText = nullptr;

  static constexpr float kTweenDuration = 0.1f;

  void Awake() override;
  void SetProgessionRaw(float progression);
  void SetProgression(float progression);

  // "42%" for 0.42; a progress of 0.426 reads 43%.
  static std::string FormatPercent(float progression);

 private:
  void SetText(float progression);
};

}  // namespace pellora
