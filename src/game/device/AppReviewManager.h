// Asks the store's in-app review flow for a review, as one async job: request the flow, then launch it;
// a failure of either step is logged with its error's name and ends the request. Whether the store shows
// its dialog is the store's choice. AppReviewTrigger asks when the player unlocks its tile.
#pragma once

#include <memory>

namespace engine::platform {
class DeviceFeedback;
}

namespace pellora {

class AsyncJobExecutor;

class AppReviewPlatform {
 public:
  virtual ~AppReviewPlatform() = default;
  virtual void RequestAppReviewPopup() = 0;
};

class AppReviewPlatformAndroid final : public AppReviewPlatform {
 public:
  // Both must outlive it.
  AppReviewPlatformAndroid(AsyncJobExecutor& asyncJobExecutor, engine::platform::DeviceFeedback& store);
  void RequestAppReviewPopup() override;

 private:
  AsyncJobExecutor& asyncJobExecutor_;
  engine::platform::DeviceFeedback& store_;
};

class AppReviewManager {
 public:
  explicit AppReviewManager(std::unique_ptr<AppReviewPlatform> platform) : platform_(std::move(platform)) {}
  void RequestAppReview() { platform_->RequestAppReviewPopup(); }

 private:
  std::unique_ptr<AppReviewPlatform> platform_;
};

}  // namespace pellora
