/*
 * Keeps address packs by key and selects one address of a pack from two flags fixed at
 * construction.
 */
#include "game/kits/base/UrlLibrary.h"

#include <stdexcept>
#include <utility>

namespace pellora {

// No map given means an empty library, to be filled through AddManagedUrl.
UrlLibrary::UrlLibrary(std::optional<std::map<std::string, UrlPack>> managedUrls, bool prod, bool wwConfig)
    : managedUrls_(managedUrls ? std::move(*managedUrls) : std::map<std::string, UrlPack>{}),
      prod_(prod),
      wwConfig_(wwConfig) {}

// try_emplace leaves an existing entry as it is, so references handed out by GetUrl keep their
// text.
void UrlLibrary::AddManagedUrl(const std::string& urlKey, const UrlPack& urls) {
  managedUrls_.try_emplace(urlKey, urls);
}

const std::string& UrlLibrary::GetUrl(const std::string& urlKey) const {
  auto found = managedUrls_.find(urlKey);
  // The message lists the whole library, to show which keys were available.
  if (found == managedUrls_.end()) throw std::out_of_range("Unknown ManagedUrl key - " + ToString());
  const UrlPack& pack = found->second;
  if (prod_) return wwConfig_ ? pack.WwProdUrl : pack.CnProdUrl;
  return wwConfig_ ? pack.WwDevUrl : pack.CnDevUrl;
}

// {"key" : [wwDev, wwProd, cnDev, cnProd], ...}
std::string UrlLibrary::ToString() const {
  std::string text = "{";
  for (const auto& [key, pack] : managedUrls_) {
    // More than the opening brace means an entry precedes this one.
    if (text.size() > 1) text += ", ";
    text += "\"" + key + "\" : [" + pack.WwDevUrl + ", " + pack.WwProdUrl + ", " + pack.CnDevUrl + ", " +
            pack.CnProdUrl + "]";
  }
  text += "}";
  return text;
}

}  // namespace pellora
