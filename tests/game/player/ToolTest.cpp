/*
 * Checks the character's tool from swing to save file. A receiver operation starts the raycaster,
 * which sweeps a box between two markers, hits the targets it meets and tells haptics, the powerup
 * spawner and, for the first hit of an installation, the event manager. The holder keeps a current
 * and a pending level in the "tool" store and shows the model of the current one. The swing
 * fixture binds its fakes before the character is built, because injection happens during the
 * build. The last tests cover the missing tool picture and loading the same components from JSON
 * text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/IPowerupSpawner.h"
#include "game/player/MissingToolBubble.h"
#include "game/player/PlayerContent.h"
#include "game/player/PlayerTestScene.h"
#include "game/player/ToolRaycaster.h"
#include "game/player/ToolReceiver.h"
#include "game/player/ToolSO.h"
#include "game/save/KeyValueJsonStore.h"
#include "game/world/IHapticManager.h"
#include "game/world/WorldContent.h"

namespace pellora {
namespace {

using test::CountingTarget;
using test::PlayerScene;

struct CountingHaptics : IHapticManager {
  std::vector<HapticType> played;
  void Play(HapticType type) override { played.push_back(type); }
};

struct RecordingSpawner : IPowerupSpawner {
  std::vector<glm::vec3> hits;
  void OnHit(const glm::vec3& position) override { hits.push_back(position); }
};

// The character's arm with a raycaster swinging left to right one unit ahead of it: the normal markers
// at height 1, the upsized ones at height 3.
class SwingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.container.BindInstance<IHapticManager>(haptics);
    scene.container.BindInstance<IPowerupSpawner>(spawner);
    // The callback runs after the character's tree is built but before injection and waking. The
    // arm hangs under the root, so it receives the fakes too and wakes with its fields already
    // set.
    scene.Build({0, 0, 0}, [this](PlayerScene& s) {
      engine::GameObject* arm = s.scene.CreateGameObject("Arm", s.root);
      raycaster = arm->AddComponent<ToolRaycaster>();
      raycaster->m_ToolHolder = s.toolHolder;
      raycaster->m_ResourceLayerMask = engine::LayerMask(1 << test::kInteractableLayer);
      raycaster->m_Duration = 0.2f;
      raycaster->m_StartPos = Marker(arm, {-1, 1, 1});
      raycaster->m_EndPos = Marker(arm, {1, 1, 1});
      raycaster->m_StartUpsizedPos = Marker(arm, {-1, 3, 1});
      raycaster->m_EndUpsizedPos = Marker(arm, {1, 3, 1});
      receiver = s.scene.CreateGameObject("Model", arm)->AddComponent<ToolReceiver>();
      receiver->toolRaycaster = raycaster;
    });
  }

  // Places the marker in world space, so the numbers in SetUp compare directly with the centres
  // given to AddTarget.
  engine::Transform* Marker(engine::GameObject* arm, glm::vec3 position) {
    engine::GameObject* marker = scene.scene.CreateGameObject("Marker", arm);
    marker->transform().SetPosition(position);
    return &marker->transform();
  }

  CountingTarget* AddTarget(glm::vec3 center, glm::vec3 size) {
    return scene.AddBox("Rock", center, size, test::kInteractableLayer)->AddComponent<CountingTarget>();
  }

  PlayerScene scene;
  CountingHaptics haptics;
  RecordingSpawner spawner;
  ToolRaycaster* raycaster = nullptr;
  ToolReceiver* receiver = nullptr;
};

TEST_F(SwingFixture, ATargetAcrossTheWholeSwingIsHitOncePerSwing) {
  // Spans x from -1.5 to 1.5, beyond both markers, so the box overlaps it for the whole sweep and
  // a hit per cast would count far more than 1.
  CountingTarget* wide = AddTarget({0, 1, 1.1f}, {3, 1, 0.1f});
  // Spans x from 0.75 to 0.85, close to the end marker. It shows that one target already hit does
  // not keep another from being hit.
  CountingTarget* aside = AddTarget({0.8f, 1, 1.1f}, {0.1f, 1, 0.1f});
  EXPECT_TRUE(receiver->InvokeOperation("StartChop"));
  scene.Run(0.5);
  EXPECT_EQ(wide->hits, 1);
  EXPECT_EQ(aside->hits, 1);
  EXPECT_EQ(haptics.played, (std::vector<HapticType>{HapticType::LightImpact, HapticType::LightImpact}));
  ASSERT_EQ(spawner.hits.size(), 2u);
  // No time passes between the two calls, so the first must hit the wide target within the call
  // itself. That hit and the restarted swing's bring the count from 1 to 3.
  receiver->StartChop();
  receiver->StartChop();  // a restart forgets the interrupted swing's targets
  scene.Run(0.5);
  EXPECT_EQ(wide->hits, 3);
  EXPECT_TRUE(receiver->InvokeOperation("StopChop"));
  EXPECT_FALSE(receiver->InvokeOperation("Jump"));
}

TEST_F(SwingFixture, TargetsThatCannotBeHitAreLeftAlone) {
  CountingTarget* target = AddTarget({0, 1, 1.1f}, {3, 1, 0.1f});
  target->canBeHit = false;
  // Refused targets give no feedback, and the first-hit event is not used up on them.
  raycaster->StartCast();
  scene.Run(0.5);
  EXPECT_EQ(target->hits, 0);
  EXPECT_TRUE(haptics.played.empty());
  EXPECT_TRUE(scene.events.events.empty());
}

TEST_F(SwingFixture, TheUpsizedToolSweepsADeeperBoxAlongItsOwnMarkers) {
  struct Case {
    glm::vec3 center;
    bool upsized;
    int hits;
  };
  // The box reaches 0.2 ahead of the markers normally, 1.5 upsized.
  const Case cases[] = {
      {{0, 1, 1.1f}, false, 1}, {{0, 1, 2.0f}, false, 0}, {{0, 3, 2.0f}, false, 0},
      {{0, 3, 2.0f}, true, 1},  {{0, 3, 2.7f}, true, 0},  {{0, 1, 1.1f}, true, 0},
  };
  // With the markers at z = 1 the reach ends at 1.2, or 2.5 upsized. A target at 1.1 starts at
  // 1.05 and is hit; at 2.0 it starts at 1.95, within reach only when upsized; at 2.7 it starts at
  // 2.65 and is missed even then. The last row is near enough but at height 1, while the upsized
  // sweep runs at height 3.
  for (const Case& c : cases) {
    CountingTarget* target = AddTarget(c.center, {3, 0.5f, 0.1f});
    raycaster->SetToolUpsized(c.upsized);
    raycaster->StartCast();
    scene.Run(0.5);
    EXPECT_EQ(target->hits, c.hits) << c.center.y << " " << c.center.z << " upsized=" << c.upsized;
    scene.runtime.DestroyImmediate(&target->gameObject());
  }
  raycaster->SetToolUpsized(true);
  EXPECT_FLOAT_EQ(raycaster->Extents().z, 0.75f);
}

TEST_F(SwingFixture, TheFirstHitOfTheInstallationIsReportedOnce) {
  AddTarget({0, 1, 1.1f}, {3, 1, 0.1f});
  // Both swings hit the target, but the second finds the flag set and sends nothing. The scene's
  // constructor wiped the settings, so the test starts as a new installation.
  for (int swing = 0; swing < 2; ++swing) {
    raycaster->StartCast();
    scene.Run(0.5);
  }
  ASSERT_EQ(scene.events.events.size(), 1u);
  EXPECT_EQ(scene.events.events[0].first, "hit_first_resource");
  EXPECT_TRUE(scene.events.events[0].second.empty());
  EXPECT_EQ(engine::platform::Preferences::GetInt(ToolRaycaster::HitFirstResourceKey), 1);

  // A raycaster created later reads the flag from the stored settings.
  engine::GameObject* other = scene.scene.CreateGameObject("OtherArm", nullptr, false);
  auto* later = other->AddComponent<ToolRaycaster>();
  later->m_ToolHolder = scene.toolHolder;
  later->m_ResourceLayerMask = raycaster->m_ResourceLayerMask;
  later->m_StartPos = raycaster->m_StartPos;
  later->m_EndPos = raycaster->m_EndPos;
  // Build injected the character's tree earlier and this arm is outside it, so it is injected by
  // hand, before it wakes.
  later->Inject(scene.container);
  other->SetActive(true);
  later->StartCast();
  scene.Run(0.5);
  EXPECT_EQ(scene.events.events.size(), 1u);
}

// The pending level is what has been paid for, the current one what is in use. A run may end
// between the two, so the holder catches up when it wakes.
TEST(ToolHolder, LevelsAreStoredAndAPaidUpgradeIsCompleteAtTheNextStart) {
  testing_support::TempDir folder;
  {
    PlayerScene s;
    s.Build();
    EXPECT_EQ(s.toolHolder->Level(), 0);
    EXPECT_EQ(s.toolHolder->PendingLevel(), 0);
    int pendingChanges = 0;
    s.toolHolder->OnPendingLevelChanged.Add([&] { ++pendingChanges; });
    s.toolHolder->IncrementPendingLevel();
    EXPECT_EQ(pendingChanges, 1);
    EXPECT_EQ(s.toolHolder->Level(), 0);
    EXPECT_EQ(s.toolHolder->PendingLevel(), 1);
    KeyValueJsonStore stored("tool", ".json");
    EXPECT_EQ(stored.GetInt("PendingLevel"), 1);
    EXPECT_FALSE(stored.Contains("CurrentLevel"));
  }
  // The scene's own data folder was removed with it: write the same file into this one to reopen.
  {
    // The state left by a run that ended after the payment: pending 1, current 0.
    KeyValueJsonStore store("tool", ".json");
    store.SetInt("PendingLevel", 1);
    store.SetInt("CurrentLevel", 0);
    store.Flush();
  }
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("s");
  // Inactive until the three models are listed, because waking applies the level and switches them
  // on or off.
  engine::GameObject* hand = scene.CreateGameObject("Hand", nullptr, false);
  auto* holder = hand->AddComponent<ToolHolder>();
  for (int i = 0; i < 3; ++i) holder->toolObjects.push_back(scene.CreateGameObject("Tool", hand));
  hand->SetActive(true);
  EXPECT_EQ(holder->Level(), 1);
  EXPECT_TRUE(holder->toolObjects[1]->activeSelf());
  EXPECT_FALSE(holder->toolObjects[0]->activeSelf());
}

TEST(ToolHolder, CompletingAnUpgradeSavesShowsAndAnnouncesIt) {
  PlayerScene s;
  s.Build();
  ToolHolder* holder = s.toolHolder;
  std::vector<std::string> raised;
  holder->OnPendingLevelChanged.Add([&] { raised.push_back("pending"); });
  holder->OnLevelChanged.Add([&] { raised.push_back("level"); });
  // Both levels are 0 here. Completing the upgrade lifts pending along with the current level, so
  // that it does not fall behind, and listeners hear of pending first.
  holder->ApplyNextUpgrade();  // pending was behind: raised with it
  EXPECT_EQ(raised, (std::vector<std::string>{"pending", "level"}));
  EXPECT_EQ(holder->Level(), 1);
  EXPECT_EQ(holder->PendingLevel(), 1);
  ASSERT_EQ(s.events.events.size(), 1u);
  EXPECT_EQ(s.events.events[0].first, "tool_upgraded");
  ASSERT_EQ(s.events.events[0].second.size(), 1u);
  EXPECT_EQ(s.events.events[0].second[0].first, "upgrade_level");
  // The value is the new level, 1, not the one left behind; std::get would throw if it were stored
  // as another type.
  EXPECT_EQ(std::get<std::int32_t>(s.events.events[0].second[0].second), 1);
  KeyValueJsonStore stored("tool", ".json");
  EXPECT_EQ(stored.GetInt("CurrentLevel"), 1);
  EXPECT_EQ(stored.GetInt("PendingLevel"), 1);

  raised.clear();
  holder->IncrementPendingLevel();
  holder->ApplyNextUpgrade();  // pending already ahead: only the level changes
  EXPECT_EQ(raised, (std::vector<std::string>{"pending", "level"}));
  EXPECT_TRUE(holder->toolObjects[2]->activeSelf());
}

TEST(ToolHolder, ModelsFollowLevelVisibilityAndPowerups) {
  PlayerScene s;
  s.Build();
  ToolHolder* holder = s.toolHolder;
  engine::GameObject* powerupModel = s.scene.CreateGameObject("PowerTool", &holder->gameObject());
  auto* powerupRenderer = powerupModel->AddComponent<engine::MeshRenderer>();
  auto* baseRenderer = holder->toolObjects[2]->AddComponent<engine::MeshRenderer>();
  holder->_powerupTool = powerupModel;
  holder->_toolBaseMaterial = engine::MeshMaterial::Lit;
  holder->_toolPowerupMaterial = engine::MeshMaterial::Transparent;

  struct Case {
    int level;
    int shown;
  };
  // Levels outside the list are clamped to its ends: -3 shows model 0 and 7 shows model 2.
  for (Case c : {Case{-3, 0}, Case{1, 1}, Case{7, 2}}) {
    holder->ApplyTool(c.level);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(holder->toolObjects[static_cast<std::size_t>(i)]->activeSelf(), i == c.shown) << c.level;
    }
  }
  EXPECT_FALSE(powerupModel->activeSelf());

  holder->ActivatePowerupSizeUp();
  EXPECT_EQ(holder->toolObjects[2]->transform().localScale(), glm::vec3(2));
  holder->DeactivatePowerupSizeUp();
  EXPECT_EQ(holder->toolObjects[2]->transform().localScale(), glm::vec3(1));

  holder->ActivatePowerupStrengthUp();
  // Applied again while the strength powerup runs: the special model is now on show, drawn in the
  // powerup material.
  holder->ApplyTool(2);
  EXPECT_TRUE(powerupModel->activeSelf());
  EXPECT_EQ(powerupRenderer->material(), engine::MeshMaterial::Transparent);
  holder->ActivatePowerupSizeUp();
  EXPECT_EQ(powerupModel->transform().localScale(), glm::vec3(2));
  holder->DeactivatePowerupStrengthUp();
  EXPECT_EQ(baseRenderer->material(), engine::MeshMaterial::Lit);

  holder->HideTool();
  for (auto* model : holder->toolObjects) EXPECT_FALSE(model->activeSelf());
  holder->ShowTool();  // back to the current level, not the last one applied
  // ApplyTool changes only the models, so Level() is still 0 here and model 0 comes back.
  EXPECT_TRUE(holder->toolObjects[0]->activeSelf());
}

TEST(MissingToolBubble, ShowsThePictureAloneOrWithTheLevel) {
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("s");
  auto* bubble = scene.CreateGameObject("Bubble")->AddComponent<MissingToolBubble>();
  bubble->toolImageWithMessage = scene.CreateGameObject("With")->AddComponent<engine::Image>();
  bubble->toolImageNoMessage = scene.CreateGameObject("Alone")->AddComponent<engine::Image>();
  bubble->message = scene.CreateGameObject("Text")->AddComponent<engine::Text>();
  ToolSO::Upgrade axe;
  axe.sprite = "axe_2";

  bool called = false;
  // Level 0 means there is no level to tell, so the picture without a message is used.
  bubble->Play(axe, 0, [&] { called = true; });
  EXPECT_TRUE(bubble->toolImageNoMessage->gameObject().activeSelf());
  EXPECT_FALSE(bubble->toolImageWithMessage->gameObject().activeSelf());
  EXPECT_EQ(bubble->toolImageNoMessage->sprite, "axe_2");
  runtime.Advance(1.0);
  EXPECT_FALSE(called);  // without animations the callback never runs

  // Configure alone swaps the pair, so one bubble can be used again for another need. Here the
  // level is not 0 and fills the text.
  bubble->Configure(axe, 3);
  EXPECT_FALSE(bubble->toolImageNoMessage->gameObject().activeSelf());
  EXPECT_TRUE(bubble->toolImageWithMessage->gameObject().activeSelf());
  EXPECT_EQ(bubble->toolImageWithMessage->sprite, "axe_2");
  EXPECT_EQ(bubble->message->text(), "LVL 3");
}

TEST(PlayerContent, TheCharacterItsToolAndTheToolAssetLoad) {
  engine::content::TypeRegistry registry;
  RegisterWorldContent(registry);
  RegisterPlayerContent(registry);
  engine::content::ContentDatabase db(registry);
  std::string error;
  // Objects are named by their path below the template's root, such as Pivot/Hand/Axe. A layer
  // mask may be a list of layer names or a plain number: 512 is 1 << 9, the interactable layer.
  ASSERT_TRUE(db.LoadText(R"({"assets": [
      {"type": "CurrencySO", "name": "Wood", "currencyName": "Wood"},
      {"type": "ToolSO", "name": "Axe", "upgrades": [
          {"sprite": "axe_1", "cost": [{"currency": {"asset": "Wood"}, "amount": 10}], "durationInSeconds": 5}],
       "handlebar": {"sprite": "handlebar"}}],
    "templates": [{"name": "Character", "components": [
        {"type": "Player", "m_Speed": 6, "m_SpeedPowerup": 9, "m_SpeedRotation": 12,
         "m_Pivot": {"object": "Pivot"}, "m_WalkableLayer": ["Walkable"]}],
      "children": [{"name": "Pivot", "components": [
          {"type": "PlayerDetection", "toolHolder": {"object": "Pivot/Hand"},
           "interactableLayer": ["Interactable"]}],
        "children": [{"name": "Hand", "components": [
            {"type": "ToolHolder", "tool": {"asset": "Axe"}, "toolObjects": [{"object": "Pivot/Hand/Axe"}],
             "_toolPowerupMaterial": "Transparent"},
            {"type": "ToolRaycaster", "m_ToolHolder": {"object": "Pivot/Hand"},
             "m_ResourceLayerMask": 512, "m_StartPos": {"object": "Pivot/Hand/Axe"},
             "m_EndPos": {"object": "Pivot/Hand/Axe"},
             "m_StartUpsizedPos": {"object": "Pivot/Hand/Axe"},
             "m_EndUpsizedPos": {"object": "Pivot/Hand/Axe"}, "m_Duration": 0.3},
            {"type": "ToolReceiver", "toolRaycaster": {"object": "Pivot/Hand"}}],
          "children": [{"name": "Axe"}]}]}]}]})",
                          "character.json", &error))
      << error;
  const auto* axe = db.FindAsset<ToolSO>("Axe");
  ASSERT_NE(axe, nullptr);
  ASSERT_EQ(axe->upgrades.size(), 1u);
  EXPECT_EQ(axe->upgrades[0].Sprite(), "axe_1");
  EXPECT_EQ(axe->upgrades[0].Cost()[0].Amount(), 10);
  EXPECT_FLOAT_EQ(axe->upgrades[0].DurationInSeconds(), 5.0f);
  EXPECT_EQ(axe->handlebar.sprite, "handlebar");

  // The holder opens its save file on waking, so the temporary folder has to exist first.
  testing_support::TempDir folder;
  engine::Runtime runtime;
  bool active = true;
  std::string buildError;
  engine::GameObject* character =
      db.FindTemplate("Character")->Build(runtime.CreateScene("s"), nullptr, active, buildError);
  ASSERT_NE(character, nullptr) << buildError;
  character->SetActive(active);
  auto* player = character->GetComponent<Player>();
  EXPECT_FLOAT_EQ(player->m_Speed, 6.0f);
  // Missing from the text, so this is the component's default.
  EXPECT_FLOAT_EQ(player->m_ReachableHeight, 3.0f);
  EXPECT_EQ(static_cast<int>(player->m_WalkableLayer), 1 << test::kWalkableLayer);
  EXPECT_NE(player->GetToolHolder(), nullptr);
  EXPECT_EQ(player->GetToolHolder()->Tool(), axe);
  EXPECT_EQ(player->GetToolHolder()->_toolPowerupMaterial, engine::MeshMaterial::Transparent);
  auto* detection = character->GetComponentInChildren<PlayerDetection>();
  EXPECT_EQ(static_cast<int>(detection->interactableLayer), 1 << test::kInteractableLayer);

  std::string badError;
  // Loading accepts the unknown layer name. Names are resolved when the template is built, which
  // then returns null and puts the bad name in the error.
  ASSERT_TRUE(db.LoadText(R"({"templates": [{"name": "Bad", "components": [
      {"type": "PlayerDetection", "toolHolder": null, "interactableLayer": ["NoSuchLayer"]}]}]})",
                          "bad.json", &badError))
      << badError;
  EXPECT_EQ(db.FindTemplate("Bad")->Build(runtime.CreateScene("t"), nullptr, active,
                                          badError),
            nullptr);
  EXPECT_NE(badError.find("NoSuchLayer"), std::string::npos) << badError;
}

}  // namespace
}  // namespace pellora
