/*
 * Runs a locomotive and the wagons behind it: Update compares the follower's percent with the
 * circuit's hub segments, and FixedUpdate looks for the player near the engine. Leaving a
 * reservoir sets the loaded flag; a station counts only while that flag is set, and leaving it
 * clears the flag. Hub handling does nothing until Awake has found the follower and Init has
 * supplied the circuit. Speed changes go straight to the follower, while a load multiplier alters
 * the duration used at the next hub entry.
 */
#include "game/transport/Train.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/Player.h"
#include "game/transport/CircuitTrain.h"
#include "game/transport/HubElement.h"
#include "game/transport/TrackFollower.h"
#include "game/transport/Wagon.h"
#include "game/world/MapManager.h"

namespace pellora {

namespace {
// Farther than this from the locomotive the player cannot touch either of its boxes: the physics
// queries are skipped.
constexpr float kPushReach = 4.0f;
// Stands in while no circuit is set, so GetTrackReward can return a reference that stays valid: no
// currency, 1 per wagon, 2 seconds.
const TrackTrainReward kNoReward{};
}  // namespace

void Train::Inject(const engine::di::Container& container) { mapManager = container.TryResolve<MapManager>(); }

void Train::Awake() {
  wagons.clear();
  trackFollower = GetComponent<TrackFollower>();
  hasLoadedResources = false;
  inSpecialTrack = false;
  playerLayerMask = engine::LayerMask::GetMask({"Player"});
  lastPosition = transform().position();
}

// Sets both the base and the current stop duration from the reward, so a load multiplier applied
// earlier is overwritten; apply multipliers after this call.
void Train::Init(CircuitTrain& target) {
  circuit = &target;
  baseWaitInSecondsOnLoadPerCar = waitInSecondsOnLoadPerCar = GetTrackReward().m_WaitInSecondsOnLoadPerCar;
  lastPosition = transform().position();
}

const TrackTrainReward& Train::GetTrackReward() const { return circuit != nullptr ? circuit->GetTrackReward() : kNoReward; }

// Pays by filled wagons, not by wagons owned: 3 filled at 5 each give 15, and 0 after UnFill.
int Train::GetTotalRewardAtStation() const { return FilledWagons * GetTrackReward().m_BaseAmountPerCar; }

Wagon* Train::GetWagonByID(int id) const {
  if (id < 0 || id >= static_cast<int>(wagons.size())) return nullptr;
  return wagons[static_cast<std::size_t>(id)];
}

// `count` is the new total, not an increment: going from 1 to 3 creates two wagons.
void Train::UpdateCarsCount(int count, bool isInitializing) {
  const int added = count - CarsCount;
  CarsCount = count;
  if (added > 0) {
    for (int i = 0; i < added; ++i) {
      if (m_WagonTemplate == nullptr || mapManager == nullptr) break;
      engine::GameObject* object = mapManager->InstantiateTemplate(*m_WagonTemplate);
      Wagon* wagon = object != nullptr ? object->GetComponent<Wagon>() : nullptr;
      if (wagon != nullptr) wagons.push_back(wagon);
    }
    // Places the new wagons on the spline at once instead of leaving them where the template put
    // them until the next move.
    UpdateTransform(isInitializing);
  }
  // The follower's rear length grows with the train: 3 cars of 0.5 make 1.5.
  if (trackFollower != nullptr) trackFollower->UpdateSizeBack(m_SizeWagon * static_cast<float>(CarsCount));
  // The trail belongs to the last car, so a changed count moves it to another wagon.
  UpdatePowerupWagonTrail();
}

void Train::UpdateSpeedMultiplier(float multiplier) {
  currentSpeedMultiplier = multiplier;
  if (trackFollower != nullptr) trackFollower->UpdateSpeed(multiplier);
}

// Scales the base, not the current value, so repeated calls don't compound: with a base of 2 s,
// 0.5 gives 1 s and a later 0.25 gives 0.5 s.
void Train::UpdateLoadSpeedMultiplier(float multiplier) {
  waitInSecondsOnLoadPerCar = baseWaitInSecondsOnLoadPerCar * multiplier;
}

void Train::UpdateTransform(bool isInitializing) {
  if (trackFollower == nullptr) return;
  if (bankVisual != nullptr && bankAngle > 0) {
    trackFollower->GetOffsetSplineSample(0, 0.0f, sample);
    const glm::vec3 position = transform().position();
    // The lean comes from the turn since the previous call and the distance covered, so the stored
    // forward and position may be replaced only after this.
    roll = Wagon::Bank(bankForward, sample.forward, position - bankPosition, bankAngle, roll, isInitializing);
    bankVisual->SetLocalRotation(glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1)));
    bankForward = sample.forward;
    bankPosition = position;
  }
  for (std::size_t id = 0; id < wagons.size(); ++id) {
    // `sample` is shared scratch: the locomotive's forward had to be copied out above before this
    // overwrites it.
    trackFollower->GetOffsetSplineSample(static_cast<int>(id), m_SizeWagon, sample);
    wagons[id]->UpdateTransform(sample.position, sample.forward, isInitializing);
  }
}

void Train::Update() { UpdateSpecialTrackState(); }

void Train::UpdateSpecialTrackState() {
  if (circuit == nullptr || trackFollower == nullptr) return;
  const double p = trackFollower->GetPercent();
  bool found = false;
  for (const TrackSpecialData& record : circuit->TrackSpecialDatas()) {
    if (record.m_HubElement == nullptr) continue;
    // Both limits are exclusive, so a train standing exactly on a boundary is outside the segment.
    if (!(record.m_PercentageLimits.x < p && p < record.m_PercentageLimits.y)) continue;
    if (record.m_Direction != trackFollower->Direction()) continue;
    // An empty train runs through a station at its normal speed, with no hub calls.
    if (record.m_SpecialTrackType == EHubType::STATION && !hasLoadedResources) continue;
    // Entry happens once per segment; later frames only reach OnStay.
    if (!inSpecialTrack || lastHubElement == nullptr || record.m_SpecialTrackType != lastHubElement->HubType()) {
      record.m_HubElement->OnEnter(*this);
      // Across the segment in exactly the stop duration, while the hub loads or unloads.
      const float length = circuit->SplineLength();
      // With length 40 and limits 0.25 to 0.4, the span is 16 - 10 = 6; a 2 s stop then needs a
      // speed of 3.
      const float span = length * record.m_PercentageLimits.y - length * record.m_PercentageLimits.x;
      if (waitInSecondsOnLoadPerCar > 0) trackFollower->OverrideCurrentSpeed(span / waitInSecondsOnLoadPerCar);
      inSpecialTrack = true;
    }
    record.m_HubElement->OnStay(*this);
    lastHubElement = record.m_HubElement;
    found = true;
  }
  if (!found && inSpecialTrack) {
    if (lastHubElement != nullptr) {
      // The flag changes before OnExit, so the hub already sees the new load state there.
      if (lastHubElement->HubType() == EHubType::RESERVOIR) hasLoadedResources = true;
      if (lastHubElement->HubType() == EHubType::STATION) hasLoadedResources = false;
      lastHubElement->OnExit(*this);
    }
    trackFollower->UpdateSpeed(currentSpeedMultiplier);
    inSpecialTrack = false;
  }
}

void Train::UpdatePowerupWagonTrail() {
  for (std::size_t i = 0; i < wagons.size(); ++i) {
    wagons[i]->ToggleTrail(isMultiplierPowerupActive && static_cast<int>(i) == CarsCount - 1);
  }
}

void Train::FixedUpdate() { PushPlayer(); }

void Train::PushPlayer() {
  const glm::vec3 position = transform().position();
  Player* player = Player::Instance();
  const engine::Transform* pivot = player != nullptr ? player->Pivot() : nullptr;
  // Squared distances avoid a root: a player 3 away gives 9, under 16, and is tested.
  if (pivot != nullptr && glm::distance2(pivot->position(), position) < kPushReach * kPushReach) {
    const glm::quat rotation = transform().rotation();
    int hits = engine::Physics::OverlapBox(position, glm::vec3(1.0f), colliderBuffer, 1, rotation, playerLayerMask);
    const glm::vec3 moved = position - lastPosition;
    // The sweep from the last position runs only if the box here found nothing; the length test
    // keeps normalize from dividing by zero when the train stands still.
    if (hits == 0 && glm::length2(moved) > 1e-12f) {
      engine::RaycastHit hit;
      hits = engine::Physics::BoxCast(lastPosition, glm::vec3(0.5f), glm::normalize(moved), &hit, 1, rotation, 0.25f,
                                      playerLayerMask);
    }
    if (hits > 0) player->Push(position, 0.05f);
  }
  // Updated even when the queries were skipped, so the next sweep starts from the previous step
  // and not from where the player was last near.
  lastPosition = position;
}

void Train::ActivateTrainSpeedPowerup() {
  if (trainSmoke != nullptr) trainSmoke->SetActive(false);
  if (trainSmokePowerup != nullptr) trainSmokePowerup->SetActive(true);
  isTrainSpeedPowerupActive = true;
  for (engine::MeshRenderer* r : renderers) {
    if (r != nullptr) r->SetColor(powerupColor);
  }
  if (sparkleFx != nullptr) sparkleFx->SetActive(true);
}

void Train::DeactivateTrainSpeedPowerup() {
  if (trainSmoke != nullptr) trainSmoke->SetActive(true);
  if (trainSmokePowerup != nullptr) trainSmokePowerup->SetActive(false);
  isTrainSpeedPowerupActive = false;
  for (engine::MeshRenderer* r : renderers) {
    if (r != nullptr) r->SetColor(baseColor);
  }
  if (sparkleFx != nullptr) sparkleFx->SetActive(false);
}

// Names must match exactly, case included; an unknown one changes nothing and returns false.
bool Train::InvokeOperation(const std::string& name) {
  if (name == "ActivateTrainSpeedPowerup") ActivateTrainSpeedPowerup();
  else if (name == "DeactivateTrainSpeedPowerup") DeactivateTrainSpeedPowerup();
  else if (name == "ActivateMultiplierPowerup") ActivateMultiplierPowerup();
  else if (name == "DeactivateMultiplierPowerup") DeactivateMultiplierPowerup();
  else return false;
  return true;
}

void Train::ActivateMultiplierPowerup() {
  isMultiplierPowerupActive = true;
  UpdatePowerupWagonTrail();
}

void Train::DeactivateMultiplierPowerup() {
  isMultiplierPowerupActive = false;
  UpdatePowerupWagonTrail();
}

}  // namespace pellora
