/*
 * Covers how SingletonMB finds, keeps and replaces its instance, and what FSMManager reports when
 * the phase changes. Both tests follow one object through a sequence of calls, so the order of the
 * steps matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/app/FSMManager.h"
#include "game/app/SingletonMB.h"

using namespace pellora;

namespace {
// Passing itself to the base gives this type an instance of its own, apart from other singletons.
struct Manager : SingletonMB<Manager> {
  int released = 0;
  void OnReleaseSpecific() override { ++released; }
};
}  // namespace

TEST(SingletonMB, FirstFoundWinsAndSeveralWarnOnFirstLookup) {
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("s");
  // A failed lookup is not remembered: the same call finds an instance once one exists.
  EXPECT_EQ(Manager::Instance(), nullptr);
  auto* first = scene.CreateGameObject("first")->AddComponent<Manager>();
  auto* second = scene.CreateGameObject("second")->AddComponent<Manager>();
  engine::LogCapture capture;
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(capture.Count(engine::LogType::Warning,
                          "There is more than one manager of this type in this scene : "), 1u);
  EXPECT_EQ(Manager::Instance(), first);  // kept: no second lookup, no second warning
  EXPECT_EQ(capture.Count(engine::LogType::Warning), 1u);

  // Destroying the kept instance makes the next call look again.
  runtime.DestroyImmediate(&first->gameObject());
  EXPECT_EQ(Manager::Instance(), second);
  // A static call that acts on the current instance, by now the second one.
  Manager::SetActive(false);
  EXPECT_FALSE(second->gameObject().activeSelf());
  EXPECT_EQ(Manager::Instance(), second);  // inactive instances are still found
}

TEST(FSMManager, ChangePhaseRaisesEvenWithoutAChange) {
  FSMManager fsm;
  std::vector<std::pair<GamePhase, GamePhase>> seen;
  fsm.onGamePhaseChanged.Add([&](GamePhase prev, GamePhase next) { seen.emplace_back(prev, next); });
  // A new manager already is in Game, so this first call reports Game to Game.
  fsm.ChangePhase(GamePhase::Game);
  fsm.ChangePhase(GamePhase::PopupSettings);
  fsm.ChangePhase(GamePhase::Game);
  EXPECT_EQ(seen, (std::vector<std::pair<GamePhase, GamePhase>>{{GamePhase::Game, GamePhase::Game},
                                                                {GamePhase::Game, GamePhase::PopupSettings},
                                                                {GamePhase::PopupSettings, GamePhase::Game}}));
  EXPECT_EQ(fsm.CurrentPhase(), GamePhase::Game);
}
