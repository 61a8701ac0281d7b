// The locomotive of a train circuit: its track follower moves it, and it drags its wagons on the same
// spline, decides when it is over a hub segment (calling the hub and slowing so that it crosses the segment
// in exactly its stop duration), counts its filled wagons, pushes the player out of its way and shows the
// speed and income powerups. Nothing of it is saved: after a load it starts empty.
#pragma once

#include <string>

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ObjectTemplate.h"
#include "engine/di/Container.h"
#include "engine/spline/SplineSample.h"
#include "game/transport/ObjectFollower.h"
#include "game/transport/TrackTrainReward.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

namespace pellora {

class CircuitTrain;
class HubElement;
class MapManager;
class TrackFollower;
class Wagon;

class Train : public ObjectFollower, public engine::di::Injectable {
 public:
  // Authored.
  const engine::ObjectTemplate* m_WagonTemplate = nullptr;
  float m_SizeWagon = 0.5f;
  std::vector<engine::MeshRenderer*> renderers;
  engine::GameObject* sparkleFx = nullptr;
  engine::GameObject* trainSmoke = nullptr;
  engine::GameObject* trainSmokePowerup = nullptr;
  glm::vec4 baseColor{1, 1, 1, 1};
  glm::vec4 powerupColor{1.0f, 0.85f, 0.3f, 1};
  engine::Transform* bankVisual = nullptr;  // leans into curves (the locomotive's mesh)
  float bankAngle = 0;                      // the most it leans, in degrees

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  void Init(CircuitTrain& circuit);
  void UpdateCarsCount(int count, bool isInitializing);
  void UpdateSpeedMultiplier(float multiplier);
  void UpdateLoadSpeedMultiplier(float multiplier);
  float GetLoadDuration() const { return waitInSecondsOnLoadPerCar; }
  const TrackTrainReward& GetTrackReward() const;
  int GetTotalRewardAtStation() const;
  Wagon* GetWagonByID(int id) const;
  void Fill() { FilledWagons = CarsCount; }
  void UnFill() { FilledWagons = 0; }
  void UpdateTransform(bool isInitializing) override;

  void ActivateTrainSpeedPowerup();
  void DeactivateTrainSpeedPowerup();
  void ActivateMultiplierPowerup();
  void DeactivateMultiplierPowerup();
  // The four above by name, for the powerup reactors.
  bool InvokeOperation(const std::string& name) override;

  int CarsCount = 0;
  int FilledWagons = 0;

  bool HasLoadedResources() const { return hasLoadedResources; }
  bool InSpecialTrack() const { return inSpecialTrack; }
  float CurrentSpeedMultiplier() const { return currentSpeedMultiplier; }
  TrackFollower* GetTrackFollower() const { return trackFollower; }
  CircuitTrain* GetCircuit() const { return circuit; }
  const std::vector<Wagon*>& Wagons() const { return wagons; }

 private:
  void UpdateSpecialTrackState();
  void UpdatePowerupWagonTrail();
  void PushPlayer();

  MapManager* mapManager = nullptr;
  float currentSpeedMultiplier = 1.0f;
  bool hasLoadedResources = false;
  bool inSpecialTrack = false;
  HubElement* lastHubElement = nullptr;
  std::vector<Wagon*> wagons;
  float baseWaitInSecondsOnLoadPerCar = 2.0f;
  float waitInSecondsOnLoadPerCar = 2.0f;
  TrackFollower* trackFollower = nullptr;
  CircuitTrain* circuit = nullptr;
  glm::vec3 lastPosition{0.0f};
  engine::Collider* colliderBuffer[1] = {nullptr};
  engine::SplineSample sample;
  int playerLayerMask = 0;
  bool isMultiplierPowerupActive = false;
  bool isTrainSpeedPowerupActive = false;
  glm::vec3 bankForward{0, 0, 1};
  glm::vec3 bankPosition{0.0f};
  float roll = 0;
};

}  // namespace pellora
