#include "engine/render/SpriteRegistry.h"

#include <utility>

namespace engine {

void SpriteRegistry::Register(const std::string& name, const glm::vec4& color, std::string initial,
                              const glm::vec4& initialColor) {
  styles_[name] = {color, std::move(initial), initialColor};
}

const SpriteStyle* SpriteRegistry::Find(const std::string& name) const {
  auto it = styles_.find(name);
  return it == styles_.end() ? nullptr : &it->second;
}

}  // namespace engine
