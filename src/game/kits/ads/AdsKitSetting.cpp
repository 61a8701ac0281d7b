/*
 * Validates the ads settings while they are built and turns ad types and consent states into text.
 * The constructors check what they were given, so a finished setting object has its ids, key and
 * publisher setting; placements are not checked here but when the manager and the adapters read
 * them.
 */
#include "game/kits/ads/AdsKitSetting.h"

#include <cctype>
#include <stdexcept>

#include "game/kits/base/Precondition.h"

namespace pellora {

const char* ToEventName(AdType type) {
  switch (type) {
    case AdType::INTERSTITIAL:
      return "interstitial";
    case AdType::REWARD:
      return "reward";
    case AdType::BANNER:
      return "banner";
  }
  // Reached only by a value outside the enumeration, for instance one cast from a number.
  return "unknown";
}

const char* ToString(GdprStatus status) {
  switch (status) {
    case GdprStatus::NOTCONCERNED:
      return "NOTCONCERNED";
    case GdprStatus::UNDEFINED:
      return "UNDEFINED";
    case GdprStatus::REVOKED:
      return "REVOKED";
    case GdprStatus::GRANTED:
      return "GRANTED";
  }
  return "UNKNOWN";
}

bool MaxSetting::IsValidSdkKey(const std::string& key) {
  if (key.size() != 86) return false;
  for (char c : key) {
    // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// The key is checked through sdkKey_, since the parameter has already been moved from when the
// body runs.
MaxSetting::MaxSetting(std::string installationId, std::string appId, std::string sdkKey, bool devMode,
                       KitLogLevel logLevel)
    : sdkKey_(std::move(sdkKey)) {
  Precondition::CheckIsTrue(!installationId.empty(), "The installation id of the MaxSetting can't be null");
  Precondition::CheckIsTrue(!appId.empty(), "The application id of the MaxSetting can't be null");
  // The key is a secret: the message never carries it.
  Precondition::CheckIsTrue(IsValidSdkKey(sdkKey_),
                            "The SDK key of the MaxSetting must be 86 letters, digits or underscores");
  InstallationID = std::move(installationId);
  AppId = std::move(appId);
  isDevMode = devMode;
  LogLevel = logLevel;
}

// Both letter cases pass: "0123456789abcDEF" is accepted, the same text without its last character
// is not.
bool IsValidAdUnitId(const std::string& id) {
  if (id.size() != 16) return false;
  for (char c : id) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

AdsKitSetting::AdsKitSetting(std::shared_ptr<const APublisherSetting> publisherSetting,
                             std::vector<AdPlacementSetting> placements)
    : PublisherSetting(std::move(publisherSetting)), adPlacementSetting(std::move(placements)) {
  // Looks at the member because the parameter of nearly the same name is empty after the move.
  Precondition::CheckNotNull(PublisherSetting, "The PublisherSetting of the AdsKitSetting can't be null");
}

}  // namespace pellora
