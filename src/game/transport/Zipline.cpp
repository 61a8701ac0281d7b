/*
 * Runs a cable ride between two anchors. Awake hides the cable and subscribes to the tile and the
 * optional group; their handlers set one flag each and meet in CheckActivation, which opens the
 * end areas once both flags are set. Entering an area asks the player's zipline user to ride, and
 * the deny flags keep the landing from starting a ride back. Two sampled curves are kept: one for
 * the ride and a raised one for the drawn cable.
 */
#include "game/transport/Zipline.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "game/transport/PlayerRides.h"
#include "game/transport/ZiplineGroup.h"
#include "game/transport/ZiplineHelper.h"
#include "game/transport/ZiplineUser.h"
#include "game/unlock/InteractableArea.h"
#include "game/world/Tile.h"

namespace pellora {

namespace {
constexpr glm::vec3 kUp{0, 1, 0};
// B's distance ahead of the origin for one distance unit, and the part that does not scale.
constexpr float kUnitDistance = 7.0f;
constexpr float kEndDistance = 3.75f;
}  // namespace

void Zipline::Awake() {
  // Done before the checks, so that a zipline that fails them also stays hidden.
  SetCableShown(false);
  Tile* tile = gameObject().GetComponentInParent<Tile>();
  const std::string where =
      "'" + gameObject().name() + "'" + (tile != nullptr ? " on " + tile->gameObject().name() : "");
  if (pointA == nullptr || pointB == nullptr) {
    engine::Log::Error("[Zipline] " + where + " needs both anchors (pointA and pointB); it stays closed.");
    return;
  }
  if (tile == nullptr) {
    engine::Log::Error("[Zipline] " + where + " stands on no tile; it stays closed.");
    return;
  }
  // BuildCurve divides by this, so at least one segment is needed.
  if (pointsPrecision < 1) pointsPrecision = 1;
  parentTile = tile;
  tileToken = tile->OnActivate.Add([this](bool isInitializing) { OnTileActivated(isInitializing); });
  if (group != nullptr) {
    // The state is read as well as subscribed to: a group that is already open returns early from
    // Activate and would not raise its event for this zipline.
    groupActivated = group->IsGroupActivated();
    groupToken =
        group->OnGroupActivation.Add([this](bool isInitializing) { OnGroupActivated(isInitializing); });
  } else {
    groupActivated = true;
  }
}

void Zipline::OnDestroy() {
  if (Tile* tile = parentTile.Get()) tile->OnActivate.Remove(tileToken);
  if (group != nullptr) group->OnGroupActivation.Remove(groupToken);
  if (interactableAreaA != nullptr) interactableAreaA->OnAreaEntered.Remove(enterAToken);
  if (interactableAreaB != nullptr) interactableAreaB->OnAreaEntered.Remove(enterBToken);
}

void Zipline::SetCableShown(bool shown) {
  if (lineRenderer == nullptr) return;
  // The cable usually has an object of its own; on the zipline's own object only the renderer switches.
  if (&lineRenderer->gameObject() != &gameObject()) {
    lineRenderer->gameObject().SetActive(shown);
  } else {
    lineRenderer->SetEnabled(shown);
  }
}

void Zipline::OnTileActivated(bool isInitializing) {
  SetCableShown(true);
  // B is placed first, so that the ride curve (and the ride's length) is that of the cable as drawn.
  if (normalizeDistance) OnChangedDistance();
  // The ride curve gets the full bend, while the resting cable below is drawn with height 0, a
  // straight line.
  UpdateParabolaPositions(bendCurveHeight);
  UpdateVisualParabolaPositions(0.0f);
  tileActivated = true;
  CheckActivation(isInitializing);
}

void Zipline::OnGroupActivated(bool isInitializing) {
  groupActivated = true;
  CheckActivation(isInitializing);
}

void Zipline::CheckActivation(bool isInitializing) {
  // Reached from either handler, in whichever order the two conditions come; the first one to
  // arrive stops here.
  if (!tileActivated || !groupActivated) {
    if (interactableAreaA != nullptr) interactableAreaA->Deactivate();
    if (interactableAreaB != nullptr) interactableAreaB->Deactivate();
    return;
  }
  if (interactableAreaA != nullptr) {
    // The token guards against a second subscription when an activation event is raised again; one
    // entry would then call the handler twice.
    if (enterAToken == 0) enterAToken = interactableAreaA->OnAreaEntered.Add([this] { OnEnterA(); });
    interactableAreaA->Activate(isInitializing);
  }
  if (interactableAreaB != nullptr) {
    if (enterBToken == 0) enterBToken = interactableAreaB->OnAreaEntered.Add([this] { OnEnterB(); });
    interactableAreaB->Activate(isInitializing);
  }
  OnActivate.Invoke(isInitializing);
}

void Zipline::OnEnterA() {
  // A ride from B set this flag. Landing at A uses it up, and the next entry at A starts a ride
  // again.
  if (denyNextEnterA) {
    denyNextEnterA = false;
    return;
  }
  ZiplineUser* user = PlayerRides::PlayerZiplineUser();
  // The flag is set only if the ride was accepted; otherwise no landing would follow and the next
  // real entry at B would be swallowed.
  if (user != nullptr && user->UseZipline(*this, false)) denyNextEnterB = true;
}

void Zipline::OnEnterB() {
  if (denyNextEnterB) {
    denyNextEnterB = false;
    return;
  }
  ZiplineUser* user = PlayerRides::PlayerZiplineUser();
  if (user != nullptr && user->UseZipline(*this, true)) denyNextEnterA = true;
}

void Zipline::BuildCurve(std::vector<glm::vec3>& out, float offset, float height) const {
  out.clear();
  if (pointA == nullptr || pointB == nullptr) return;
  const glm::vec3 a = pointA->position() + kUp * offset;
  const glm::vec3 b = pointB->position() + kUp * offset;
  out.reserve(static_cast<std::size_t>(pointsPrecision) + 1);
  // Both ends are included: a precision of 20 gives 21 points, at t = 0, 0.05 and so on up to 1.
  for (int i = 0; i <= pointsPrecision; ++i) {
    out.push_back(ZiplineHelper::SampleParabola(a, b, height,
                                                static_cast<float>(i) / static_cast<float>(pointsPrecision)));
  }
}

float Zipline::GetTotalDistance() const {
  float total = 0.0f;
  // Starting at 1 makes an empty curve, as before the tile opens, give a length of 0.
  for (std::size_t i = 1; i < parabolaPositions.size(); ++i)
    total += glm::distance(parabolaPositions[i - 1], parabolaPositions[i]);
  return total;
}

void Zipline::UpdateParabolaPositions(float height) {
  BuildCurve(parabolaPositions, 0.0f, height);
}

void Zipline::UpdateVisualParabolaPositions(float height) {
  BuildCurve(parabolaVisualPositions, HandlebarOffset, height);
  if (lineRenderer == nullptr) return;
  // Rides redraw the cable every physics step: points are written in place once the count is right.
  const int count = static_cast<int>(parabolaVisualPositions.size());
  // This call only sets the number of points; the loop below rewrites each one, converted to the
  // renderer's local space where it does not use world space.
  if (lineRenderer->positionCount() != count) lineRenderer->SetPositions(parabolaVisualPositions);
  const engine::Transform& space = lineRenderer->transform();
  for (int i = 0; i < count; ++i) {
    const glm::vec3& p = parabolaVisualPositions[static_cast<std::size_t>(i)];
    lineRenderer->SetPosition(i, lineRenderer->useWorldSpace ? p : space.InverseTransformPoint(p));
  }
}

void Zipline::OnChangedDistance() {
  if (pointB == nullptr) return;
  const float height = pointB->localPosition().y;
  // One unit puts B at 10.75 and two at 17.75. Its height is kept, but any sideways offset is
  // dropped.
  pointB->SetLocalPosition({0.0f, height, kUnitDistance * static_cast<float>(distanceUnit) + kEndDistance});
  UpdateVisualParabolaPositions(0.0f);
}

void Zipline::Turn() {
  // Multiplied on the left, the turn is about the parent's vertical axis, so six calls come full
  // circle.
  transform().SetLocalRotation(glm::angleAxis(glm::radians(60.0f), kUp) * transform().localRotation());
  OnChangedDistance();
}

}  // namespace pellora
