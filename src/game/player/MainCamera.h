// A plain follow camera without the camera brain: each frame it stands at the character's position plus
// a fixed offset, turned by fixed angles. Used where the view needs no blending (tools and demos).
#pragma once

#include <glm/glm.hpp>

#include "game/app/SingletonMB.h"

namespace pellora {

class Player;

class MainCamera : public SingletonMB<MainCamera> {
 public:
  // Authored.
  Player* m_Player = nullptr;  // none: the scene's character
  glm::vec3 m_InGameOffset{0, 10, -8};
  glm::vec3 m_InGameRot{45, 0, 0};  // degrees

  void LateUpdate() override;

  // The offset and angles in use.
  glm::vec3 PosOffset() const { return m_PosOffset; }
  glm::vec3 Rot() const { return m_Rot; }

 private:
  glm::vec3 m_PosOffset{0};
  glm::vec3 m_Rot{0};
  bool _warnedNoPlayer = false;
};

}  // namespace pellora
