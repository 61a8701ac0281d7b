// Stand-in for the social SDK: initialisation answers on the main thread in the next frame, and the
// advertiser-tracking flag is recorded. One per runtime: runtime.System<SocialSdk>().
#pragma once

#include <functional>
#include <vector>

namespace engine {
class Runtime;
}

namespace engine::platform {

class SocialSdk {
 public:
  explicit SocialSdk(Runtime& runtime);

  // `onInitComplete` (may be empty) runs in the next frame.
  void Init(std::function<void()> onInitComplete);
  bool IsInitialized() const { return initialized_; }
  void SetAdvertiserTrackingEnabled(bool enabled);

  int InitCount() const { return initCount_; }
  // Every value passed to SetAdvertiserTrackingEnabled, in order.
  const std::vector<bool>& AdvertiserTrackingCalls() const { return advertiserTrackingCalls_; }

 private:
  Runtime& runtime_;
  int initCount_ = 0;
  bool initialized_ = false;
  std::vector<bool> advertiserTrackingCalls_;
};

}  // namespace engine::platform
