// A scene with a pool manager (injected like the game's), a currency with a pickup icon, and helpers to
// build small templates, a character with its tool, and resources.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/TempDir.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "engine/physics/Physics.h"
#include "game/player/Player.h"
#include "game/player/ToolHolder.h"
#include "game/player/ToolSO.h"
#include "game/resources/PoolManager.h"
#include "game/resources/ResourceAnimation.h"
#include "game/save/CurrencySOImpl.h"
#include "game/world/Random.h"

namespace resources_test {

constexpr double kFrame = 1.0 / 60;

// Moves its object along +x at `speed` units per second.
class Mover : public engine::Component {
 public:
  float speed = 0;
  void Update() override { transform().Translate(glm::vec3(speed * engine::Time::DeltaTime(), 0, 0)); }
};

// Counts its injections: shows that pooled instances are built through the container.
class InjectionProbe : public engine::Component, public engine::di::Injectable {
 public:
  int injections = 0;
  void Inject(const engine::di::Container&) override { ++injections; }
};

class ResourcesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    pellora::Random::Seed(1234);
    engine::GameObject* poolObject = scene.CreateGameObject("Pools", nullptr, false);
    pools = poolObject->AddComponent<pellora::PoolManager>();
    container.InjectGameObject(*poolObject);
    poolObject->SetActive(true);
    wood.currencyName = "Wood";
    wood.pickupTemplate = &icon;
  }
  void TearDown() override { pellora::ResourceAnimation::characterPivotSource = nullptr; }

  // The character: root with Player, a pivot with its body, and the tool at `toolLevel`.
  pellora::Player* MakePlayer(int toolLevel, glm::vec3 position = glm::vec3(0)) {
    engine::GameObject* root = scene.CreateGameObject("Player", nullptr, false);
    root->transform().SetPosition(position);
    engine::GameObject* pivot = scene.CreateGameObject("Pivot", root);
    pivot->AddComponent<engine::Rigidbody>();
    engine::GameObject* toolObject = scene.CreateGameObject("Tool", root);
    auto* holder = toolObject->AddComponent<pellora::ToolHolder>();
    holder->tool = &tool;
    auto* player = root->AddComponent<pellora::Player>();
    player->m_Pivot = &pivot->transform();
    root->SetActive(true);
    for (int i = 0; i < toolLevel; ++i) holder->ApplyNextUpgrade();
    return player;
  }

  testing_support::TempDir data;
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("s");
  engine::di::Container container;
  pellora::PoolManager* pools = nullptr;
  engine::FunctionTemplate icon{"WoodIcon", [](engine::GameObject&) {}};
  pellora::CurrencySOImpl wood;
  pellora::ToolSO tool;
};

}  // namespace resources_test
