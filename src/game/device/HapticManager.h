// Short vibrations that accompany hits and completions: each type at most once every 0.1 s of unscaled
// time, none while the player has switched haptics off in the settings (kept in "haptics_data.data"
// under "haptics_on"). The game scene's composition root binds it as IHapticManager.
#pragma once

#include <map>
#include <memory>

#include "game/save/KeyValueJsonStore.h"
#include "game/world/IHapticManager.h"

namespace engine {
class Runtime;
}

namespace pellora {

class HapticManager final : public IHapticManager {
 public:
  static constexpr double minDelayBetweenHaptics = 0.1;
  static constexpr const char* kStoreName = "haptics_data";
  static constexpr const char* kHapticOnKey = "haptics_on";

  HapticManager();

  bool IsHapticOn() const { return isHapticOn_; }
  void EnableHaptic();
  void DisableHaptic();
  void Haptic(HapticType type);
  void ContinuousHaptic(float intensity, float sharpness, float duration);
  void Play(HapticType type) override { Haptic(type); }

 private:
  void Store(bool on);

  std::map<HapticType, double> hapticTimers_;
  std::unique_ptr<KeyValueJsonStore> keyValueStore_;
  double continuousHapticTime_ = 0;
  bool continuousPlayed_ = false;
  bool isHapticOn_ = true;
};

const char* ToString(HapticType type);

}  // namespace pellora
