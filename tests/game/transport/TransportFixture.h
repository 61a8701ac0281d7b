// A row of tiles carrying track pieces (grid x 0, 2, 4, 6 at world x 0, 10, 20, 30, each piece a straight
// 10 units from side to side), the train and wagon templates, a station upgrade asset, and the services the
// circuits are injected with. Tests write which pieces are start, end or hub and which tiles open at start.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "game/app/FSMManager.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/fx/RenderContent.h"
#include "game/transport/CircuitTrain.h"
#include "game/transport/Track.h"
#include "game/transport/TransportContent.h"
#include "game/world/GameServices.h"
#include "game/world/MappingManager.h"
#include "game/world/WorldFixture.h"

namespace transport_test {

// Writes rows of track tiles and the assets they use as JSON, loads them and gives tests the
// circuit that results. The fixture's constructor loads the texts once, then Rebuild() sets up the
// services. No map stands until Load(), and after another Rebuild() a test has to call Load()
// again and fetch its tile, circuit and train pointers afresh. Ads records ad requests and answers
// them from its flags.
struct Ads : world_test::RecordingAds {
  int unlocks = 0;
  // Answers IsRewardedVideoLoaded() and nothing else: ShowRewarded() goes ahead whatever it says.
  bool rewardedLoaded = false;
  bool grantReward = true;
  std::vector<std::string> rewarded;
  void UnlockAds() override { ++unlocks; }
  bool IsRewardedVideoLoaded() const override { return rewardedLoaded; }
  // Calls back before it returns, the reward first and the completion after it. With grantReward
  // false the reward is skipped and onComplete gets false. Either callback may be empty.
  void ShowRewarded(const std::string& origin, std::function<void(bool)> onComplete,
                    std::function<void()> onRewardReceived) override {
    rewarded.push_back(origin);
    if (grantReward && onRewardReceived) onRewardReceived();
    if (onComplete) onComplete(grantReward);
  }
};

// The argument is the whole m_Values array, brackets included, one entry per upgrade level: 3
// wagons at first, then 4 for 5 Stone.
inline std::string AssetsJson(const std::string& wagons = "[{\"m_Value\": 3}, {\"m_Value\": 4, \"m_Prices\": [{\"currency\": {\"asset\": \"Stone\"}, \"amount\": 5}]}]") {
  // Walker's front size 1 and unlock offset 2 hold it 3 units short of the end of a circuit that
  // can still grow: at 0.7 of 10 units, at 0.85 of 20. Three filled wagons at 10 per car pay 30
  // Stone. Wagon lists four fill elements, so a load of 0.55 shows 2.
  return R"({"assets": [{"type": "CurrencySO", "name": "Stone", "currencyName": "Stone"},
                        {"type": "CurrencySO", "name": "Wood", "currencyName": "Wood"},
                        {"type": "StationUpgradesSO", "name": "Upgrades",
                         "m_TrackTrainReward": {"m_Currency": {"asset": "Stone"}, "m_BaseAmountPerCar": 10,
                                                "m_WaitInSecondsOnLoadPerCar": 2},
                         "m_UpgradeWagons": {"m_Values": )" +
         wagons + R"(},
                         "m_UpgradeTrainSpeed": {"m_Values": [{"m_Value": 1}, {"m_Value": 1.25, "m_Prices": [{"currency": {"asset": "Wood"}, "amount": 7}]}]},
                         "m_UpgradeLoadSpeed": {"m_Values": [{"m_Value": 1}, {"m_Value": 0.75, "m_Prices": [{"currency": {"asset": "Stone"}, "amount": 50}]}]}}],
             "templates": [
               {"name": "Train", "components": [{"type": "TrackFollower", "m_Speed": 5, "m_SizeBack": 1},
                                                {"type": "Train", "m_WagonTemplate": {"template": "Wagon"}, "m_SizeWagon": 1}]},
               {"name": "Walker", "components": [{"type": "TrackFollower", "m_Speed": 5, "m_SizeFront": 1, "m_OffsetUnlock": 2}]},
               {"name": "Wagon", "components": [{"type": "Wagon", "m_FillElements": [
                   {"component": "L0", "type": "MeshRenderer"}, {"component": "L1", "type": "MeshRenderer"},
                   {"component": "L2", "type": "MeshRenderer"}, {"component": "L3", "type": "MeshRenderer"}]}],
                "children": [{"name": "L0", "components": [{"type": "MeshRenderer", "mesh": "Cube"}]},
                             {"name": "L1", "components": [{"type": "MeshRenderer", "mesh": "Cube"}]},
                             {"name": "L2", "components": [{"type": "MeshRenderer", "mesh": "Cube"}]},
                             {"name": "L3", "components": [{"type": "MeshRenderer", "mesh": "Cube"}]}]}]})";
}

// One tile at grid x (world x = 5 * x) with a piece: `data` goes into m_TrackData, `hub` into
// m_TrackHubTrainData, `extraChildren` beside the piece, `pieceChildren` under it (its conditions).
inline std::string TrackTile(int x, const std::string& flags, const std::string& data, const std::string& hub = "",
                             const std::string& extraChildren = "", const std::string& pieceChildren = "",
                             const std::string& points = "[[-5, 0, 0], [0, 0, 0], [5, 0, 0]]") {
  // With the default points, pieces two grid steps apart meet end to end: the one on tile 0 runs
  // from -5 to 5 in world x, the one on tile 2 from 5 to 15. Empty hub or children texts leave
  // their keys out.
  std::string piece = "{\"name\": \"Piece\", \"components\": [{\"type\": \"SplineComputer\", \"space\": \"Local\", \"points\": " +
                      points + "}, {\"type\": \"Track\", \"m_TrackData\": {" + data + "}" +
                      (hub.empty() ? "" : ", \"m_TrackHubTrainData\": {" + hub + "}") + "}]" +
                      (pieceChildren.empty() ? "" : ", \"children\": [" + pieceChildren + "]") + "}";
  std::string children = piece + (extraChildren.empty() ? "" : ", " + extraChildren);
  // The T and the grid number form the name that paths such as Forest/T4/Station rely on.
  return world_test::TileJson("T" + std::to_string(x), static_cast<float>(5 * x), 0, 0, flags, children);
}

// The reservoir on tile 0 (start), a plain piece on 2, the station (with its zone) on 4 and the end on 6.
inline std::string TrainRow(const std::string& follow = "PingPong", const std::string& startFlags = "\"m_UnlockAtStart\": true",
                            const std::string& otherFlags = "\"m_CanUnlock\": true") {
  const std::string hubPath = "Forest/";
  // With all four tiles open the circuit is 40 units long and the station's piece covers 0.5 to
  // 0.75 of it. The default otherFlags leave the tiles after the first locked, so the circuit
  // starts with one piece.
  std::string tiles =
      TrackTile(0, startFlags,
                "\"m_TrackStep\": \"START\", \"m_TrackType\": \"TRAIN\", \"m_FollowType\": \"" + follow +
                    "\", \"m_ObjectFollower\": {\"template\": \"Train\"}",
                "\"m_EnableSpecialTrack\": true, \"m_SpecialHubType\": \"RESERVOIR\", \"m_HubElement\": {\"component\": \"" +
                    hubPath + "T0/Reservoir\", \"type\": \"HubReservoir\"}, \"m_UpgradeCircuit\": {\"m_StationUpgradeSO\": {\"asset\": \"Upgrades\"}}",
                "{\"name\": \"Reservoir\", \"components\": [{\"type\": \"HubReservoir\"}]}") +
      "," + TrackTile(2, otherFlags, "") + "," +
      TrackTile(4, otherFlags, "",
                "\"m_EnableSpecialTrack\": true, \"m_SpecialHubType\": \"STATION\", \"m_HubElement\": {\"component\": \"" +
                    hubPath + "T4/Station\", \"type\": \"HubStation\"}",
                "{\"name\": \"Station\", \"components\": [{\"type\": \"HubStation\", \"m_ZoneUpgrade\": {\"object\": \"" + hubPath +
                    "T4/Station/Zone\"}}], \"children\": [{\"name\": \"Zone\", \"components\": [{\"type\": \"UpgradeStationZone\"}, {\"type\": \"MappedObject\"}]}]}") +
      "," + TrackTile(6, otherFlags, "\"m_TrackStep\": \"END\"");
  return world_test::WorldJson(0, world_test::BiomeGroup("Forest", tiles));
}

class TransportFixture {
 public:
  explicit TransportFixture(const std::vector<std::string>& files, const std::string& assets = AssetsJson())
      : content(registry) {
    pellora::RegisterWorldContent(registry);
    pellora::RegisterRenderContent(registry);
    pellora::RegisterTransportContent(registry);
    std::vector<std::string> all{assets};
    all.insert(all.end(), files.begin(), files.end());
    loadError += world_test::LoadTexts(content, all, "transport");
    stone = content.FindAsset<pellora::CurrencySOImpl>("Stone");
    wood = content.FindAsset<pellora::CurrencySOImpl>("Wood");
    scene = &runtime.CreateScene("Game", 1);
    host = scene->CreateGameObject("Host")->AddComponent<engine::Component>();
    // Comes last because it hands the whole fixture on, with the content, scene and host already
    // in place.
    Rebuild();
  }
  // The map goes while the services are still alive; left to the members' own destruction, its
  // objects would last until the runtime goes, after the managers and the container.
  ~TransportFixture() {
    if (mapManager && mapManager->CurrentMap()) runtime.DestroyImmediate(&mapManager->CurrentMap()->gameObject());
  }
  TransportFixture(const TransportFixture&) = delete;
  TransportFixture& operator=(const TransportFixture&) = delete;

  // A restart of the game scene over the same data folder.
  void Rebuild() {
    // The old map must be gone before its services are replaced. On the constructor's call there
    // is no map manager yet, so this does nothing.
    if (mapManager && mapManager->CurrentMap()) runtime.DestroyImmediate(&mapManager->CurrentMap()->gameObject());
    world_test::RebuildGameServices(*this);
    // The state machine, events and ads are plain members that outlive a rebuild, so recorded
    // events and ad flags carry over; they are bound again into the rebuilt container.
    container->BindInstance<pellora::FSMManager>(fsm);
    container->BindInstance<world_test::RecordingEvents, pellora::IGameEventManager>(events);
    container->BindInstance<Ads, pellora::IGameAdsManager>(ads);
  }

  void Load() { mapManager->LoadWorld(0); }
  pellora::Tile* Tile(int x) const { return mapManager->GetTile({x, 0}, 0); }
  pellora::Track* Piece(int x) const { return Tile(x)->gameObject().GetComponentInChildren<pellora::Track>(true); }
  pellora::Circuit* Circuit() const { return Piece(0)->GetCircuit(); }
  // Null when the circuit is not a CircuitTrain.
  pellora::CircuitTrain* Train() const { return dynamic_cast<pellora::CircuitTrain*>(Circuit()); }
  int Events(const std::string& type) const {
    int n = 0;
    for (const auto& e : events.events) n += e.first == type ? 1 : 0;
    return n;
  }

  // Declared first and so destroyed last. Rebuild() leaves it alone, which lets a test save,
  // rebuild and load to see progress restored.
  testing_support::TempDir dir;
  engine::content::TypeRegistry registry;
  engine::content::ContentDatabase content;
  std::string loadError;
  engine::Runtime runtime;
  engine::Scene* scene = nullptr;
  engine::Component* host = nullptr;
  pellora::CurrencySOImpl* stone = nullptr;
  pellora::CurrencySOImpl* wood = nullptr;
  world_test::RecordingEvents events;
  Ads ads;
  pellora::FSMManager fsm;
  // Held by pointer, like the managers below, so that Rebuild() can replace them. They are
  // destroyed in reverse order, the map manager first and the container last.
  std::unique_ptr<engine::di::Container> container;
  std::unique_ptr<pellora::GameDataManager> gameDataManager;
  std::unique_ptr<pellora::CurrencyManager> currencyManager;
  std::unique_ptr<pellora::MappingManager> mapping;
  std::unique_ptr<pellora::MapManager> mapManager;
};

}  // namespace transport_test
