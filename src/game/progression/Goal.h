// The base of every goal placed in a world: it finds its tile among its parents, numbers itself for the
// run, and completes through Complete(), which sends "goal_complete" (only in play) before telling the
// listeners. Goals keep no state of their own beyond a few saved flags: at load their sources replay
// their state with isInitializing set and the goals complete again, silently.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "game/progression/IGoal.h"

namespace pellora {

class GameDataManager;
class IGameEventManager;
class KeyValueJsonStore;
class MapManager;
class Tile;

class Goal : public engine::Component, public engine::di::Injectable, public IGoal {
 public:
  Goal();

  void Inject(const engine::di::Container& container) override;

  std::int32_t GoalId() const override { return goalId; }
  CompleteEvent& OnGoalComplete() override { return onGoalComplete; }

  // The tile's position tag, or the hex cell under the goal on the current map ("x_y").
  std::string GetPositionTag() const;
  // The kind's name, as "goal_type" reports it.
  virtual const char* GoalType() const = 0;

  Tile* ParentTile() const { return tile.Get(); }
  // Every goal's completion, with its flag, before its own listeners (the traces of the headless runner).
  static inline engine::Event<Goal&, bool> OnAnyGoalComplete;

 protected:
  void Awake() final;
  virtual void OnAwake() = 0;

  // Sends the analytics event when not initialising, then raises OnGoalComplete(reported, flag).
  void Complete(bool isInitializing);
  void Complete(IGoal& reported, bool isInitializing);

  // The world store, when a world is open (the saved flags live there).
  KeyValueJsonStore* WorldStore() const;
  // The saved flag `suffix` of the parent tile (its zone tag + suffix); false without a tile.
  bool ReadTileFlag(const std::string& suffix) const;
  void SaveTileFlag(const std::string& suffix) const;

  MapManager* mapManager = nullptr;
  IGameEventManager* gameEventManager = nullptr;
  GameDataManager* gameDataManager = nullptr;
  engine::Ref<Tile> tile;

 private:
  CompleteEvent onGoalComplete;
  std::int32_t goalId = 0;
};

}  // namespace pellora
