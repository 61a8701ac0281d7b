/*
 * Picks the ad unit id that fits the device's platform and builds the value of the request events,
 * either as a JSON object that is dumped or as text appended straight to a buffer.
 */
#include "game/kits/ads/APlacement.h"

#include <nlohmann/json.hpp>

#include "game/kits/events/Event.h"

namespace pellora {

const std::string& PlacementIdFor(const AdPlacementSetting& setting, DeviceTarget target) {
  switch (target) {
    case DeviceTarget::Android:
      return setting.AndroidPlacementId;
    case DeviceTarget::Ios:
      return setting.IosPlacementId;
    case DeviceTarget::NotSupported:
      break;
  }
  throw std::out_of_range("Unsupported plateform NotSupported");
}

std::string BaseEvent(const std::string& placementName, AdType type, const std::string& adUnitId) {
  // ordered_json keeps the keys in insertion order; AppendBaseEvent writes them by hand in this
  // same order, so both must change together.
  nlohmann::ordered_json value;
  value["zorvik_placement"] = placementName;
  value["type"] = ToEventName(type);
  value["med_id"] = "max";
  value["med_placement"] = adUnitId;
  // Invalid UTF-8 is replaced with U+FFFD here, where the default handler would throw.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AppendBaseEvent(std::string& out, std::string_view placementName, AdType type, std::string_view adUnitId) {
  out += "{\"zorvik_placement\":";
  AppendJsonString(out, placementName);
  out += ",\"type\":";
  AppendJsonString(out, ToEventName(type));
  out += ",\"med_id\":\"max\",\"med_placement\":";
  AppendJsonString(out, adUnitId);
  out += '}';
}

}  // namespace pellora
