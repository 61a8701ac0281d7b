// The event kit's standard event types and their wire names.
#pragma once

#include <string>

namespace pellora {

enum class EventType {
  AdvertisingId,
  AdRequested,
  AdTriedToDisplay,
  AdDisplayed,
  ILRDImpressionData,
  ILRDImpressionError,
  GameReport,
};

class EventTypeExtensions {
 public:
  // "advertising_id", "ad_requested" ...; std::invalid_argument "Unknown EventType" for any other value.
  static std::string StringValue(EventType eventType);
};

}  // namespace pellora
