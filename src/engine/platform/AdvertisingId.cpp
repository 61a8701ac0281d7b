#include "engine/platform/AdvertisingId.h"

#include "engine/platform/Preferences.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/platform/MainThreadCallbacks.h"
#include "engine/platform/RandomUuid.h"

namespace engine::platform {

namespace {
// A device keeps its advertising identifier from launch to launch; the stand-in keeps it with the
// preferences of the data folder.
constexpr const char* kStoredIdentifierKey = "Platform_AdvertisingId";
}  // namespace

AdvertisingId::AdvertisingId(Runtime& runtime) : runtime_(runtime) {
  std::string stored = Preferences::GetString(kStoredIdentifierKey);
  if (stored.empty()) {
    stored = RandomUuidV4();
    Preferences::SetString(kStoredIdentifierKey, stored);
  }
  identifier_ = stored;
}

void AdvertisingId::RequestAdvertisingIdAsync(Callback callback) {
  ++requestCount_;
  if (!callback) return;
  runtime_.System<MainThreadCallbacks>().Post(
      [identifier = identifier_, callback = std::move(callback)] { callback(identifier); });
}

}  // namespace engine::platform
