// Base of authored data assets (currencies, tools, biome tables ...): named objects loaded from content
// files and shared by everything that links them. Assets may hold run-time state too (a currency's amount).
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

class DataAsset : public Object {
 public:
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  std::string name_;
};

}  // namespace engine
