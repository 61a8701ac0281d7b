// How a world paces itself for the player (--pacing): when the share of its tiles open reaches each tenth,
// when the first tile opens, how long the world takes, and the longest wait between two new things. A new
// thing is a tile opened, a converter used for the first time, a tool upgrade, a train's first load or an
// upgrade of its circuit, a quest completed, or the first tile of a biome not seen yet in the world.
// PacingLog holds the moments and works the figures out; PacingWatch feeds it from the game's events, in
// play only (what a restored world shows again is not new).
#pragma once

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace engine {
class GameObject;
}

namespace pellora {
class CircuitTrain;
class Map;
class ResourceConverter;
}  // namespace pellora

namespace pellora::app {

class PacingLog {
 public:
  // The first frame in the world, with its tiles and how many of them are open already.
  void Enter(double now, int tilesTotal, int tilesOpen);
  bool Entered() const { return entered_; }
  bool Ended() const { return ended_; }
  // Every frame: the tiles open now (marks the tenths reached).
  void Tiles(double now, int tilesOpen);
  // Something new happened (`what` says what, for the figures' longest gap).
  void Add(double now, std::string what);
  // The world is left, or finished as the last one; the end closes the last gap. Only the first call counts.
  void End(double now);

  // The figures, in minutes since the world was entered (rounded to the hundredth): "minutes" in the world,
  // "firstTileMinute" (null when no tile opened), "tenthsMinutes" (ten entries, null for a tenth not
  // reached), "longestGapMinutes" with the minute it began and what ended it, "gapsOverTwoMinutes" (each
  // wait longer than that: when it began, how long, what ended it) and "newThings" counted.
  // A log never entered gives an empty object; one not ended is closed at its last moment.
  nlohmann::ordered_json Figures() const;

 private:
  struct Moment {
    double at;
    std::string what;
  };

  bool entered_ = false;
  bool ended_ = false;
  double enteredAt_ = 0;
  double endedAt_ = 0;
  double lastSeen_ = 0;
  int tilesTotal_ = 0;
  double firstTileAt_ = -1;
  std::vector<double> tenthsAt_ = std::vector<double>(10, -1.0);
  std::vector<Moment> moments_;
};

class PacingWatch {
 public:
  explicit PacingWatch(PacingLog& log);
  ~PacingWatch();
  PacingWatch(const PacingWatch&) = delete;
  PacingWatch& operator=(const PacingWatch&) = delete;

  // The world being followed: the biomes of its open tiles are not new. Called once, when it is entered.
  void Follow(const Map& map);

 private:
  bool Recording() const;
  bool OnMap(const engine::GameObject& object) const;

  PacingLog& log_;
  const Map* map_ = nullptr;
  std::set<int> biomes_;
  std::set<const ResourceConverter*> convertersUsed_;
  std::set<const CircuitTrain*> trainsStarted_;
  engine::EventToken tileToken_{};
  engine::EventToken conversionToken_{};
  engine::EventToken toolToken_{};
  engine::EventToken filledToken_{};
  engine::EventToken trainUpgradeToken_{};
  engine::EventToken goalToken_{};
};

}  // namespace pellora::app
