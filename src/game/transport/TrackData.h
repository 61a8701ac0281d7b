// The authored record of one track piece: its place in a circuit (start, end or between), what a start
// piece creates (circuit kind, follow type, follower) and how pieces link (tag, explicit successor).
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "game/transport/TransportEnums.h"
#include "game/world/BiomeType.h"
#include "game/world/ETrackShapeType.h"

namespace pellora {

class Track;

struct TrackData {
  bool m_Enable = true;   // disabled pieces are ignored everywhere
  bool m_Reverse = false;  // start piece: the circuit starts at the spline's last point
  const engine::ObjectTemplate* m_ObjectFollower = nullptr;  // start piece: the follower to build
  engine::GameObject* m_InstanceFollower = nullptr;          // path start piece: an existing follower
  bool m_StartTravel = true;
  ETrackStepType m_TrackStep = ETrackStepType::NONE;
  ETrackShapeType m_TrackShapeType = ETrackShapeType::NONE;     // authoring only
  ETrackVerticality m_TrackVerticality = ETrackVerticality::FLAT;  // authoring only
  BiomeType m_Biome{};                                              // authoring only
  ETrackType m_TrackType = ETrackType::TRAIN;
  int m_TagTrack = 0;
  bool m_CustomNextTrack = false;
  Track* m_NextTrack = nullptr;
  EFollowType m_FollowType = EFollowType::Normal;
  engine::Transform* m_BaseForward = nullptr;
  std::vector<engine::Transform*> m_StartPoints;
  std::vector<engine::Transform*> m_EndPoints;
  engine::GameObject* m_ObjectTrack = nullptr;  // carries the piece's spline; the piece's own object when unset
  int m_CurrentRotation = 0;                    // authoring only
};

}  // namespace pellora
