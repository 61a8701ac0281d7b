// Counts and traces what the facilities do in a run: conversions paid, tool upgrades paid and completed,
// loot bags opened and objects delivered. Part of the play recorder, which writes its trace lines.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace pellora::app {

class FacilityRecorder {
 public:
  using Writer = std::function<void(const std::string& kind, std::string fields)>;

  // `tracing`, when given, says whether lines are wanted at all: none are built while it is false.
  explicit FacilityRecorder(Writer writer, std::function<bool()> tracing = {});
  ~FacilityRecorder();
  FacilityRecorder(const FacilityRecorder&) = delete;
  FacilityRecorder& operator=(const FacilityRecorder&) = delete;

  int conversions() const { return conversions_; }
  int upgradesCompleted() const { return upgradesCompleted_; }
  int bagsOpened() const { return bagsOpened_; }
  int objectsDelivered() const { return objectsDelivered_; }

 private:
  bool Tracing() const { return !tracing_ || tracing_(); }

  Writer write_;
  std::function<bool()> tracing_;
  engine::EventToken conversionToken_{};
  engine::EventToken upgradePaidToken_{};
  engine::EventToken upgradeDoneToken_{};
  engine::EventToken bagToken_{};
  engine::EventToken magicBagToken_{};
  engine::EventToken deliveredToken_{};
  int conversions_ = 0;
  int upgradesCompleted_ = 0;
  int bagsOpened_ = 0;
  int objectsDelivered_ = 0;
};

}  // namespace pellora::app
