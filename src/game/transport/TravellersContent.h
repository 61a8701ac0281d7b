// Registers travellers and their carriers (the waypoint follower and its animator) with the content
// loader, and reads their legs. A leg's link to something the map does not hold (a zipline, a waypoint)
// is reported and left empty rather than failing the world: the traveller then refuses its journey when
// it wakes, naming itself, and the rest of the world loads.
#pragma once

#include "engine/content/FieldReaders.h"
#include "engine/content/TypeRegistry.h"
#include "game/transport/TravelPartData.h"

namespace engine::content {

template <>
struct EnumNames<pellora::TravelPartData::TravelType> {
  static constexpr std::pair<const char*, pellora::TravelPartData::TravelType> values[] = {
      {"Wait", pellora::TravelPartData::TravelType::Wait},
      {"Waypoints", pellora::TravelPartData::TravelType::Waypoints},
      {"Track", pellora::TravelPartData::TravelType::Track},
      {"Zipline", pellora::TravelPartData::TravelType::Zipline},
      {"Slingshot", pellora::TravelPartData::TravelType::Slingshot}};
};

}  // namespace engine::content

namespace pellora {

bool ReadValue(const engine::content::Json& j, TravelPartData& out, engine::content::ReadContext& ctx);

void RegisterTravellersContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
