// A small world for the rides: two tiles in a row, Start (open at start, at the origin) and East (10
// units on, locked), and the character built as its template authors it, with its zipline and
// slingshot users and the rides that move it. Start carries a zipline from A (2, 0, 3) to B (12, 0, 3)
// and a slingshot at (-3, 0, -3) shooting to (-3, 4, 12); East carries a second slingshot. Each test
// writes the parts it changes (a group, the shot time of the slingshot's arming animation).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Preferences.h"
#include "game/fx/FxContent.h"
#include "game/fx/RenderContent.h"
#include "game/player/MissingToolBubble.h"
#include "game/player/Player.h"
#include "game/player/ToolHolder.h"
#include "game/player/ToolSO.h"
#include "game/resources/PoolManager.h"
#include "game/transport/PlayerRides.h"
#include "game/transport/RidesContent.h"
#include "game/transport/TransportContent.h"
#include "game/transport/TravellersContent.h"
#include "game/transport/Slingshot.h"
#include "game/transport/SlingshotUser.h"
#include "game/transport/Zipline.h"
#include "game/transport/ZiplineGroup.h"
#include "game/transport/ZiplineTooltipSpawner.h"
#include "game/transport/ZiplineUser.h"
#include "game/unlock/InteractableArea.h"
#include "game/unlock/UnlockContent.h"
#include "game/world/GameDataManager.h"
#include "game/world/GameServices.h"
#include "game/world/MapManager.h"
#include "game/world/MappingManager.h"
#include "game/world/WorldFixture.h"

namespace rides_test {

// Builds the ride tests' world as JSON text, loads it into a content database and sets up the
// services and the character on top. The string builders nest, areas inside the slingshot and
// zipline, those inside the tiles, and refer to each other by object path, so names and paths must
// change together. The fixture's constructor loads content but no map: the tile accessors work
// after mapManager->LoadCurrentWorld(), and PivotPosition() after BuildPlayer(). Run() then moves
// game time on.
struct RidesWorld {
  // Written as one JSON object without a trailing comma. A non-empty text also makes ZiplineJson
  // add the zipline's reference to the group and the tooltip beside it.
  std::string ziplineGroup;   // a ZiplineGroup component's JSON on the Start tile, or none
  // Counted from the start of the Arm state, which is 2 long, so keep it below that. A shot at 1.2
  // launches 1.2 s after arming, while one at 0.3 still waits for the shortest arming, 0.75 s.
  float shotTime = 0.3f;      // when the arming animation shoots
  bool singleAnchor = false;  // the zipline without its B
  // No leading or trailing comma: WorldText puts the separator in front when the text is not
  // empty.
  std::string startChildren;  // more objects on the Start tile (JSON objects, comma-separated), or none
  std::string eastChildren;   // the same on East
};

inline std::string Area(const std::string& name, float radius = 1.2f) {
  return "{\"name\": \"" + name +
         "\", \"components\": [{\"type\": \"InteractableArea\", \"triggerRadius\": " +
         std::to_string(radius) + "}, {\"type\": \"MappedObject\"}]}";
}

// Returns two sibling objects, the slingshot and its target, joined by a comma, so the result
// belongs inside a children array. The tile argument must be the name given to TileJson, since the
// references are paths from Forest through that tile.
inline std::string SlingshotJson(const std::string& tile, glm::vec3 at, glm::vec3 target) {
  const std::string base = "Forest/" + tile + "/Slingshot";
  auto v = [](glm::vec3 p) {
    return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
  };
  // With these numbers the Start shot leaves the slot at (-3, 0, -2.5) and covers about 15.04
  // units to (-3, 4, 12), so at speed 20 it flies for about 0.75 s. The curve's peak of 1 times
  // the height 3 lifts it 3 units above the straight line halfway.
  return "{\"name\": \"Slingshot\", \"position\": " + v(at) +
         ", \"components\": [{\"type\": \"Slingshot\", " + "\"interactableArea\": {\"component\": \"" + base +
         "/Area\", \"type\": \"InteractableArea\"}, " + "\"slingshotSlot\": {\"object\": \"" + base +
         "/Slot\"}, " + "\"slingshotAnimator\": {\"component\": \"" + base +
         "/Model\", \"type\": \"Animator\"}, " + "\"slingshotAnimationEvent\": {\"component\": \"" + base +
         "/Model\", \"type\": \"SlingshotAnimationEvent\"}, " +
         "\"trajectorySpeed\": 20, \"trajectoryHeight\": 3, " +
         "\"trajectoryCurve\": [{\"time\": 0, \"value\": 0, \"inTangent\": 4, \"outTangent\": 4}, " +
         "{\"time\": 0.5, \"value\": 1}, {\"time\": 1, \"value\": 0, \"inTangent\": -4, \"outTangent\": "
         "-4}], " +
         "\"targetTransform\": {\"object\": \"Forest/" + tile + "/SlingshotTarget\"}}], \"children\": [" +
         "{\"name\": \"Slot\", \"position\": [0, 0, 0.5]}, " +
         "{\"name\": \"Model\", \"components\": [{\"type\": \"Animator\", \"controller\": {\"asset\": "
         "\"SlingshotArm\"}}, " +
         "{\"type\": \"SlingshotAnimationEvent\"}]}, " + Area("Area") + "]}, " +
         "{\"name\": \"SlingshotTarget\", \"position\": " + v(target) + "}";
}

// Appends the JSON in reading order, and each optional part brings its own comma: the group and
// the B references inside the components, B and the tooltip among the children.
inline std::string ZiplineJson(const RidesWorld& w) {
  const std::string base = "Forest/Start/Zipline";
  std::string json =
      "{\"name\": \"Zipline\", \"position\": [2, 0, 3], \"rotation\": [0, 90, 0], \"components\": [";
  if (!w.ziplineGroup.empty()) json += w.ziplineGroup + ", ";
  json +=
      "{\"type\": \"Zipline\", \"normalizeDistance\": false, \"bendCurveHeight\": -1.5, \"pointsPrecision\": "
      "20, "
      "\"bendCurve\": [{\"time\": 0, \"value\": 0}, {\"time\": 0.5, \"value\": 1}, {\"time\": 1, \"value\": "
      "0}], "
      "\"lineRenderer\": {\"component\": \"" +
      base + "/Cable\", \"type\": \"LineRenderer\"}, ";
  if (!w.ziplineGroup.empty())
    json += "\"group\": {\"component\": \"" + base + "\", \"type\": \"ZiplineGroup\"}, ";
  json += "\"pointA\": {\"object\": \"" + base +
          "/A\"}, "
          "\"interactableAreaA\": {\"component\": \"" +
          base + "/A/Area\", \"type\": \"InteractableArea\"}, ";
  if (w.singleAnchor) {
    // Erasing from this index cuts to the end, so the comma and the space both go. The text must
    // still end in exactly these two characters here, or the JSON breaks.
    json.erase(json.size() - 2);  // the last ", "
    json += "}], ";
  } else {
    json += "\"pointB\": {\"object\": \"" + base +
            "/B\"}, "
            "\"interactableAreaB\": {\"component\": \"" +
            base + "/B/Area\", \"type\": \"InteractableArea\"}}], ";
  }
  // The zipline faces +x: its local forward is the world's x axis, so B is 10 units ahead of A.
  json +=
      "\"children\": [{\"name\": \"Cable\", \"components\": [{\"type\": \"LineRenderer\"}]}, "
      "{\"name\": \"A\", \"children\": [" +
      Area("Area") + "]}";
  if (!w.singleAnchor)
    json += ", {\"name\": \"B\", \"position\": [0, 0, 10], \"children\": [" + Area("Area") + "]}";
  // The hint beside a zipline of a group, 3 units to its left.
  if (!w.ziplineGroup.empty()) {
    // The zipline's turn takes local x -3 to world z +3, so the hint stands at (2, 0, 6), with an
    // area of its own apart from the one at A. The Bubble template comes from AnimatorJson.
    json +=
        ", {\"name\": \"Tooltip\", \"position\": [-3, 0, 0], \"components\": [{\"type\": "
        "\"ZiplineTooltipSpawner\", "
        "\"zipline\": {\"component\": \"" +
        base +
        "\", \"type\": \"Zipline\"}, "
        "\"interactableArea\": {\"component\": \"" +
        base +
        "/Tooltip\", \"type\": \"InteractableArea\"}, "
        "\"tooltipTemplate\": {\"template\": \"Bubble\"}, \"tooltipOffset\": [0, 3, 0]}, "
        "{\"type\": \"InteractableArea\"}, {\"type\": \"MappedObject\"}]}";
  }
  return json + "]}";
}

// Holds what the world text refers to by name: the tooltip's Bubble template and the SlingshotArm
// controller of both slingshots. The Arm trigger leads from any state to Arm, which raises Shot at
// shotTime and goes back to Idle by exit time, without a condition.
inline std::string AnimatorJson(float shotTime) {
  return "{\"templates\": [{\"name\": \"Bubble\", \"components\": [{\"type\": \"MissingToolBubble\"}]}], "
         "\"assets\": [{\"type\": \"AnimatorController\", \"name\": \"SlingshotArm\", \"controller\": {"
         "\"parameters\": [{\"name\": \"Arm\", \"type\": \"trigger\"}], "
         "\"layers\": [{\"name\": \"Base\", \"defaultState\": \"Idle\", \"states\": ["
         "{\"name\": \"Idle\", \"length\": 1, \"loop\": true}, "
         "{\"name\": \"Arm\", \"length\": 2, \"events\": [{\"time\": " +
         std::to_string(shotTime) +
         ", \"function\": \"Shot\"}]}], "
         "\"transitions\": [{\"from\": \"AnyState\", \"to\": \"Arm\", \"conditions\": [{\"parameter\": "
         "\"Arm\"}]}, "
         "{\"from\": \"Arm\", \"to\": \"Idle\", \"exitTime\": 1}]}]}}]}";
}

inline std::string WorldText(const RidesWorld& w) {
  const std::string start =
      world_test::TileJson("Start", 0, 0, 0, "\"m_UnlockAtStart\": true, \"m_CanUnlock\": true",
                           ZiplineJson(w) + ", " + SlingshotJson("Start", {-3, 0, -3}, {-3, 4, 12}) +
                               (w.startChildren.empty() ? "" : ", " + w.startChildren));
  // East lacks the unlock-at-start flag, so its slingshot is not ready until a test activates the
  // tile.
  const std::string east = world_test::TileJson("East", 10, 0, 0, "\"m_CanUnlock\": true",
                                                SlingshotJson("East", {10, 0, -3}, {10, 0, 7}) +
                                                    (w.eastChildren.empty() ? "" : ", " + w.eastChildren));
  return world_test::WorldJson(0, world_test::BiomeGroup("Forest", start + ", " + east));
}

class RidesFixture {
 public:
  // The order matters: types are registered before the texts that name them are loaded, the
  // content is loaded before MapManager is given its WorldData assets, and the services are bound
  // before the pools are injected.
  explicit RidesFixture(const RidesWorld& world = {}) : content(registry) {
    // Preferences are reached through a static call, not a member, so values left by an earlier
    // test could otherwise show up in this one.
    engine::platform::Preferences::DeleteAll();
    pellora::RegisterWorldContent(registry);
    pellora::RegisterRenderContent(registry);
    pellora::RegisterFxContent(registry);
    pellora::RegisterUnlockContent(registry);
    pellora::RegisterRidesContent(registry);
    pellora::RegisterTransportContent(registry);
    pellora::RegisterTravellersContent(registry);
    // The Bubble template in AnimatorJson uses this type, so the name must match the one written
    // there.
    registry.RegisterComponent<pellora::MissingToolBubble>("MissingToolBubble");
    tool.handlebar.sprite = "Handlebar";
    const std::vector<std::string> files{AnimatorJson(world.shotTime), WorldText(world)};
    // The error text is kept rather than raised here; a test checks that it is empty before going
    // on.
    loadError += world_test::LoadTexts(content, files, "rides");
    scene = &runtime.CreateScene("Game", 1);
    host = scene->CreateGameObject("Host")->AddComponent<engine::Component>();
    // Created inactive and switched on at the end of the constructor, so PoolManager has its
    // services before it becomes active.
    engine::GameObject* poolObject = scene->CreateGameObject("Pools", nullptr, false);
    pools = poolObject->AddComponent<pellora::PoolManager>();
    mapManager = std::make_unique<pellora::MapManager>(container, gameDataManager, mapping,
                                                       content.AssetsOfType<pellora::WorldData>(), *host);
    container.BindInstance<pellora::GameDataManager>(gameDataManager);
    container.BindInstance<pellora::MapManager>(*mapManager);
    container.BindInstance<pellora::MappingManager>(mapping);
    container.BindInstance<world_test::RecordingEvents, pellora::IGameEventManager>(events);
    container.BindInstance<world_test::RecordingAds, pellora::IGameAdsManager>(ads);
    pools->Inject(container);
    poolObject->SetActive(true);
  }
  ~RidesFixture() {
    // The character and the map hold the services' events: they go first.
    if (root != nullptr) runtime.DestroyImmediate(root);
    if (mapManager && mapManager->CurrentMap())
      runtime.DestroyImmediate(&mapManager->CurrentMap()->gameObject());
    engine::platform::Preferences::DeleteAll();
  }
  RidesFixture(const RidesFixture&) = delete;
  RidesFixture& operator=(const RidesFixture&) = delete;

  // The character as its template authors it: the root with Player and PlayerRides, the pivot with its
  // body, the users beside the model, the handlebar under the root.
  pellora::Player* BuildPlayer(glm::vec3 start = {0, 0, 0}) {
    // The root stays inactive while its components are added, linked and injected; switched on
    // earlier, they would be active before their pivots and users are set.
    root = scene->CreateGameObject("Player", nullptr, false);
    player = root->AddComponent<pellora::Player>();
    rides = root->AddComponent<pellora::PlayerRides>();
    engine::GameObject* pivot = scene->CreateGameObject("Pivot", root);
    pivot->transform().SetPosition(start);
    auto* body = pivot->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    pivot->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    engine::GameObject* forward = scene->CreateGameObject("ForwardPoint", root);
    toolHolder = scene->CreateGameObject("Hand", pivot)->AddComponent<pellora::ToolHolder>();
    toolHolder->tool = &tool;
    engine::GameObject* handlebar = scene->CreateGameObject("Handlebar", root);
    engine::GameObject* users = scene->CreateGameObject("Rides", pivot);
    ziplineUser = users->AddComponent<pellora::ZiplineUser>();
    ziplineUser->pivot = &pivot->transform();
    ziplineUser->handlebar = handlebar;
    // Each powerup speed is twice its plain one, so a ride's timing can tell which pair was used.
    ziplineUser->walkingSpeed = 4;
    ziplineUser->speedOnZipline = 10;
    ziplineUser->powerupWalkingSpeed = 8;
    ziplineUser->powerupSpeedOnZipline = 20;
    slingshotUser = users->AddComponent<pellora::SlingshotUser>();
    slingshotUser->pivot = &pivot->transform();
    rides->m_ZiplineUser = ziplineUser;
    rides->m_SlingshotUser = slingshotUser;
    player->m_Pivot = &pivot->transform();
    player->m_ForwardPoint = &forward->transform();
    container.InjectGameObject(*root);
    root->SetActive(true);
    return player;
  }

  // Takes a grid coordinate, not a world one: Start is at 0 and East, 10 units on, at 2.
  pellora::Tile* Tile(int x) const { return mapManager->GetTile({x, 0}, 0); }
  template <class T>
  T* On(int x) const {
    // Returns one match from the whole tile, so it suits a component the tile holds once. Start
    // has several InteractableAreas; reach those through the ride that owns them. The map must be
    // loaded and x must name a tile.
    return Tile(x)->gameObject().GetComponentInChildren<T>(true);
  }
  pellora::Zipline* Zipline() const { return On<pellora::Zipline>(0); }
  glm::vec3 PivotPosition() const { return player->Pivot()->position(); }
  void Run(double seconds) { runtime.Advance(seconds); }

  engine::content::TypeRegistry registry;
  engine::content::ContentDatabase content;
  std::string loadError;
  testing_support::TempDir dir;
  pellora::GameDataManager gameDataManager;
  pellora::MappingManager mapping{10.0f, 1.0f};
  world_test::RecordingEvents events;
  world_test::RecordingAds ads;
  engine::di::Container container;
  engine::Runtime runtime;
  engine::Scene* scene = nullptr;
  engine::Component* host = nullptr;
  pellora::PoolManager* pools = nullptr;
  // Declared after the container, game data and mapping it is built with, and after the runtime
  // that owns host, so it is destroyed before them.
  std::unique_ptr<pellora::MapManager> mapManager;
  // Null until BuildPlayer(), as are the player and ride pointers below; the destructor relies on
  // that.
  engine::GameObject* root = nullptr;
  pellora::Player* player = nullptr;
  pellora::PlayerRides* rides = nullptr;
  // The tool holder keeps a pointer to this member, so the character has to go first, which the
  // destructor sees to.
  pellora::ToolSO tool;
  pellora::ToolHolder* toolHolder = nullptr;
  pellora::ZiplineUser* ziplineUser = nullptr;
  pellora::SlingshotUser* slingshotUser = nullptr;
};

}  // namespace rides_test
