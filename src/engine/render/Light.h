// The sun: a directional light shining along its object's forward, with its colour, strength and
// shadows, and the sky light around it (brighter from above, warmer from the ground). The renderer uses
// the first enabled light; without one the world is lit by a default sun.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Runtime;

enum class LightType { Directional };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  glm::vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 0.85f;
  bool shadows = true;
  // How dark a full shadow is: 0 none, 1 no sunlight at all.
  float shadowStrength = 0.65f;
  // Ambient light from the sky above and from the ground below.
  glm::vec3 ambientSkyColor{0.62f, 0.70f, 0.82f};
  glm::vec3 ambientGroundColor{0.42f, 0.38f, 0.33f};
  float ambientIntensity = 0.5f;

  // The way the light travels (toward the ground for a sun above).
  glm::vec3 direction() const;

  static Light* Sun(Runtime& runtime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  int renderSlot_ = -1;
};

}  // namespace engine
