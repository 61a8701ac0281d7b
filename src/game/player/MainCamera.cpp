/*
 * Copies the authored offset and angles each frame and applies them to the followed body's
 * position, without smoothing.
 */
#include "game/player/MainCamera.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/player/Player.h"

namespace pellora {

void MainCamera::LateUpdate() {
  m_PosOffset = m_InGameOffset;
  m_Rot = m_InGameRot;

  // Looked up every frame, so a character that appears later is picked up.
  Player* player = m_Player != nullptr ? m_Player : Player::Instance();
  if (player == nullptr) {
    // One warning per absence: finding a character clears the flag.
    if (!_warnedNoPlayer) engine::Log::Warning("MainCamera '" + name() + "' has no character to follow");
    _warnedNoPlayer = true;
    return;
  }
  _warnedNoPlayer = false;
  // The character's root stays put; its pivot is what walks.
  const engine::Transform* body = player->Pivot() != nullptr ? player->Pivot() : &player->transform();
  transform().SetPositionAndRotation(body->position() + m_PosOffset,
                                     engine::Transform::EulerToQuaternion(m_Rot));
}

}  // namespace pellora
