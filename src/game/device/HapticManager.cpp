/*
 * Filters vibration requests by the player's stored setting and by the time since the last one
 * played, then passes those that remain to the device. Typed and continuous haptics keep separate
 * timers, so neither holds back the other.
 */
#include "game/device/HapticManager.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceFeedback.h"

namespace pellora {

// The device receives the type as this text, so a changed string changes the request.
const char* ToString(HapticType type) {
  switch (type) {
    case HapticType::Selection:
      return "Selection";
    case HapticType::Success:
      return "Success";
    case HapticType::Warning:
      return "Warning";
    case HapticType::Failure:
      return "Failure";
    case HapticType::LightImpact:
      return "LightImpact";
    case HapticType::MediumImpact:
      return "MediumImpact";
    case HapticType::HeavyImpact:
      return "HeavyImpact";
    case HapticType::RigidImpact:
      return "RigidImpact";
    case HapticType::SoftImpact:
      return "SoftImpact";
    case HapticType::None:
      return "None";
  }
  // Reached for a value outside the enumerators.
  return "None";
}

namespace {

// Null when no runtime is current; callers then skip the vibration.
engine::platform::DeviceFeedback* Device() {
  engine::Runtime* runtime = engine::Runtime::Current();
  return runtime != nullptr ? &runtime->System<engine::platform::DeviceFeedback>() : nullptr;
}

}  // namespace

// Haptics are on until the player has stored a choice.
HapticManager::HapticManager() : keyValueStore_(std::make_unique<KeyValueJsonStore>(kStoreName, ".data")) {
  isHapticOn_ = keyValueStore_->GetBoolOrDefault(kHapticOnKey, true);
}

void HapticManager::Store(bool on) {
  isHapticOn_ = on;
  keyValueStore_->SetBool(kHapticOnKey, on);
  keyValueStore_->Flush();
}

void HapticManager::EnableHaptic() {
  Store(true);
}

void HapticManager::DisableHaptic() {
  Store(false);
}

void HapticManager::Haptic(HapticType type) {
  if (!isHapticOn_ || type == HapticType::None) return;
  const double now = engine::Time::UnscaledTime();
  auto found = hapticTimers_.find(type);
  if (found != hapticTimers_.end()) {
    // A refused call leaves the stored time alone, so the gap counts from the last one played:
    // calls at 0.00, 0.06 and 0.12 s play the first and the third.
    if (now < found->second + minDelayBetweenHaptics) return;  // too soon after the last of its type
    found->second = now;
  } else {
    hapticTimers_.emplace(type, now);
  }
  if (auto* device = Device()) device->Vibrate(ToString(type));
}

void HapticManager::ContinuousHaptic(float intensity, float sharpness, float duration) {
  if (!isHapticOn_) return;
  const double now = engine::Time::UnscaledTime();
  // Without the flag, the initial time of 0 would refuse a first call made at 0.05 s.
  if (continuousPlayed_ && now < continuousHapticTime_ + minDelayBetweenHaptics) return;
  continuousPlayed_ = true;
  continuousHapticTime_ = now;
  if (auto* device = Device()) device->VibrateContinuous(intensity, sharpness, duration);
}

}  // namespace pellora
