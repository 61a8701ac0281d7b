// The web services of an application by key, each with its four addresses; GetUrl picks the one that
// fits the build (production or development) and the distribution (worldwide or China).
#pragma once

#include <map>
#include <optional>
#include <string>

#include "game/kits/base/UrlPack.h"

namespace pellora {

class UrlLibrary {
 public:
  UrlLibrary(std::optional<std::map<std::string, UrlPack>> managedUrls, bool prod, bool wwConfig);

  // Keeps the first pack given for a key.
  void AddManagedUrl(const std::string& urlKey, const UrlPack& urls);
  // Throws std::out_of_range "Unknown ManagedUrl key - {...}" for a key that was never added.
  const std::string& GetUrl(const std::string& urlKey) const;

  bool prod() const { return prod_; }
  bool wwConfig() const { return wwConfig_; }

 private:
  std::string ToString() const;

  std::map<std::string, UrlPack> managedUrls_;
  bool prod_;
  bool wwConfig_;
};

}  // namespace pellora
