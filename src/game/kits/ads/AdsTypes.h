// The ads kit's small types: the ad formats as the manager and the events name them, the banner
// positions, the kit's log level and the player's consent status.
#pragma once

#include <cstdint>
#include <string>

namespace pellora {

enum class AdPlacementType : std::int32_t { Interstitial = 0, RewardedVideo = 1, Banner = 2 };

// As sent in the kit's events, in lower case: "interstitial", "reward", "banner".
enum class AdType : std::int32_t { INTERSTITIAL = 0, REWARD = 1, BANNER = 2 };
const char* ToEventName(AdType type);

enum class BannerPosition : std::int32_t {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};

enum class KitLogLevel : std::int32_t { NONE = 0, INFO = 1, LOG = 2 };

// The player's advertising consent, stored under "ads-kit.gdpr_status".
enum class GdprStatus : std::int32_t { NOTCONCERNED = -2, UNDEFINED = -1, REVOKED = 0, GRANTED = 1 };
const char* ToString(GdprStatus status);

struct Color {
  float r = 0, g = 0, b = 0, a = 0;
};

struct BannerSetting {
  pellora::BannerPosition BannerPosition = pellora::BannerPosition::Bottom;
  Color BannerBgColor;
};

}  // namespace pellora
