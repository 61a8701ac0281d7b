// What a goal offers to those that react to it: an identifier for this run and one completion event,
// raised with the isInitializing flag of the change that completed it (true while a world is restored).
#pragma once

#include <cstdint>

#include "engine/core/Event.h"

namespace pellora {

class IGoal {
 public:
  using CompleteEvent = engine::Event<IGoal&, bool>;

  virtual ~IGoal() = default;
  virtual std::int32_t GoalId() const = 0;
  virtual CompleteEvent& OnGoalComplete() = 0;
};

}  // namespace pellora
