// The character's rides in the trace: "ziplineRide" when it grabs a zipline's handlebar (from which end),
// "ziplineLanded", "slingshotShot" when a slingshot throws it, "slingshotLanded", each with the tile of
// the ride and, on landing, where the character came down.
#include <cmath>

#include <nlohmann/json.hpp>

#include "PlayRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/transport/PlayerRides.h"
#include "game/transport/Slingshot.h"
#include "game/transport/SlingshotUser.h"
#include "game/transport/Zipline.h"
#include "game/transport/ZiplineUser.h"
#include "game/world/Tile.h"

namespace pellora::app {

namespace {

using Json = nlohmann::ordered_json;

// The search goes up from the ride's own object, so the ride may sit at any depth below its tile.
// A ride under no tile gives an empty string, which keeps the "tile" field in the line.
std::string TileOf(const engine::Component& ride) {
  const Tile* tile = ride.gameObject().GetComponentInParent<Tile>();
  return tile != nullptr ? tile->gameObject().name() : std::string();
}

// Rounds each axis to a tenth, so 12.34 is written as 12.3 and 12.36 as 12.4. A null pivot becomes
// a JSON null instead of a made-up position.
Json Where(const engine::Transform* pivot) {
  if (pivot == nullptr) return nullptr;
  const glm::vec3 p = pivot->position();
  return Json::array(
      {std::round(p.x * 10.0) / 10.0, std::round(p.y * 10.0) / 10.0, std::round(p.z * 10.0) / 10.0});
}

}  // namespace

// The callbacks capture this, so the recorder has to outlive them: call StopWatchingRides before
// it goes. A second call without that would overwrite the tokens, and the first subscriptions
// could no longer be removed.
void PlayRecorder::WatchRides() {
  rideTokens_[0] = ZiplineUser::OnAnyGrapple.Add([this](ZiplineUser& user, Zipline& zipline, bool reverse) {
    // The event is shared by all zipline users, so the address is compared to let only the
    // player's rides through.
    if (&user != PlayerRides::PlayerZiplineUser()) return;
    ++ziplineRides_;
    Write("ziplineRide", Json{{"zipline", zipline.gameObject().name()},
                              {"tile", TileOf(zipline)},
                              {"from", reverse ? "B" : "A"}}
                             .dump());
  });
  // This event passes no zipline, so the line holds just the position.
  rideTokens_[1] = ZiplineUser::OnAnyUngrapple.Add([this](ZiplineUser& user) {
    if (&user != PlayerRides::PlayerZiplineUser()) return;
    Write("ziplineLanded", Json{{"position", Where(user.Pivot())}}.dump());
  });
  rideTokens_[2] = SlingshotUser::OnAnyLaunch.Add([this](SlingshotUser& user, Slingshot& slingshot) {
    if (&user != PlayerRides::PlayerSlingshotUser()) return;
    ++slingshotShots_;
    Write("slingshotShot",
          Json{{"slingshot", slingshot.gameObject().name()}, {"tile", TileOf(slingshot)}}.dump());
  });
  rideTokens_[3] = SlingshotUser::OnAnyLanded.Add([this](SlingshotUser& user) {
    if (&user != PlayerRides::PlayerSlingshotUser()) return;
    Write("slingshotLanded", Json{{"position", Where(user.Pivot())}}.dump());
  });
}

// Each slot must go back to the event that filled it in WatchRides.
void PlayRecorder::StopWatchingRides() {
  ZiplineUser::OnAnyGrapple.Remove(rideTokens_[0]);
  ZiplineUser::OnAnyUngrapple.Remove(rideTokens_[1]);
  SlingshotUser::OnAnyLaunch.Remove(rideTokens_[2]);
  SlingshotUser::OnAnyLanded.Remove(rideTokens_[3]);
}

}  // namespace pellora::app
