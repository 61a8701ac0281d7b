// What the level progress widget shows: a level counted from 0 and the progress through it (0..1), with
// their changes. The window layer's level window binds one; the game has no levels of its own yet.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"

namespace pellora {

class ILevel {
 public:
  virtual ~ILevel() = default;
  virtual std::int32_t Level() const = 0;
  virtual float Progression() const = 0;
  virtual engine::Event<float>& OnProgressionChanged() = 0;
  virtual engine::Event<std::int32_t>& OnLevelChanged() = 0;
};

}  // namespace pellora
