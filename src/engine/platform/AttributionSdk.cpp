/*
 * Records the name of each configuration or start call in calls_ and stores its values in memory.
 * StartSdk settles the device identifier, which AttributionId hides behind an empty string until
 * then.
 */
#include "engine/platform/AttributionSdk.h"

#include <random>
#include <utility>

#include "engine/platform/Clock.h"

namespace engine::platform {
namespace {

// Install time in milliseconds, a hyphen and 19 random digits: unique enough for one device.
std::string NewDeviceId() {
  std::random_device device;
  // Two draws of the random device fill the upper and lower 32 bits of the seed.
  std::mt19937_64 generator(static_cast<std::uint64_t>(device()) << 32 | device());
  std::uniform_int_distribution<int> digit(0, 9);
  std::string id = std::to_string(Clock::UnixMillisNow()) + "-";
  for (int i = 0; i < 19; ++i) id += static_cast<char>('0' + digit(generator));
  return id;
}

}  // namespace

AttributionSdk::AttributionSdk(Runtime& /*runtime*/) {}

void AttributionSdk::SetIsDebug(bool debug) {
  calls_.emplace_back("SetIsDebug");
  debug_ = debug;
}

void AttributionSdk::UseChinaHost() {
  calls_.emplace_back("UseChinaHost");
  chinaHost_ = true;
}

void AttributionSdk::InitSdk(std::string devKey, std::string appId) {
  calls_.emplace_back("InitSdk");
  devKey_ = std::move(devKey);
  appId_ = std::move(appId);
}

void AttributionSdk::SetCustomerUserId(std::string customerUserId) {
  calls_.emplace_back("SetCustomerUserId");
  customerUserId_ = std::move(customerUserId);
}

void AttributionSdk::StartSdk() {
  calls_.emplace_back("StartSdk");
  started_ = true;
  // An identifier pinned before the start is kept, and a second StartSdk keeps the one already
  // made.
  if (attributionId_.empty()) attributionId_ = NewDeviceId();
}

std::string AttributionSdk::GetAttributionId() const {
  return AttributionId();
}

const std::string& AttributionSdk::AttributionId() const {
  // Returning a reference needs an empty string that outlives the call, hence the static.
  static const std::string kNone;
  return started_ ? attributionId_ : kNone;
}

}  // namespace engine::platform
