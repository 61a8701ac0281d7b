// A small world for the character: a flat walkable floor (top at y = 0, 80 units wide) and the character's
// object tree built in code as a scene would author it: the root with Player, the pivot with its body and
// collider, the model offset, the forward point, the detection and the tool holder with three models, an
// animator with the character's parameters. Save files go to a temporary data folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Preferences.h"
#include "game/player/Player.h"
#include "game/player/PlayerDetection.h"
#include "game/player/ToolHolder.h"
#include "game/world/IGameEventManager.h"
#include "game/world/IHittable.h"
#include "support/TempDir.h"

namespace pellora::test {

inline constexpr int kWalkableLayer = 8;
inline constexpr int kInteractableLayer = 9;
inline constexpr int kPlayerLayer = 10;

// Something the tool can hit, counting the hits.
class CountingTarget : public engine::Component, public IHittable {
 public:
  bool canBeHit = true;
  int hits = 0;
  bool CanBeHit(ToolHolder& /*toolHolder*/) override { return canBeHit; }
  void OnHit(ToolHolder& /*toolHolder*/) override { ++hits; }
};

struct RecordingEventManager : IGameEventManager {
  std::vector<std::pair<std::string, EventProperties>> events;
  void TrackEvent(const std::string& eventType, const EventProperties& keyValuePairs) override {
    events.emplace_back(eventType, keyValuePairs);
  }
};

inline std::shared_ptr<engine::AnimatorController> CharacterController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddInt("Walk").AddBool("Chop").AddTrigger("Victory").AddTrigger("Celebration").AddFloat("Roller");
  controller->AddLayer("Base").AddState("Idle", 1.0f, true);
  controller->AddLayer("Arms", 0.0f).AddState("Carry", 1.0f, true);
  return controller;
}

class PlayerScene {
 public:
  PlayerScene() {
    engine::platform::Preferences::DeleteAll();
    container.BindInstance<IGameEventManager>(events);
    floor = AddBox("Floor", {0, -0.5f, 0}, {80, 1, 80}, kWalkableLayer);
  }
  PlayerScene(const PlayerScene&) = delete;
  PlayerScene& operator=(const PlayerScene&) = delete;
  ~PlayerScene() { engine::platform::Preferences::DeleteAll(); }

  engine::GameObject* AddBox(const std::string& name, glm::vec3 center, glm::vec3 size, int layer,
                             const std::string& tag = "Untagged") {
    engine::GameObject* box = scene.CreateGameObject(name);
    box->transform().SetPosition(center);
    box->SetLayer(layer);
    box->SetTag(tag);
    box->AddComponent<engine::BoxCollider>()->SetSize(size);
    return box;
  }

  // Builds the character standing at `start`; `configure` may change authored values before it wakes.
  template <class Configure>
  Player* Build(glm::vec3 start, Configure configure) {
    root = scene.CreateGameObject("Player", nullptr, false);
    player = root->AddComponent<Player>();
    engine::GameObject* pivot = scene.CreateGameObject("Pivot", root);
    pivot->transform().SetPosition(start);
    pivot->SetLayer(kPlayerLayer);
    pivot->SetTag("Player");
    body = pivot->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    auto* sphere = pivot->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.4f);
    sphere->SetCenter({0, 0.5f, 0});
    engine::GameObject* model = scene.CreateGameObject("Model", pivot);
    animator = model->AddComponent<engine::Animator>(CharacterController());
    engine::GameObject* forward = scene.CreateGameObject("ForwardPoint", root);
    engine::GameObject* rig = scene.CreateGameObject("Detection", pivot);
    rig->transform().SetLocalPosition({0, 0, 0.5f});  // just ahead of the body
    detection = rig->AddComponent<PlayerDetection>();
    detection->interactableLayer = engine::LayerMask(1 << kInteractableLayer);
    engine::GameObject* hand = scene.CreateGameObject("Hand", pivot);
    toolHolder = hand->AddComponent<ToolHolder>();
    for (int i = 0; i < 3; ++i) {
      toolHolder->toolObjects.push_back(scene.CreateGameObject("Tool" + std::to_string(i), hand));
    }
    detection->toolHolder = toolHolder;

    player->m_Speed = 5.0f;
    player->m_SpeedPowerup = 8.0f;
    player->m_SpeedRotation = 10.0f;
    player->m_Pivot = &pivot->transform();
    player->m_OffsetHeight = &model->transform();
    player->m_ForwardPoint = &forward->transform();
    player->m_WalkableLayer = engine::LayerMask(1 << kWalkableLayer);
    configure(*this);
    container.InjectGameObject(*root);
    root->SetActive(true);
    return player;
  }
  Player* Build(glm::vec3 start = {0, 0, 0}) {
    return Build(start, [](PlayerScene&) {});
  }

  glm::vec3 PivotPosition() const { return player->Pivot()->position(); }
  void Run(double seconds) { runtime.Advance(seconds); }

  testing_support::TempDir dataFolder;
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("Game");
  engine::di::Container container;
  RecordingEventManager events;
  engine::GameObject* floor = nullptr;
  engine::GameObject* root = nullptr;
  Player* player = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::Animator* animator = nullptr;
  PlayerDetection* detection = nullptr;
  ToolHolder* toolHolder = nullptr;
};

}  // namespace pellora::test
