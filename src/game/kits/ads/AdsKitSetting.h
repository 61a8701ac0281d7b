// The ads kit's settings, built in code by the composition root: the publisher's (the mediation SDK's
// key, the installation id and the application id) and one placement per ad format, each with the ad
// unit ids of both platforms (16 hexadecimal digits, from the deployment configuration).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/kits/ads/AdsTypes.h"

namespace pellora {

class APublisherSetting {
 public:
  virtual ~APublisherSetting() = default;
  bool isDevMode = false;
  KitLogLevel LogLevel = KitLogLevel::NONE;
  std::string InstallationID;
  std::string AppId;
};

// The mediation SDK's publisher setting. Refuses an empty installation id or application id, and an SDK
// key that is not 86 letters, digits or underscores (with std::invalid_argument).
class MaxSetting final : public APublisherSetting {
 public:
  MaxSetting(std::string installationId, std::string appId, std::string sdkKey, bool devMode, KitLogLevel logLevel);
  const std::string& SdkKey() const { return sdkKey_; }

  static bool IsValidSdkKey(const std::string& key);

 private:
  std::string sdkKey_;
};

struct AdPlacementSetting {
  std::string PlacementName;
  std::string AndroidPlacementId;
  std::string IosPlacementId;
  AdPlacementType PlacementType = AdPlacementType::Interstitial;
};

// Whether `id` is an ad unit id: 16 hexadecimal digits.
bool IsValidAdUnitId(const std::string& id);

class AdsKitSetting {
 public:
  // Both must be given (std::invalid_argument otherwise).
  AdsKitSetting(std::shared_ptr<const APublisherSetting> publisherSetting,
                std::vector<AdPlacementSetting> adPlacementSetting);
  std::shared_ptr<const APublisherSetting> PublisherSetting;
  std::vector<AdPlacementSetting> adPlacementSetting;
};

}  // namespace pellora
