// The game clock, sampled once per frame by the runtime so that every component and sequence of a frame
// sees the same time. Scaled time stops at time scale 0; unscaled ("realtime") time never does.
#pragma once

#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  std::int64_t frameCount = 0;
  std::int64_t fixedStepCount = 0;
  bool inFixedStep = false;
};
}  // namespace detail

class Time {
 public:
  static float DeltaTime() { return state_.inFixedStep ? state_.fixedDeltaTime : state_.deltaTime; }
  static float UnscaledDeltaTime() { return state_.unscaledDeltaTime; }
  static float FixedDeltaTime() { return state_.fixedDeltaTime; }
  // Scaled seconds since the runtime started (the fixed-step clock inside a fixed step).
  static double TimeSinceStart() { return state_.inFixedStep ? state_.fixedTime : state_.time; }
  static double UnscaledTime() { return state_.unscaledTime; }
  static double FixedTime() { return state_.fixedTime; }
  static float TimeScale() { return state_.timeScale; }
  static void SetTimeScale(float scale) { state_.timeScale = scale < 0 ? 0 : scale; }
  static std::int64_t FrameCount() { return state_.frameCount; }
  static std::int64_t FixedStepCount() { return state_.fixedStepCount; }
  static bool InFixedStep() { return state_.inFixedStep; }

 private:
  friend class Runtime;
  static inline detail::TimeState state_{};
};

}  // namespace engine
