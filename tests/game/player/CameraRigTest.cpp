/*
 * Tests what follows the character around: the rain over certain biomes, tile cameras that take
 * over inside their zones, switching between camera profiles, and the plain follow camera. Small
 * scenes are built in code, the character or a target is moved, and the runtime is advanced before
 * the outcome is read. Components are mostly added to inactive objects and configured before
 * activation, because they read their fields when they wake. The last tests load the same
 * components from authored JSON and check that names and references resolve.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlayerTestScene.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraTargetGroup.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "game/fx/RenderContent.h"
#include "game/player/CameraContent.h"
#include "game/player/CameraManager.h"
#include "game/player/MainCamera.h"
#include "game/player/RainDetection.h"
#include "game/player/VcamProfile.h"
#include "game/player/VirtualCameraTargetGroupTrigger.h"
#include "game/world/BiomeInfo.h"
#include "game/world/Tile.h"
#include "game/world/WorldContent.h"

namespace pellora {
namespace {

using test::kWalkableLayer;

// One frame at 60 per second; the camera tests advance time in multiples of it.
constexpr double kFrame = 1.0 / 60;

// A tile without unlock zones: enough to be activated by hand.
class PlainTile : public Tile {
 protected:
  // The three overrides do nothing, so activating this tile neither opens zones nor saves.
  void ActivateTileUnlockZoneByDirectionValue(int /*direction*/) override {}
  void UpdateSave() override {}
  void Refresh() override {}
};

// ---------------------------------------------------------------------------------------------------------
// Rain

// Ground strips along x: a dry forest at [-10, 0), a rainy swamp at [0, 10) under a roof that is not
// walkable, a bridge that belongs to no biome at [20, 30), and nothing past 40.
class RainScene {
 public:
  // Builds the strips first, then the character while inactive, and activates it last, when the
  // detection has its fields and the pivot stands in the forest.
  RainScene() {
    Biome("Forest", BiomeType::Forest, -5);
    Biome("Swamp", BiomeType::Swamp, 5);
    Ground(nullptr, "Bridge", 25, kWalkableLayer);
    engine::GameObject* roof = Ground(nullptr, "Roof", 5, 0);
    // Ground() has put the box at ground level. Lifted to 0.6 and 1 high, it spans y from 0.1 to
    // 1.1 over the swamp, above the pivot at y 0, so a ray that ignored the layer mask could meet
    // it before the ground.
    roof->transform().SetPosition({5, 0.6f, 0});

    engine::GameObject* character = scene.CreateGameObject("Character", nullptr, false);
    pivot = &scene.CreateGameObject("Pivot", character)->transform();
    rainObject = scene.CreateGameObject("Rain", character);
    rain = rainObject->AddComponent<engine::ParticleSystem>();  // plays on awake
    detection = character->AddComponent<RainDetection>();
    detection->particlesRain = rain;
    detection->pivot = pivot;
    detection->biomes = {BiomeType::Swamp, BiomeType::Jungle};
    detection->delay = 1.0f;
    // A mask has one bit per layer; this one holds the walkable bit alone, which leaves the roof
    // on layer 0 out.
    detection->walkableLayer = engine::LayerMask(1 << kWalkableLayer);
    MoveTo(-5);
    character->SetActive(true);
  }

  void MoveTo(float x) { pivot->SetPosition({x, 0, 0}); }
  void Run(double seconds) { runtime.Advance(seconds); }
  bool Raining() const { return detection->IsRaining(); }

  // Members are initialised in the order they are declared, so the runtime has to stand before the
  // scene made from it. Both are ready before the constructor body runs.
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("Game");
  engine::Transform* pivot = nullptr;
  engine::GameObject* rainObject = nullptr;
  engine::ParticleSystem* rain = nullptr;
  RainDetection* detection = nullptr;

 private:
  // The biome sits on the parent and the collider on its child, so the detection has to look
  // upwards from the ground it hits. The bridge has no parent and therefore no biome.
  void Biome(const std::string& name, BiomeType type, float x) {
    engine::GameObject* group = scene.CreateGameObject(name);
    group->AddComponent<BiomeInfo>()->biomeType = type;
    Ground(group, name + "Tile", x, kWalkableLayer);
  }
  // A box of 10 by 1 by 10 centred on x: for x = 5 it covers 0 to 10. At y -0.5 and 1 high, its
  // top lies at y 0, where the pivot moves.
  engine::GameObject* Ground(engine::GameObject* parent, const std::string& name, float x, int layer) {
    engine::GameObject* box = scene.CreateGameObject(name, parent);
    box->transform().SetPosition({x, -0.5f, 0});
    box->SetLayer(layer);
    box->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 10});
    return box;
  }
};

TEST(RainDetection, WalkingIntoARainyBiomeStartsTheRainWithinOneTest) {
  RainScene w;
  w.Run(1.0);
  EXPECT_FALSE(w.Raining());
  EXPECT_FALSE(w.rain->isPlaying()) << "the effect playing on awake stops once the ground is known to be dry";
  ASSERT_NE(w.detection->CurrentBiomeInfo(), nullptr);
  EXPECT_EQ(w.detection->CurrentBiomeInfo()->biomeType, BiomeType::Forest);

  // Into the swamp, halfway between two tests: nothing changes before the next one is due...
  w.Run(0.3);
  w.MoveTo(5);
  // The clock goes from about 1.3 to 1.8 seconds, short of the test due at about 2. The next half
  // second, up to 2.3, takes it in.
  w.Run(0.5);
  EXPECT_FALSE(w.Raining());
  // ...and the rain has started within one second of arriving, whatever the phase.
  w.Run(0.5);
  EXPECT_TRUE(w.Raining());
  EXPECT_TRUE(w.rain->isPlaying());
  EXPECT_EQ(w.detection->CurrentBiomeInfo()->biomeType, BiomeType::Swamp) << "the roof is not walkable";

  // Right after a test, a full delay still catches the change.
  w.MoveTo(-5);
  w.Run(1.0);
  EXPECT_FALSE(w.Raining());
  w.MoveTo(5);
  w.Run(1.0);
  EXPECT_TRUE(w.Raining());
}

TEST(RainDetection, GroundWithoutABiomeKeepsTheWeatherAndNoGroundStopsIt) {
  RainScene w;
  w.MoveTo(5);
  w.Run(1.0);
  ASSERT_TRUE(w.Raining());

  // The bridge is walkable but has no BiomeInfo, so the swamp stays the current biome and the rain
  // goes on.
  w.MoveTo(25);  // the bridge
  w.Run(1.0);
  EXPECT_TRUE(w.Raining());
  EXPECT_TRUE(w.rain->isPlaying());
  ASSERT_NE(w.detection->CurrentBiomeInfo(), nullptr);
  EXPECT_EQ(w.detection->CurrentBiomeInfo()->biomeType, BiomeType::Swamp);

  // Past the last strip there is no ground to hit. Unlike on the bridge, the current biome is then
  // forgotten and the rain stops.
  w.MoveTo(100);  // off the world
  w.Run(1.0);
  EXPECT_FALSE(w.Raining());
  EXPECT_FALSE(w.rain->isPlaying());
  EXPECT_EQ(w.detection->CurrentBiomeInfo(), nullptr);

  // The same bridge, reached dry this time: it keeps the state it finds and does not mean rain by
  // itself.
  w.MoveTo(25);
  w.Run(1.0);
  EXPECT_FALSE(w.Raining()) << "a dry spell also survives the bridge";
}

TEST(RainDetection, ARainThatKeepsFallingIsNotRestarted) {
  RainScene w;
  w.MoveTo(5);
  w.Run(1.0);
  ASSERT_TRUE(w.rain->isPlaying());
  // Emptied, with no steady emission and a burst of 50 waiting at the start of a cycle, the effect
  // can gain particles only by being played anew. Two seconds cover about two tests in the swamp,
  // so a count of 0 shows that neither restarted it.
  w.rain->Clear();
  w.rain->burstCount = 50;  // a restarted cycle would burst
  w.rain->emissionRate = 0;
  w.Run(2.0);
  EXPECT_TRUE(w.rain->isPlaying());
  EXPECT_EQ(w.rain->particleCount(), 0);
}

// ---------------------------------------------------------------------------------------------------------
// Tile cameras

// The character on a floor, a camera brain with the character's follow camera at priority 10, and tile
// cameras with their trigger volumes, added by the tests.
class TileCameraScene : public test::PlayerScene {
 public:
  // The follow camera's 10 lies above the 0 of a waiting tile camera and below the 20 to 50 the
  // tests give an active one, so it has the view whenever no zone claims it. The character starts
  // at x -20, outside all the zones.
  TileCameraScene() {
    engine::GameObject* mainCamera = scene.CreateGameObject("Main Camera");
    mainCamera->SetTag("MainCamera");
    mainCamera->AddComponent<engine::Camera>();
    brain = mainCamera->AddComponent<engine::CameraBrain>();
    follow = scene.CreateGameObject("PlayerCamera")->AddComponent<engine::VirtualCamera>();
    follow->priority = 10;
    Build({-20, 0, 0});
  }

  PlainTile* AddTile(const std::string& name) {
    auto* tile = scene.CreateGameObject(name)->AddComponent<PlainTile>();
    return tile;
  }

  // A trigger volume of `size` centred at `center` on `tile`, with its own camera and group.
  VirtualCameraTargetGroupTrigger* AddTrigger(Tile* tile, glm::vec3 center, glm::vec3 size, int priority) {
    // Inactive until the end of the method: the trigger needs its tile, camera and group set when
    // it wakes.
    engine::GameObject* volume = scene.CreateGameObject("Zone", &tile->gameObject(), false);
    volume->transform().SetPosition(center);
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    // The camera is a child of the tile, not of the volume, so destroying the volume leaves the
    // camera in place. The test of destruction depends on this.
    engine::GameObject* cameraObject = scene.CreateGameObject("ZoneCamera", &tile->gameObject());
    auto* trigger = volume->AddComponent<VirtualCameraTargetGroupTrigger>();
    trigger->tile = tile;
    trigger->virtualCamera = cameraObject->AddComponent<engine::VirtualCamera>();
    trigger->targetGroup = cameraObject->AddComponent<engine::CameraTargetGroup>();
    trigger->priority = priority;
    // Waking here sets the camera's priority to 0 and adds the trigger to the tile's OnActivate;
    // the value in trigger->priority is kept for when the character is inside.
    volume->SetActive(true);
    return trigger;
  }

  // Places the walking body directly, with no path in between. The three frames, 0.05 seconds, let
  // the overlaps be noticed and the brain choose its camera.
  void WalkTo(glm::vec3 position) {
    player->Pivot()->SetPosition(position);
    Run(3 * kFrame);
  }

  engine::CameraBrain* brain = nullptr;
  engine::VirtualCamera* follow = nullptr;
};

TEST(VirtualCameraTargetGroupTrigger, StartsAtZeroAndFramesTheForwardPoint) {
  TileCameraScene w;
  PlainTile* tile = w.AddTile("Tile");
  VirtualCameraTargetGroupTrigger* trigger = w.AddTrigger(tile, {0, 0, 0}, {6, 4, 6}, 30);
  // The authored 30 is not applied yet: the tile is locked and the character is at x -20.
  EXPECT_EQ(trigger->virtualCamera->priority, 0);
  ASSERT_EQ(trigger->targetGroup->targets.size(), 1u);
  const auto& member = trigger->targetGroup->targets.front();
  // The group was created empty; the trigger has added the character's forward point, so the
  // camera frames what lies ahead of the character and not the body itself.
  EXPECT_EQ(member.object.Get(), &w.player->ForwardPoint()->gameObject());
  EXPECT_FLOAT_EQ(member.weight, 2.0f);
  EXPECT_FLOAT_EQ(member.radius, 1.0f);
}

TEST(VirtualCameraTargetGroupTrigger, TheHigherPriorityWinsInsideBothAndALockedTileStaysAtZero) {
  TileCameraScene w;
  PlainTile* left = w.AddTile("Left");
  PlainTile* right = w.AddTile("Right");
  PlainTile* locked = w.AddTile("Locked");
  // Overlapping zones: left covers x in [-4, 2], right x in [-2, 4]; the locked tile's zone covers both.
  VirtualCameraTargetGroupTrigger* low = w.AddTrigger(left, {-1, 0, 0}, {6, 4, 6}, 20);
  VirtualCameraTargetGroupTrigger* high = w.AddTrigger(right, {1, 0, 0}, {6, 4, 6}, 30);
  // Centred on 0 and 12 wide, it spans -6 to 6 and so holds each of the stops at -3, 0 and 3. With
  // priority 50 it would beat both 20 and 30 if the lock were not respected.
  VirtualCameraTargetGroupTrigger* shut = w.AddTrigger(locked, {0, 0, 0}, {12, 4, 12}, 50);
  left->Activate(false);
  right->Activate(false);
  w.Run(3 * kFrame);
  EXPECT_EQ(low->virtualCamera->priority, 0) << "an open tile's camera waits for the character";
  EXPECT_EQ(w.brain->activeVirtualCamera(), w.follow);

  w.WalkTo({-3, 0, 0});  // left only
  EXPECT_TRUE(low->IsInsideTrigger());
  EXPECT_EQ(low->virtualCamera->priority, 20);
  EXPECT_EQ(high->virtualCamera->priority, 0);
  EXPECT_EQ(w.brain->activeVirtualCamera(), low->virtualCamera);

  w.WalkTo({0, 0, 0});  // both
  // The left camera keeps its 20 although it loses: a trigger sets just its own camera's priority,
  // and choosing among them is left to the brain.
  EXPECT_EQ(low->virtualCamera->priority, 20);
  EXPECT_EQ(high->virtualCamera->priority, 30);
  EXPECT_EQ(w.brain->activeVirtualCamera(), high->virtualCamera);
  EXPECT_TRUE(shut->IsInsideTrigger());
  EXPECT_EQ(shut->virtualCamera->priority, 0) << "the locked tile's camera never takes over";

  // At x 3 the character is past the left zone's edge at 2, so that camera falls back to 0.
  w.WalkTo({3, 0, 0});  // right only
  EXPECT_EQ(low->virtualCamera->priority, 0);
  EXPECT_EQ(w.brain->activeVirtualCamera(), high->virtualCamera);

  // Opening a tile while the character stands in its zone hands it the view at once.
  locked->Activate(false);
  // Read before any frame has run: activating the tile raises the priority within the call. That
  // works because the trigger noted the character's entry while the tile was still locked. The
  // brain needs the next frame to switch.
  EXPECT_EQ(shut->virtualCamera->priority, 50);
  w.Run(kFrame);
  EXPECT_EQ(w.brain->activeVirtualCamera(), shut->virtualCamera);

  w.WalkTo({-20, 0, 0});  // out of every zone
  EXPECT_EQ(high->virtualCamera->priority, 0);
  EXPECT_EQ(shut->virtualCamera->priority, 0);
  EXPECT_EQ(w.brain->activeVirtualCamera(), w.follow);
}

TEST(VirtualCameraTargetGroupTrigger, OnlyTheCharacterCountsAndAnOpenTileIsSeenWhenCreatedLater) {
  TileCameraScene w;
  PlainTile* tile = w.AddTile("Tile");
  // Activated before the trigger exists, so the trigger cannot hear of it through OnActivate and
  // has to ask the tile for its state when it wakes.
  tile->Activate(false);
  VirtualCameraTargetGroupTrigger* trigger = w.AddTrigger(tile, {10, 0, 0}, {6, 4, 6}, 30);
  EXPECT_TRUE(trigger->IsTileActivated());

  // Something else with a body wanders in.
  engine::GameObject* crate = w.AddBox("Crate", {-20, 0.5f, 5}, {1, 1, 1}, 0);
  // With a body the crate can set off trigger volumes as the character does, and without gravity
  // it stays where it is put. It starts outside the zone and is then moved in, so it really
  // enters.
  crate->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
  w.Run(kFrame);
  crate->transform().SetPosition({10, 0.5f, 0});
  w.Run(3 * kFrame);
  EXPECT_FALSE(trigger->IsInsideTrigger());
  EXPECT_EQ(trigger->virtualCamera->priority, 0);

  w.WalkTo({10, 0, 0});
  // The same zone answers as soon as the character enters, so the 0 above came from who was inside
  // and not from a dead trigger.
  EXPECT_EQ(trigger->virtualCamera->priority, 30);
}

TEST(VirtualCameraTargetGroupTrigger, LetsGoOfItsTileWhenDestroyed) {
  TileCameraScene w;
  PlainTile* tile = w.AddTile("Tile");
  // The tile may have listeners of its own, so the count is compared with this start value and not
  // with zero.
  const std::size_t before = tile->OnActivate.Count();
  VirtualCameraTargetGroupTrigger* trigger = w.AddTrigger(tile, {10, 0, 0}, {6, 4, 6}, 30);
  EXPECT_EQ(tile->OnActivate.Count(), before + 1);
  // Taken now, because the trigger must not be touched once it is destroyed, while the camera on
  // its own object lives on.
  engine::VirtualCamera* camera = trigger->virtualCamera;
  w.runtime.Destroy(&trigger->gameObject());
  // Destroy takes effect as the runtime advances, so a frame has to pass before the listener count
  // is read.
  w.Run(kFrame);
  EXPECT_EQ(tile->OnActivate.Count(), before);
  tile->Activate(false);  // must not reach the destroyed trigger
  EXPECT_EQ(camera->priority, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Camera profiles

class CameraManagerTest : public testing::Test {
 protected:
  // Both profiles begin with the same authored target on their cameras, which makes any change by
  // the manager visible. The manager is activated last, since it picks its first profile on
  // waking.
  CameraManagerTest() {
    target = &scene.CreateGameObject("Target")->transform();
    authoredTarget = scene.CreateGameObject("Authored");
    normal = Profile("Normal", VcamProfileType::NORMAL_FOLLOW);
    zoom = Profile("Zoom", VcamProfileType::ZOOM_FOLLOW);
    engine::GameObject* object = scene.CreateGameObject("Cameras", nullptr, false);
    manager = object->AddComponent<CameraManager>();
    // The null entry stands between the two profiles on purpose: the manager has to step over it
    // and still reach the zoom.
    manager->_vCamProfiles = {normal, nullptr, zoom};
    object->SetActive(true);
  }
  VcamProfile* Profile(const char* name, VcamProfileType type) {
    engine::GameObject* object = scene.CreateGameObject(name);
    auto* profile = object->AddComponent<VcamProfile>();
    profile->vcamType = type;
    profile->vcam = object->AddComponent<engine::VirtualCamera>();
    profile->vcam->follow = authoredTarget;
    profile->vcam->lookAt = authoredTarget;
    return profile;
  }
  static bool Active(const VcamProfile* profile) { return profile->gameObject().activeSelf(); }

  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("Game");
  engine::Transform* target = nullptr;
  engine::GameObject* authoredTarget = nullptr;
  VcamProfile* normal = nullptr;
  VcamProfile* zoom = nullptr;
  CameraManager* manager = nullptr;
};

// Nothing has called ToggleVcam here: waking alone selects the normal profile, switches the other
// object off, and passes no target that would replace the authored one.
TEST_F(CameraManagerTest, StartsOnTheNormalFollowKeepingTheAuthoredTargets) {
  EXPECT_EQ(manager->CurrentProfile(), normal);
  EXPECT_TRUE(Active(normal));
  EXPECT_FALSE(Active(zoom));
  EXPECT_EQ(normal->vcam->follow.Get(), authoredTarget);
  EXPECT_EQ(normal->vcam->lookAt.Get(), authoredTarget);
}

TEST_F(CameraManagerTest, ToggleVcamActivatesExactlyTheMatchingProfile) {
  struct Case {
    VcamProfileType type;
    bool withTarget;
  };
  // One manager goes through the cases in order, so they are transitions: normal to zoom, back to
  // normal, normal chosen again while current, then zoom. Reordering them changes what is covered.
  const Case cases[] = {
      {VcamProfileType::ZOOM_FOLLOW, true},
      {VcamProfileType::NORMAL_FOLLOW, false},
      {VcamProfileType::NORMAL_FOLLOW, true},
      {VcamProfileType::ZOOM_FOLLOW, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.withTarget ? " with a target" : " without"));
    // The case before may have put its own target on a camera; without this reset, "keeps its
    // targets" would be compared with leftovers.
    normal->vcam->follow = authoredTarget;
    normal->vcam->lookAt = authoredTarget;
    zoom->vcam->follow = authoredTarget;
    zoom->vcam->lookAt = authoredTarget;
    manager->ToggleVcam(c.type, c.withTarget ? target : nullptr);
    VcamProfile* expected = c.type == VcamProfileType::ZOOM_FOLLOW ? zoom : normal;
    VcamProfile* other = expected == normal ? zoom : normal;
    EXPECT_EQ(manager->CurrentProfile(), expected);
    EXPECT_TRUE(Active(expected));
    EXPECT_FALSE(Active(other));
    // A null target means the chosen camera keeps what it was authored with; otherwise both follow
    // and look-at move to the new one.
    engine::GameObject* wanted = c.withTarget ? &target->gameObject() : authoredTarget;
    EXPECT_EQ(expected->vcam->follow.Get(), wanted);
    EXPECT_EQ(expected->vcam->lookAt.Get(), wanted);
    EXPECT_EQ(other->vcam->follow.Get(), authoredTarget) << "the other camera keeps its targets";
  }
}

TEST_F(CameraManagerTest, ATypeWithoutAProfileLeavesNoneCurrent) {
  // No profile has type 7. Both objects are switched off and no profile is current, and the target
  // passed along reaches no camera.
  manager->ToggleVcam(static_cast<VcamProfileType>(7), target);
  EXPECT_EQ(manager->CurrentProfile(), nullptr);
  EXPECT_FALSE(Active(normal));
  EXPECT_FALSE(Active(zoom));
  EXPECT_EQ(normal->vcam->follow.Get(), authoredTarget);
}

// ---------------------------------------------------------------------------------------------------------
// Plain follow camera

TEST(MainCamera, StandsAtTheCharacterPlusTheOffsetTurnedByTheAngles) {
  test::PlayerScene w;
  w.Build({3, 0, 4});
  engine::GameObject* object = w.scene.CreateGameObject("Main Camera", nullptr, false);
  auto* camera = object->AddComponent<MainCamera>();
  // Set while the object is inactive, so the camera wakes with these values and not with its
  // defaults.
  camera->m_InGameOffset = {0, 12, -6};
  camera->m_InGameRot = {50, 30, 0};
  object->SetActive(true);
  w.Run(kFrame);

  EXPECT_EQ(camera->PosOffset(), glm::vec3(0, 12, -6));
  EXPECT_EQ(camera->Rot(), glm::vec3(50, 30, 0));
  // The offset is added along the world axes: (3, 0, 4) + (0, 12, -6) = (3, 12, -2). The 30 degree
  // turn affects where the camera looks, not where it stands.
  const glm::vec3 position = camera->transform().position();
  EXPECT_NEAR(position.x, 3, 1e-4);
  EXPECT_NEAR(position.y, 12, 1e-4);
  EXPECT_NEAR(position.z, -2, 1e-4);
  const glm::quat expected = engine::Transform::EulerToQuaternion({50, 30, 0});
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared;
  // 1 means equal.
  EXPECT_NEAR(std::abs(glm::dot(camera->transform().rotation(), expected)), 1.0f, 1e-5f);

  // It follows the walking body, not the character's root, and picks up a new offset.
  w.player->Pivot()->SetPosition({-7, 0, 2});
  camera->m_InGameOffset = {1, 8, -8};
  // One frame is enough, with no easing towards the new place: (-7, 0, 2) + (1, 8, -8) = (-6, 8,
  // -6).
  w.Run(kFrame);
  const glm::vec3 moved = camera->transform().position();
  EXPECT_NEAR(moved.x, -6, 1e-4);
  EXPECT_NEAR(moved.y, 8, 1e-4);
  EXPECT_NEAR(moved.z, -6, 1e-4);
  EXPECT_EQ(MainCamera::Instance(), camera);
}

// ---------------------------------------------------------------------------------------------------------
// Content

TEST(CameraContent, TheRigAndTheRainLoadByTheirAuthoredNames) {
  engine::content::TypeRegistry registry;
  // Content names its layers, as in "walkableLayer": ["Walkable"], and the registry needs this
  // function to turn a name into a layer number.
  registry.SetLayerResolver([](const std::string& name) { return engine::LayerMask::NameToLayer(name); });
  RegisterRenderContent(registry);
  RegisterWorldContent(registry);
  RegisterCameraContent(registry);
  engine::content::ContentDatabase db(registry);
  std::string error;
  // References are written as object paths below the template's root, such as "Tile/View"; the
  // type of the field decides which component of that object is taken. The manager lists Zoom
  // before Normal so that the starting profile cannot be right merely by coming first.
  ASSERT_TRUE(db.LoadText(R"({"templates": [{"name": "Rig", "children": [
      {"name": "Normal", "components": [{"type": "VirtualCamera"},
          {"type": "VcamProfile", "vcamType": "NORMAL_FOLLOW", "vcam": {"object": "Normal"}}]},
      {"name": "Zoom", "components": [{"type": "VirtualCamera"},
          {"type": "VcamProfile", "vcamType": "ZOOM_FOLLOW", "vcam": {"object": "Zoom"}}]},
      {"name": "Manager", "components": [{"type": "CameraManager",
          "_vCamProfiles": [{"object": "Zoom"}, {"object": "Normal"}]}]},
      {"name": "Tile", "components": [{"type": "TileHexa"}], "children": [
          {"name": "View", "components": [{"type": "VirtualCamera"},
              {"type": "CameraTargetGroup", "targets": [{"object": {"object": "Tile"}, "weight": 0.5}]}]},
          {"name": "Zone", "components": [{"type": "VirtualCameraTargetGroupTrigger",
              "tile": {"object": "Tile"}, "virtualCamera": {"object": "Tile/View"},
              "targetGroup": {"object": "Tile/View"}, "priority": 25}]}]},
      {"name": "Follow", "components": [{"type": "MainCamera", "m_InGameOffset": [0, 9, -7],
                                          "m_InGameRot": [40, 0, 0]}]},
      {"name": "Character", "components": [{"type": "RainDetection",
          "particlesRain": {"object": "Character/Rain"}, "pivot": {"object": "Character"},
          "biomes": ["Swamp", "Jungle"], "delay": 0.5, "walkableLayer": ["Walkable"]}],
       "children": [{"name": "Rain", "components": [{"type": "ParticleSystem"}]}]}]}]})",
                          "rig.json", &error))
      << error;
  engine::Runtime runtime;
  // Validation gets a scene of its own, so whatever it creates stays apart from the instance
  // examined below.
  ASSERT_TRUE(db.ValidateTemplates(runtime.CreateScene("scratch"), &error)) << error;
  engine::GameObject* rig = runtime.CreateScene("s").Instantiate(*db.FindTemplate("Rig"));
  ASSERT_NE(rig, nullptr);
  // Takes a path below the rig and dereferences the result at once, so the path must exist in the
  // template.
  auto find = [rig](const char* path) { return &rig->transform().Find(path)->gameObject(); };

  auto* zoom = find("Zoom")->GetComponent<VcamProfile>();
  EXPECT_EQ(zoom->vcamType, VcamProfileType::ZOOM_FOLLOW);
  EXPECT_EQ(zoom->vcam, find("Zoom")->GetComponent<engine::VirtualCamera>());
  auto* manager = find("Manager")->GetComponent<CameraManager>();
  ASSERT_EQ(manager->_vCamProfiles.size(), 2u);
  // Second in the list, yet chosen: the starting profile is found by its type and not by its
  // position.
  EXPECT_EQ(manager->CurrentProfile(), find("Normal")->GetComponent<VcamProfile>());
  EXPECT_FALSE(find("Zoom")->activeSelf());

  auto* trigger = find("Tile/Zone")->GetComponent<VirtualCameraTargetGroupTrigger>();
  // The content says TileHexa while the field holds a Tile; the reference resolves through the
  // base class.
  EXPECT_EQ(trigger->tile, find("Tile")->GetComponent<Tile>());
  EXPECT_EQ(trigger->priority, 25);
  // The authored 25 stays on the trigger, and its camera waits at 0 as in the scenes built by
  // code.
  EXPECT_EQ(trigger->virtualCamera->priority, 0);
  ASSERT_EQ(trigger->targetGroup->targets.size(), 1u);
  // The weight comes from the content. The radius is not written there and keeps its default of 1.
  EXPECT_FLOAT_EQ(trigger->targetGroup->targets.front().weight, 0.5f);
  EXPECT_FLOAT_EQ(trigger->targetGroup->targets.front().radius, 1.0f);

  auto* follow = find("Follow")->GetComponent<MainCamera>();
  EXPECT_EQ(follow->m_InGameOffset, glm::vec3(0, 9, -7));
  EXPECT_EQ(follow->m_InGameRot, glm::vec3(40, 0, 0));

  auto* rain = find("Character")->GetComponent<RainDetection>();
  EXPECT_EQ(rain->particlesRain, find("Character/Rain")->GetComponent<engine::ParticleSystem>());
  EXPECT_EQ(rain->pivot, &find("Character")->transform());
  EXPECT_FLOAT_EQ(rain->delay, 0.5f);
  // The layer name has become a mask with a single bit set, the same value RainScene builds by
  // hand.
  EXPECT_EQ(rain->walkableLayer.value, 1 << kWalkableLayer);
  EXPECT_TRUE(rain->IsRainyBiome(BiomeType::Jungle));
  EXPECT_FALSE(rain->IsRainyBiome(BiomeType::Forest));
}

TEST(CameraContent, AnUnknownProfileTypeIsReported) {
  engine::content::TypeRegistry registry;
  RegisterRenderContent(registry);
  RegisterCameraContent(registry);
  engine::content::ContentDatabase db(registry);
  std::string error;
  // Loading succeeds although CLOSE_UP names no profile type: the text is well-formed JSON, and
  // field values are looked at when the templates are validated.
  ASSERT_TRUE(db.LoadText(R"({"templates": [{"name": "Rig", "components": [{"type": "VirtualCamera"},
      {"type": "VcamProfile", "vcamType": "CLOSE_UP", "vcam": {"object": "Rig"}}]}]})",
                          "rig.json", &error));
  engine::Runtime runtime;
  EXPECT_FALSE(db.ValidateTemplates(runtime.CreateScene("scratch"), &error));
  // The message must quote the offending name, so that whoever edits the content can find it.
  EXPECT_NE(error.find("CLOSE_UP"), std::string::npos) << error;
}

}  // namespace
}  // namespace pellora
