/*
 * Counts initializations and appends progression events to an in-memory list in call order; events
 * are accepted whether or not Initialize has run.
 */
#include "engine/platform/AnalyticsSdk.h"

#include <utility>

namespace engine::platform {

const char* ToString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Undefined:
      return "Undefined";
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  // Reached only by a value outside the four enumerators, such as one cast from 4.
  return "Unknown";
}

AnalyticsSdk::AnalyticsSdk(Runtime& /*runtime*/) {}

void AnalyticsSdk::Initialize() {
  ++initializeCount_;
}

void AnalyticsSdk::AddProgressionEvent(ProgressionStatus status, std::string progression) {
  progressionEvents_.push_back({status, std::move(progression)});
}

}  // namespace engine::platform
