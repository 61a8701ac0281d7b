// The five appearance animations: scale, canvas-group alpha, graphic colour, local rotation and local
// position. Their fields are authored; see FXAnim for how they run.
#pragma once

#include <glm/glm.hpp>

#include "game/fx/FXAnim.h"

namespace engine {
class CanvasGroup;
class Graphic;
}  // namespace engine

namespace pellora {

// Curve value unclamped (may overshoot).
class ScaleAnim : public FXAnim {
 public:
  float m_Duration = 0.25f;
  glm::vec3 m_BaseScale{0};
  bool m_Percentage = false;
  engine::AnimationCurve m_Curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  bool m_CustomEndScale = false;
  glm::vec3 endScale{1};

  // By default the animation ends at the scale the object was authored with.
  void Awake() override;
  void Sample(float t) override;
  engine::Sequence AnimateSequence(Callback callback) override;
};

// Curve value clamped to 0..1.
class CanvasGroupAlphaAnim : public FXAnim {
 public:
  engine::CanvasGroup* canvasGroup = nullptr;
  float duration = 0.25f;
  float startAlpha = 0;
  float endAlpha = 1;
  engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);

  void Sample(float t) override;
  engine::Sequence AnimateSequence(Callback callback) override;
};

// Curve value clamped to 0..1; the four channels interpolate independently.
class ColorAnim : public FXAnim {
 public:
  engine::Graphic* graphic = nullptr;
  float duration = 0.25f;
  glm::vec4 startColor{1};
  glm::vec4 endColor{1};
  engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);

  void Sample(float t) override;
  engine::Sequence AnimateSequence(Callback callback) override;
};

// Between two local rotations (Euler degrees), normalised linear interpolation; curve unclamped.
class RotateAnim : public FXAnim {
 public:
  float m_Duration = 0.25f;
  glm::vec3 m_BaseLocalRotation{0};
  glm::vec3 m_EndLocalRotation{0};
  engine::AnimationCurve m_Curve = engine::AnimationCurve::Linear(0, 0, 1, 1);

  void Sample(float t) override;
  engine::Sequence AnimateSequence(Callback callback) override;
};

// From the local position at the start of the run to that position plus the offset; curve unclamped.
class TransformAnim : public FXAnim {
 public:
  float m_Duration = 0.25f;
  glm::vec3 m_LocalOffset{0};
  engine::AnimationCurve m_Curve = engine::AnimationCurve::Linear(0, 0, 1, 1);

  // Offsets from wherever the object stands now.
  void Sample(float t) override;
  engine::Sequence AnimateSequence(Callback callback) override;

 private:
  glm::vec3 runStart_{0};  // where the current run started and ends
  glm::vec3 runEnd_{0};
};

}  // namespace pellora
