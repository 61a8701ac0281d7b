// Short vibrations of the phone that accompany hits and completions. HapticManager (the device services)
// implements it; NullHapticManager plays nothing, for tests of the world alone.
#pragma once

#include <cstdint>

namespace pellora {

enum class HapticType : std::int32_t {
  Selection = 0,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  None
};

class IHapticManager {
 public:
  virtual ~IHapticManager() = default;
  virtual void Play(HapticType type) = 0;
};

class NullHapticManager final : public IHapticManager {
 public:
  void Play(HapticType /*type*/) override {}
};

}  // namespace pellora
