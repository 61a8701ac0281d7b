// The ads kit's log: information lines ("[Ads-kit Info] ") and log lines ("[Ads-kit Log] ") are written
// as the publisher setting's level allows (LOG: both, INFO: information only, NONE: neither); errors are
// always written, with the log prefix.
#pragma once

#include <string_view>

#include "game/kits/ads/AdsTypes.h"

namespace pellora {

class Debugger {
 public:
  static void SetLogLevel(KitLogLevel level);
  static KitLogLevel GetLogLevel();
  static void Info(std::string_view message);
  static void Log(std::string_view message);
  static void Error(std::string_view message);
};

}  // namespace pellora
