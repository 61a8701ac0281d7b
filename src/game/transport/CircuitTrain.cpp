/*
 * Builds a circuit for a train and keeps the train's upgrades applied. Init creates the follower,
 * builds the path and then sets up the train, the upgrade levels and their effects, in that order.
 * During a build CheckSpecialTracks notes the point range of a hub segment, and AfterSplineBuilt
 * turns the ranges into percentages once the spline is recalculated. Upgrade buys a level later
 * and applies it through ImplementUpgradeData, as Init does. The injected services may be null and
 * are checked before use.
 */
#include "game/transport/CircuitTrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/transport/HubElement.h"
#include "game/transport/IStationPopup.h"
#include "game/transport/Track.h"
#include "game/transport/TrackFollower.h"
#include "game/transport/Train.h"
#include "game/save/CurrencyManager.h"
#include "game/world/GameDataManager.h"
#include "game/world/IGameAdsManager.h"
#include "game/world/IGameEventManager.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"

namespace pellora {

namespace {
const TrackTrainReward kNoReward{};
}

void CircuitTrain::Inject(const engine::di::Container& container) {
  Circuit::Inject(container);
  gameAdsManager = container.TryResolve<IGameAdsManager>();
  gameDataManager = container.TryResolve<GameDataManager>();
  currencyManager = container.TryResolve<CurrencyManager>();
  eventManager = container.TryResolve<IGameEventManager>();
}

// A missing template or train does not stop the build: the path is still made, and the upgrades
// have nothing to act on. m_UpgradeCircuit is borrowed from the first piece's data, so that piece
// must outlive its use here.
void CircuitTrain::Init(Track& first, bool isInitializing) {
  if (gameAdsManager != nullptr) gameAdsManager->UnlockAds();
  m_TrackSpecialDatas.clear();
  CreateSplineComputer(engine::SplineType::Bezier, engine::SampleMode::Uniform, 20);
  Circuit::Init(first, isInitializing);
  // The upgrades are known before the first build, so that the reward is there for the hubs.
  m_UpgradeCircuit = &first.m_TrackHubTrainData.m_UpgradeCircuit;
  if (first.m_TrackData.m_ObjectFollower != nullptr && mapManager != nullptr) {
    followerObject = mapManager->InstantiateTemplate(*first.m_TrackData.m_ObjectFollower);
  }
  if (followerObject == nullptr) {
    engine::Log::Error("[CircuitTrain] The circuit starting at '" + first.gameObject().name() +
                       "' has no train template; it is built without a train.");
  }
  Rebuild(first, first.GetEndPos(), true);
  train = followerObject != nullptr ? followerObject->GetComponent<Train>() : nullptr;
  if (train != nullptr) train->Init(*this);
  TrackFollower* follower = followerObject != nullptr ? followerObject->GetComponent<TrackFollower>() : nullptr;
  if (follower != nullptr) follower->Attach(*this, true, isInitializing);
  if (gameDataManager != nullptr && first.ParentTile() != nullptr) {
    m_UpgradeCircuit->Init(*gameDataManager, *first.ParentTile());
  }
  // These calls need both the train set above and the upgrades prepared by m_UpgradeCircuit->Init;
  // without a train they do nothing.
  ImplementUpgradeData(EUpgradeCircuit::WAGONS, true);
  ImplementUpgradeData(EUpgradeCircuit::LOAD_SPEED, true);
  ImplementUpgradeData(EUpgradeCircuit::TRAIN_SPEED, true);
  OnAfterTrackFollowerInstantiation.Invoke(follower, isInitializing);
}

// Without upgrades this returns the shared kNoReward, so callers need no null check.
const TrackTrainReward& CircuitTrain::GetTrackReward() const {
  if (m_UpgradeCircuit == nullptr || m_UpgradeCircuit->StationUpgrades() == nullptr) return kNoReward;
  return m_UpgradeCircuit->StationUpgrades()->m_TrackTrainReward;
}

void CircuitTrain::CheckSpecialTracks(Track& track, int countTrackPoints) {
  const TrackHubTrainData& data = track.m_TrackHubTrainData;
  if (!data.m_EnableSpecialTrack) return;
  if (data.m_HubElement == nullptr) {
    const Tile* tile = track.ParentTile();
    engine::Log::Error("[CircuitTrain] The hub segment on tile " +
                       (tile != nullptr ? tile->gameObject().name() : std::string("<none>")) + ", piece '" +
                       track.gameObject().name() + "' names no hub; the train runs through it.");
  }
  TrackSpecialData* record = nullptr;
  // There is one record per hub type. A second piece of the same type reuses it: the point range
  // moves, while the hub and direction stay those of the first.
  for (TrackSpecialData& existing : m_TrackSpecialDatas) {
    if (existing.m_SpecialTrackType == data.m_SpecialHubType) record = &existing;
  }
  if (record == nullptr) {
    m_TrackSpecialDatas.push_back(TrackSpecialData{data.m_SpecialHubType, glm::vec2(0), glm::ivec2(0),
                                                   data.m_Direction, data.m_HubElement});
    // Taken after push_back, which may move the records.
    record = &m_TrackSpecialDatas.back();
  }
  // If the spline has 7 points and this piece added 3, the range is 3 to 6, where 3 is the joint
  // with the piece before; a first piece of 4 points gets 0 to 3.
  const int count = splineComputer->PointCount();
  // The first piece has no joint before it: its segment starts at the spline's first point.
  record->m_PointIDs = glm::ivec2(std::max(0, count - countTrackPoints - 1), count - 1);
}

// A longer spline shifts the percentages of hubs found earlier too, so every record is computed
// again.
void CircuitTrain::AfterSplineBuilt() {
  for (TrackSpecialData& record : m_TrackSpecialDatas) {
    record.m_PercentageLimits = glm::vec2(static_cast<float>(splineComputer->GetPointPercent(record.m_PointIDs.x)),
                                          static_cast<float>(splineComputer->GetPointPercent(record.m_PointIDs.y)));
  }
}

void CircuitTrain::OnUnlockedFullCircuit() {
  for (const TrackSpecialData& record : m_TrackSpecialDatas) {
    if (record.m_SpecialTrackType != EHubType::STATION) continue;
    if (record.m_HubElement != nullptr) record.m_HubElement->OnFullUnlock(*this);
    break;
  }
  OnAnyCircuitFull.Invoke(*this);
}

bool CircuitTrain::Upgrade(EUpgradeCircuit upgradeType, bool free) {
  const int type = static_cast<int>(upgradeType);
  if (type < 0 || type > 2) return false;
  bool bought = false;
  if (m_UpgradeCircuit != nullptr && gameDataManager != nullptr && currencyManager != nullptr) {
    bought = m_UpgradeCircuit->Upgrade(*gameDataManager, *currencyManager, eventManager, upgradeType, free);
  }
  // Applied even when nothing was bought; the value is then that of the level already reached.
  ImplementUpgradeData(upgradeType, false);
  if (bought) {
    // The pellora:: prefix is needed because the member function Upgrade hides the type of that
    // name.
    const pellora::Upgrade* table = m_UpgradeCircuit->Get(upgradeType);
    OnAnyUpgradeBought.Invoke(*this, upgradeType, table != nullptr ? table->CurrentLevel() : 0);
  }
  if (IStationPopup* popup = IStationPopup::Current()) popup->Show(*this, true);
  return bought;
}

void CircuitTrain::ImplementUpgradeData(EUpgradeCircuit upgradeType, bool isInitializing) {
  if (train == nullptr) return;
  // Without upgrade data the value falls back to 1: one wagon, or a multiplier that changes
  // nothing.
  const float value = m_UpgradeCircuit != nullptr && gameDataManager != nullptr
                          ? m_UpgradeCircuit->GetUpgradeData(*gameDataManager, upgradeType)
                          : 1.0f;
  switch (upgradeType) {
    case EUpgradeCircuit::WAGONS:
      train->UpdateCarsCount(static_cast<int>(value), isInitializing);
      break;
    case EUpgradeCircuit::TRAIN_SPEED:
      train->UpdateSpeedMultiplier(value);
      break;
    case EUpgradeCircuit::LOAD_SPEED:
      train->UpdateLoadSpeedMultiplier(value);
      break;
  }
}

}  // namespace pellora
