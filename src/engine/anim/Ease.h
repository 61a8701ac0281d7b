// The standard easing functions of tween libraries: a progress in [0, 1] mapped to an eased progress.
// Back and elastic eases leave [0, 1] on the way (overshoot); every ease maps 0 to 0 and 1 to 1.
#pragma once

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The overshoot of the back eases that tween libraries use by default (about 10 %).
inline constexpr float kDefaultOvershoot = 1.70158f;

// `t` is clamped to [0, 1]. `overshoot` shapes the back eases only.
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot);

// "OutBack" -> Ease::OutBack; false for an unknown name (content files name eases).
bool ParseEase(const char* name, Ease& out);

}  // namespace engine
