/*
 * Counts and announces vibrations and review launches, and hands the review answers to
 * MainThreadCallbacks so that they come in a later frame. Vibrations end in onVibrate at once.
 * Both review steps draw their error from the same reviewError_.
 */
#include "engine/platform/DeviceFeedback.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/MainThreadCallbacks.h"

namespace engine::platform {

DeviceFeedback::DeviceFeedback(Runtime& runtime) : runtime_(runtime) {}

void DeviceFeedback::Vibrate(const std::string& kind) {
  ++vibrations_;
  onVibrate.Invoke(kind);
}

void DeviceFeedback::VibrateContinuous(float intensity, float sharpness, float durationSeconds) {
  ++vibrations_;
  // The numbers carry six decimals, so 0.5, 1 and 0.2 are told as "Continuous 0.500000 1.000000
  // 0.200000".
  onVibrate.Invoke("Continuous " + std::to_string(intensity) + " " + std::to_string(sharpness) + " " +
                   std::to_string(durationSeconds));
}

void DeviceFeedback::RequestReviewFlow(std::function<void(const std::string&, const std::string&)> answer) {
  // The error is copied now: changing reviewError_ before the answer arrives does not alter it.
  const std::string error = reviewError_;
  runtime_.System<MainThreadCallbacks>().Post([answer = std::move(answer), error] {
    if (answer) answer(error, error.empty() ? "review-info" : "");
  });
}

void DeviceFeedback::LaunchReviewFlow(const std::string& reviewInfo, std::function<void(const std::string&)> answer) {
  // An empty reviewInfo fails first, whatever reviewError_ holds.
  const std::string error = reviewInfo.empty() ? "INVALID_REQUEST" : reviewError_;
  if (error.empty()) {
    ++reviewsLaunched_;
    Log::Info("[StoreReview] The store's review dialog is asked for");
    onReviewLaunched.Invoke();
  }
  runtime_.System<MainThreadCallbacks>().Post([answer = std::move(answer), error] {
    if (answer) answer(error);
  });
}

}  // namespace engine::platform
