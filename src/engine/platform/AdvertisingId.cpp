#include "engine/platform/AdvertisingId.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/platform/MainThreadCallbacks.h"
#include "engine/platform/RandomUuid.h"

namespace engine::platform {

AdvertisingId::AdvertisingId(Runtime& runtime) : runtime_(runtime), identifier_(RandomUuidV4()) {}

void AdvertisingId::RequestAdvertisingIdAsync(Callback callback) {
  ++requestCount_;
  if (!callback) return;
  runtime_.System<MainThreadCallbacks>().Post(
      [identifier = identifier_, callback = std::move(callback)] { callback(identifier); });
}

}  // namespace engine::platform
