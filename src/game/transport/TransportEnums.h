// The enumerations of tracks, circuits, hubs and circuit upgrades. Values are stored in content and saves
// (upgrade keys carry EUpgradeCircuit as a number): never renumber them.
#pragma once

#include <cstdint>

namespace pellora {

// Where a track piece stands in its circuit.
enum class ETrackStepType : std::int32_t { NONE = 0, START = 1, END = 2 };
// Which circuit a start piece creates.
enum class ETrackType : std::int32_t { TRAIN = 0, PATH = 1 };
// How a follower runs a full circuit: round and round, once, or to the end and back.
enum class EFollowType : std::int32_t { Loop = 0, Normal = 1, PingPong = 2 };
// Authoring data of a piece; nothing at run time reads it.
enum class ETrackVerticality : std::int32_t { FLAT = 0, UP = 1 };
enum class EHubType : std::int32_t { STATION = 0, RESERVOIR = 1 };
enum class EUpgradeCircuit : std::int32_t { WAGONS = 0, TRAIN_SPEED = 1, LOAD_SPEED = 2 };

// "WAGONS", "TRAIN_SPEED", "LOAD_SPEED" (the analytics name of an upgrade); "UNKNOWN" otherwise.
inline const char* UpgradeName(EUpgradeCircuit type) {
  switch (type) {
    case EUpgradeCircuit::WAGONS:
      return "WAGONS";
    case EUpgradeCircuit::TRAIN_SPEED:
      return "TRAIN_SPEED";
    case EUpgradeCircuit::LOAD_SPEED:
      return "LOAD_SPEED";
  }
  return "UNKNOWN";
}

}  // namespace pellora
