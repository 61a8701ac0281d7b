// The bot's view of the event zones: a paid event opens tiles beyond its own price (a bridge and the
// islets behind it), so the bot weighs an event zone's price at half that of a plain zone and takes the
// quest as soon as it can pay it. Hooked into the bot's choice of zone.
#pragma once

namespace pellora {
class UnlockZone;
}

namespace pellora::app {

class AutoEvents {
 public:
  static constexpr float EventZoneWeight = 0.5f;

  // The factor the bot applies to a zone's remaining price.
  static float ZoneWeight(const UnlockZone& zone);
};

}  // namespace pellora::app
