// The player's side of ziplines and slingshots: sits on the character's root beside Player and carries
// out what its zipline user and slingshot user ask. Walking to a cable, riding and flying take the
// character's control (Player::Lock) and set its move kind; landing gives control back. Ziplines and
// slingshots find the player's users through it.
//
// A ride places the body where its user says, without a sweep: the cable and the arc are the path, and
// a tree or a ledge under them must not catch the rider.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/app/SingletonMB.h"

namespace pellora {

class Player;
class SlingshotUser;
class ZiplineUser;

class PlayerRides : public SingletonMB<PlayerRides> {
 public:
  // Authored.
  ZiplineUser* m_ZiplineUser = nullptr;
  SlingshotUser* m_SlingshotUser = nullptr;

  void Awake() override;

  ZiplineUser* GetZiplineUser() const { return m_ZiplineUser; }
  SlingshotUser* GetSlingshotUser() const { return m_SlingshotUser; }
  // The users of the scene's player, or none.
  static ZiplineUser* PlayerZiplineUser();
  static SlingshotUser* PlayerSlingshotUser();

 protected:
  void OnReleaseSpecific() override;

 private:
  void Place(const glm::vec3& position);
  void Turn(const glm::quat& rotation);

  Player* player = nullptr;
  engine::Ref<ZiplineUser> ziplineUser;
  engine::Ref<SlingshotUser> slingshotUser;
  engine::EventToken tokens[9] = {};
};

}  // namespace pellora
