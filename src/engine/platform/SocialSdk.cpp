#include "engine/platform/SocialSdk.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/platform/MainThreadCallbacks.h"

namespace engine::platform {

SocialSdk::SocialSdk(Runtime& runtime) : runtime_(runtime) {}

void SocialSdk::Init(std::function<void()> onInitComplete) {
  ++initCount_;
  // The SDK lives as long as the runtime, and so does the queue that runs this.
  runtime_.System<MainThreadCallbacks>().Post([this, callback = std::move(onInitComplete)] {
    initialized_ = true;
    if (callback) callback();
  });
}

void SocialSdk::SetAdvertiserTrackingEnabled(bool enabled) {
  advertiserTrackingCalls_.push_back(enabled);
}

}  // namespace engine::platform
