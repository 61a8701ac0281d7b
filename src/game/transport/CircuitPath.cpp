/*
 * Starts a path circuit with a new object made from m_ObjectFollower, which wins if both are set,
 * with the existing m_InstanceFollower, or with no follower. The base Init stores the first piece,
 * and each route then builds the path once through Rebuild. A follower is attached only after
 * that, so that it finds a spline, and the event comes last, when the follower is attached and
 * turned.
 */
#include "game/transport/CircuitPath.h"

#include "engine/core/GameObject.h"
#include "game/transport/ObjectFollower.h"
#include "game/transport/Track.h"
#include "game/transport/TrackFollowerPath.h"
#include "game/world/MapManager.h"

namespace pellora {

void CircuitPath::Init(Track& first, bool isInitializing) {
  CreateSplineComputer(engine::SplineType::Linear, engine::SampleMode::Uniform, 20);
  Circuit::Init(first, isInitializing);
  const TrackData& data = first.m_TrackData;
  if (data.m_ObjectFollower == nullptr && data.m_InstanceFollower == nullptr) {
    Rebuild(first, first.GetEndPos(), true);
    return;
  }
  TrackFollower* follower = nullptr;
  if (data.m_ObjectFollower == nullptr) {
    engine::GameObject& object = *data.m_InstanceFollower;
    if (object.GetComponent<ObjectFollower>() == nullptr) object.AddComponent<ObjectFollower>();
    follower = object.GetComponent<TrackFollower>();
    if (follower == nullptr) {
      // An existing object without a follower of its own walks as a path walker.
      follower = object.AddComponent<TrackFollowerPath>();
    }
  } else if (mapManager != nullptr) {
    engine::GameObject* object = mapManager->InstantiateTemplate(*data.m_ObjectFollower);
    if (object != nullptr) {
      if (object->GetComponent<ObjectFollower>() == nullptr) object->AddComponent<ObjectFollower>();
      follower = object->GetComponent<TrackFollower>();
      if (follower == nullptr) {
        follower = object->AddComponent<TrackFollowerPath>();
        // These defaults go only to a follower added here; one that the template brings keeps its
        // own values.
        follower->m_Speed = 4;
        follower->OverrideCurrentSpeed(4);
        follower->m_SizeFront = 1;
        follower->m_OffsetUnlock = 2;
      }
    }
  }
  // A null map manager or a failed instantiation ends here: the path is still built, without a
  // walker.
  if (follower == nullptr) {
    Rebuild(first, first.GetEndPos(), true);
    return;
  }
  followerObject = &follower->gameObject();
  Rebuild(first, first.GetEndPos(), true);
  follower->Attach(*this, data.m_StartTravel, isInitializing);
  // A follower that does not start at once is turned to the base direction, if there is one.
  if (!data.m_StartTravel && data.m_BaseForward != nullptr) follower->transform().SetForward(data.m_BaseForward->forward());
  OnAfterTrackFollowerInstantiation.Invoke(follower, isInitializing);
}

}  // namespace pellora
