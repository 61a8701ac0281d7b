/*
 * Binds the ride users to the player: Awake subscribes to their events, and each handler turns an
 * event into calls on Player, which is locked and given a move kind while a ride lasts and
 * unlocked when it ends. The handlers share the tokens array, where slots 0 to 3 belong to the
 * zipline user and 4 to 8 to the slingshot user. OnReleaseSpecific takes the handlers off again by
 * the same slots.
 */
#include "game/transport/PlayerRides.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/player/Player.h"
#include "game/transport/SlingshotUser.h"
#include "game/transport/ZiplineUser.h"

namespace pellora {

ZiplineUser* PlayerRides::PlayerZiplineUser() {
  PlayerRides* rides = Instance();
  return rides != nullptr ? rides->m_ZiplineUser : nullptr;
}

SlingshotUser* PlayerRides::PlayerSlingshotUser() {
  PlayerRides* rides = Instance();
  return rides != nullptr ? rides->m_SlingshotUser : nullptr;
}

void PlayerRides::Awake() {
  player = GetComponent<Player>();
  if (player == nullptr) {
    engine::Log::Error("[PlayerRides] '" + gameObject().name() +
                       "' has no Player: ziplines and slingshots "
                       "will not move it.");
    // The references below stay empty on this path, so OnReleaseSpecific finds no user and removes
    // nothing.
    return;
  }
  // Kept beside the raw authored pointers because only these can tell at release whether a user
  // still exists.
  ziplineUser = m_ZiplineUser;
  slingshotUser = m_SlingshotUser;
  if (ZiplineUser* zip = m_ZiplineUser) {
    tokens[0] = zip->OnWalk.Add([this] {
      player->Lock(player->transform());
      player->Walk(true);
    });
    tokens[1] = zip->OnGrapple.Add([this] {
      player->Lock(player->transform());
      player->Zip(true);
    });
    tokens[2] = zip->OnUngrapple.Add([this] {
      player->Zip(false);
      player->Unlock(player->transform());
    });
    tokens[3] = zip->OnMove.Add([this](glm::vec3 position) { Place(position); });
  }
  if (SlingshotUser* sling = m_SlingshotUser) {
    tokens[4] = sling->OnArm.Add([this] { player->Lock(player->transform()); });
    tokens[5] = sling->OnLaunch.Add([this] {
      player->Lock(player->transform());
      player->Fly(true);
    });
    tokens[6] = sling->OnLanded.Add([this] {
      player->Fly(false);
      player->Unlock(player->transform());
    });
    tokens[7] = sling->OnMove.Add([this](glm::vec3 position) { Place(position); });
    tokens[8] = sling->OnRotate.Add([this](glm::quat rotation) { Turn(rotation); });
  }
}

// Slot numbers must match those given out in Awake, or a handler that captures this object would
// outlive it.
void PlayerRides::OnReleaseSpecific() {
  // The users sit below the character and may already be gone.
  if (ZiplineUser* zip = ziplineUser.Get()) {
    zip->OnWalk.Remove(tokens[0]);
    zip->OnGrapple.Remove(tokens[1]);
    zip->OnUngrapple.Remove(tokens[2]);
    zip->OnMove.Remove(tokens[3]);
  }
  if (SlingshotUser* sling = slingshotUser.Get()) {
    sling->OnArm.Remove(tokens[4]);
    sling->OnLaunch.Remove(tokens[5]);
    sling->OnLanded.Remove(tokens[6]);
    sling->OnMove.Remove(tokens[7]);
    sling->OnRotate.Remove(tokens[8]);
  }
}

void PlayerRides::Place(const glm::vec3& position) {
  if (engine::Transform* pivot = player->Pivot()) pivot->SetPosition(position);
}

// Turns both the pivot and the player's own rotation; the pivot may be missing, and the player is
// still turned then.
void PlayerRides::Turn(const glm::quat& rotation) {
  if (engine::Transform* pivot = player->Pivot()) pivot->SetRotation(rotation);
  player->MoveRotation(rotation);
}

}  // namespace pellora
