// Puts "configs" on every event: the configuration pairs of its providers_ as a compact JSON array of
// {"key":..., "value":...} objects, checked for missing members and duplicate keys.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/kits/events/EventColumnAdditionalDataProvider.h"
#include "game/kits/events/EventInterceptor.h"

namespace pellora {

class ConfigEventInterceptor : public EventInterceptor {
 public:
  void AddConfigProvider(std::shared_ptr<EventColumnAdditionalDataProvider> provider);
  // A malformed map throws std::invalid_argument (see the messages in the source).
  void Intercept(Event::Builder& builder) override;

  // {"k" : "v", "k2" : "v2"}
  static std::string MapText(const ConfigMap& map);

 private:
  std::vector<std::shared_ptr<EventColumnAdditionalDataProvider>> providers_;
};

}  // namespace pellora
