// Anything that rides along with a track follower (a train drags its wagons): the follower calls it after
// every step it takes.
#pragma once

#include "engine/core/Component.h"

namespace pellora {

class ObjectFollower : public engine::Component {
 public:
  virtual void UpdateTransform(bool /*isInitializing*/) {}
};

}  // namespace pellora
