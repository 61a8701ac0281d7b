/*
 * Maps event types to their wire names through a switch that has no default.
 */
#include "game/kits/events/EventType.h"

#include <stdexcept>

namespace pellora {

std::string EventTypeExtensions::StringValue(EventType eventType) {
  switch (eventType) {
    case EventType::AdvertisingId:
      return "advertising_id";
    case EventType::AdRequested:
      return "ad_requested";
    case EventType::AdTriedToDisplay:
      return "ad_tried_to_display";
    case EventType::AdDisplayed:
      return "ad_displayed";
    case EventType::ILRDImpressionData:
      return "adilrd_impression_data";
    case EventType::ILRDImpressionError:
      return "adilrd_impression_error";
    case EventType::GameReport:
      return "game_report";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer, since each
  // case above returns.
  throw std::invalid_argument("Unknown EventType");
}

}  // namespace pellora
