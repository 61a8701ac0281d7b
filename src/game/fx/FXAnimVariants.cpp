/*
 * Supplies the scale, alpha, colour, rotation and position variants of the animation base. Each
 * one blends from a start to an end value by the curve's result, either at once in Sample or over
 * time by handing Run a step and a finish function. Alpha and colour clamp the curve to 0..1;
 * scale, rotation and position do not, so their curves may overshoot the end.
 */
#include "game/fx/FXAnimVariants.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace pellora {
namespace {

glm::quat FromEulerDegrees(const glm::vec3& degrees) { return engine::Transform::EulerToQuaternion(degrees); }

// Blends component by component and scales back to unit length. When the sum is too short to
// normalise, it returns a instead of dividing by almost 0.
glm::quat Nlerp(glm::quat a, glm::quat b, float t) {
  if (glm::dot(a, b) < 0) b = -b;  // the short way round
  glm::quat q = a * (1 - t) + b * t;
  float len = glm::length(q);
  return len > 1e-6f ? q / len : a;
}

}  // namespace

// ScaleAnim ---------------------------------------------------------------------------------------------

void ScaleAnim::Awake() {
  const glm::vec3 authored = transform().localScale();
  // The authored scale is taken as 75% of the base here: an authored 0.9 gives a base of 1.2, and
  // the animation shrinks from 1.2 to 0.9 unless a custom end scale is set.
  if (m_Percentage) m_BaseScale = authored / 0.75f;
  if (!m_CustomEndScale) endScale = authored;
}

void ScaleAnim::Sample(float t) {
  float c = EvaluateCurve(m_Curve, t, false);
  // An unclamped curve value of 1.1 between a base of 0 and an end of 1 gives 1.1, which lets a
  // button pop past its size and settle.
  transform().SetLocalScale(m_BaseScale + (endScale - m_BaseScale) * c);
}

engine::Sequence ScaleAnim::AnimateSequence(Callback callback) {
  return Run(
      this, m_Duration, &m_Curve, false,
      [this](float c) { transform().SetLocalScale(m_BaseScale + (endScale - m_BaseScale) * c); },
      [this] { transform().SetLocalScale(endScale); }, std::move(callback));
}

// CanvasGroupAlphaAnim ----------------------------------------------------------------------------------

void CanvasGroupAlphaAnim::Sample(float t) {
  if (canvasGroup == nullptr) return;
  // Clamping keeps the alpha between its two ends: from 0 to 0.8, a curve value of 1.2 counts as 1
  // and gives 0.8.
  canvasGroup->SetAlpha(startAlpha + (endAlpha - startAlpha) * EvaluateCurve(curve, t, true));
}

engine::Sequence CanvasGroupAlphaAnim::AnimateSequence(Callback callback) {
  return Run(
      this, duration, &curve, true,
      [this](float c) {
        // Checked inside the step, so a run without a group still takes its full duration and
        // calls back.
        if (canvasGroup != nullptr) canvasGroup->SetAlpha(startAlpha + (endAlpha - startAlpha) * c);
      },
      [this] {
        if (canvasGroup != nullptr) canvasGroup->SetAlpha(endAlpha);
      },
      std::move(callback));
}

// ColorAnim ---------------------------------------------------------------------------------------------

void ColorAnim::Sample(float t) {
  if (graphic == nullptr) return;
  graphic->SetColor(startColor + (endColor - startColor) * EvaluateCurve(curve, t, true));
}

engine::Sequence ColorAnim::AnimateSequence(Callback callback) {
  return Run(
      this, duration, &curve, true,
      [this](float c) {
        if (graphic != nullptr) graphic->SetColor(startColor + (endColor - startColor) * c);
      },
      [this] {
        if (graphic != nullptr) graphic->SetColor(endColor);
      },
      std::move(callback));
}

// RotateAnim --------------------------------------------------------------------------------------------

void RotateAnim::Sample(float t) {
  float c = EvaluateCurve(m_Curve, t, false);
  // Both ends become quaternions before blending, so the turn takes the short way: from 0 to 270
  // degrees about one axis it goes 90 degrees backwards, and from 0 to 360 it does not move.
  transform().SetLocalRotation(Nlerp(FromEulerDegrees(m_BaseLocalRotation), FromEulerDegrees(m_EndLocalRotation), c));
}

engine::Sequence RotateAnim::AnimateSequence(Callback callback) {
  return Run(
      this, m_Duration, &m_Curve, false,
      [this](float c) {
        transform().SetLocalRotation(
            Nlerp(FromEulerDegrees(m_BaseLocalRotation), FromEulerDegrees(m_EndLocalRotation), c));
      },
      [this] { Sample(1); }, std::move(callback));
}

// TransformAnim -----------------------------------------------------------------------------------------

void TransformAnim::Sample(float t) {
  transform().SetLocalPosition(transform().localPosition() + m_LocalOffset * EvaluateCurve(m_Curve, t, false));
}

engine::Sequence TransformAnim::AnimateSequence(Callback callback) {
  // The end position is fixed when the run starts. The run's ends are kept on the component (a new run
  // stops the one before), so that the steps capture only `this` and fit in std::function's own room.
  runStart_ = transform().localPosition();
  // With a start y of 2 and an offset of 1, a curve value of 0.5 puts the object at 2.5, and the
  // finish step puts it at 3.
  runEnd_ = runStart_ + m_LocalOffset;
  return Run(
      this, m_Duration, &m_Curve, false,
      [this](float c) { transform().SetLocalPosition(runStart_ + (runEnd_ - runStart_) * c); },
      [this] { transform().SetLocalPosition(runEnd_); }, std::move(callback));
}

}  // namespace pellora
