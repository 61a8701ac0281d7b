/*
 * Moves the pouch by a draw value from 0 to 1 that follows the slingshot's arming state, then lays
 * the elastic's three points through it.
 */
#include "game/transport/SlingshotBand.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "game/transport/Slingshot.h"

namespace pellora {

void SlingshotBand::Awake() {
  // The model is usually a template placed under its slingshot.
  if (slingshot == nullptr) slingshot = gameObject().GetComponentInParent<Slingshot>();
  // The pull is measured from this position each frame, so it never accumulates.
  if (pouch != nullptr) restLocalPosition = pouch->localPosition();
}

void SlingshotBand::LateUpdate() {
  const float dt = engine::Time::DeltaTime();
  const bool arming = slingshot != nullptr && slingshot->IsArming();
  if (arming) {
    // With the default 0.6 s and 1.5 units, 0.3 s of arming gives a draw of 0.5 and a pouch 0.75
    // back. Zero seconds jumps to the end and avoids a division by zero.
    draw = pullSeconds > 0.0f ? std::min(1.0f, draw + dt / pullSeconds) : 1.0f;
  } else {
    draw = releaseSeconds > 0.0f ? std::max(0.0f, draw - dt / releaseSeconds) : 0.0f;
  }
  if (pouch != nullptr) pouch->SetLocalPosition(restLocalPosition + glm::vec3(0, 0, -pullDistance * draw));
  if (lineRenderer == nullptr || pouch == nullptr || leftTip == nullptr || rightTip == nullptr) return;
  const glm::vec3 points[3] = {leftTip->position(), pouch->position(), rightTip->position()};
  if (lineRenderer->positionCount() != 3) lineRenderer->SetPositions({points[0], points[1], points[2]});
  // The points are in world space, so a line that uses local space needs them converted.
  for (int i = 0; i < 3; ++i) {
    lineRenderer->SetPosition(i, lineRenderer->useWorldSpace
                                     ? points[i]
                                     : lineRenderer->transform().InverseTransformPoint(points[i]));
  }
}

}  // namespace pellora
