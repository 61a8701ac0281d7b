// A cable between two anchors, A and B, on a tile. When its tile is open and its group (if any) is
// activated, walking into the area at either end makes the player's zipline user slide to the other end
// (ZiplineUser::UseZipline). The arrival end ignores its first entry, which is the rider landing in it.
// Until the tile opens the cable is hidden; while the group is closed the cable shows but both end areas
// stay inactive. Nothing is saved: a restored world reactivates the zipline through its tile and group
// with isInitializing set.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

namespace pellora {

class InteractableArea;
class Tile;
class ZiplineGroup;

class Zipline : public engine::Component {
 public:
  // The handlebar hangs this far above the anchors; the drawn cable runs through it.
  static constexpr float HandlebarOffset = 2.9f;
  // The rider hangs this far below the handlebar.
  static constexpr float RiderOffset = 2.3f;

  // Authored.
  ZiplineGroup* group = nullptr;
  bool normalizeDistance = true;
  int distanceUnit = 1;
  float bendCurveHeight = 0.0f;
  engine::AnimationCurve bendCurve;
  engine::Transform* pointA = nullptr;
  InteractableArea* interactableAreaA = nullptr;
  engine::Transform* pointB = nullptr;
  InteractableArea* interactableAreaB = nullptr;
  int pointsPrecision = 20;
  engine::LineRenderer* lineRenderer = nullptr;

  void Awake() override;
  void OnDestroy() override;

  engine::Transform* PointA() const { return pointA; }
  engine::Transform* PointB() const { return pointB; }
  float Height() const { return bendCurveHeight; }
  const engine::AnimationCurve& BendCurve() const { return bendCurve; }
  Tile* ParentTile() const { return parentTile.Get(); }
  // The tile is open and the group condition met: both end areas take riders.
  bool IsActivated() const { return tileActivated && groupActivated; }
  bool IsTileActivated() const { return tileActivated; }
  bool IsGroupActivated() const { return groupActivated; }

  // Length of the ride curve's polyline.
  float GetTotalDistance() const;
  // The ride curve at `height` (anchors as they stand).
  void UpdateParabolaPositions(float height);
  // The drawn cable at `height`, through the handlebars (raised by HandlebarOffset), and redrawn.
  void UpdateVisualParabolaPositions(float height);
  const std::vector<glm::vec3>& ParabolaPositions() const { return parabolaPositions; }
  const std::vector<glm::vec3>& ParabolaVisualPositions() const { return parabolaVisualPositions; }

  // Authoring: B at the standard distance ahead of the zipline's origin; a turn of 60 degrees.
  void OnChangedDistance();
  void Turn();

  // Raised when both conditions are met, with the flag of the activation that completed them.
  engine::Event<bool> OnActivate;

 private:
  void OnTileActivated(bool isInitializing);
  void OnGroupActivated(bool isInitializing);
  void CheckActivation(bool isInitializing);
  void OnEnterA();
  void OnEnterB();
  void BuildCurve(std::vector<glm::vec3>& out, float offset, float height) const;
  void SetCableShown(bool shown);

  engine::Ref<Tile> parentTile;
  std::vector<glm::vec3> parabolaPositions;
  std::vector<glm::vec3> parabolaVisualPositions;
  bool denyNextEnterA = false;
  bool denyNextEnterB = false;
  bool groupActivated = false;
  bool tileActivated = false;
  engine::EventToken tileToken = 0;
  engine::EventToken groupToken = 0;
  engine::EventToken enterAToken = 0;
  engine::EventToken enterBToken = 0;
};

}  // namespace pellora
