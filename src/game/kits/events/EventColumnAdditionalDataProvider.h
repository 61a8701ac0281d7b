// A source of application configuration pairs for the "configs" column: each map is meant to hold
// exactly the keys "key" and "value", in insertion order.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pellora {

using ConfigMap = std::vector<std::pair<std::string, std::string>>;

class EventColumnAdditionalDataProvider {
 public:
  virtual ~EventColumnAdditionalDataProvider() = default;
  virtual std::vector<ConfigMap> GetAppConfigs() = 0;
};

}  // namespace pellora
