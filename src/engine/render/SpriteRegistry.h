// How named sprites look, drawn procedurally instead of from image files: a coloured disc with an
// initial on it. The game registers each currency's colour and initial ("Wood" -> brown "W"); inline
// sprite tags of labels and images with a sprite name are drawn from it. A per-runtime system.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <string>

namespace engine {

class Runtime;

struct SpriteStyle {
  glm::vec4 color{1};
  std::string initial;  // UTF-8; usually one letter, may be empty
  glm::vec4 initialColor{1, 1, 1, 1};
};

class SpriteRegistry {
 public:
  SpriteRegistry() = default;
  explicit SpriteRegistry(Runtime& /*runtime*/) {}

  // Registering a name again replaces its style.
  void Register(const std::string& name, const glm::vec4& color, std::string initial,
                const glm::vec4& initialColor = {1, 1, 1, 1});
  // Null for a name never registered.
  const SpriteStyle* Find(const std::string& name) const;
  std::size_t size() const { return styles_.size(); }

 private:
  std::map<std::string, SpriteStyle, std::less<>> styles_;
};

}  // namespace engine
