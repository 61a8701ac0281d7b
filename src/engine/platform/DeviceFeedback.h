// The phone's vibrations and the store's in-app review flow, on the desktop: what the game asks is
// counted and told to listeners (the trace), and the review flow answers as a store that may or may not
// show its dialog. One per runtime: runtime.System<DeviceFeedback>(). Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace engine {
class Runtime;
}

namespace engine::platform {

class DeviceFeedback {
 public:
  explicit DeviceFeedback(Runtime& runtime);

  // A short vibration of a named kind ("LightImpact" ...), or a continuous one.
  void Vibrate(const std::string& kind);
  void VibrateContinuous(float intensity, float sharpness, float durationSeconds);
  int Vibrations() const { return vibrations_; }

  // The review flow: a request, answered in the next frame (empty error: the information to launch it
  // with), then the launch, answered the same way. Whether the store shows its dialog is its own choice.
  void RequestReviewFlow(std::function<void(const std::string& error, const std::string& reviewInfo)> answer);
  void LaunchReviewFlow(const std::string& reviewInfo, std::function<void(const std::string& error)> answer);
  int ReviewsLaunched() const { return reviewsLaunched_; }
  // Test hook: the next requests fail with this error name.
  void FailReviewsWith(std::string error) { reviewError_ = std::move(error); }

  Event<const std::string&> onVibrate;
  Event<> onReviewLaunched;

 private:
  Runtime& runtime_;
  int vibrations_ = 0;
  int reviewsLaunched_ = 0;
  std::string reviewError_;
};

}  // namespace engine::platform
