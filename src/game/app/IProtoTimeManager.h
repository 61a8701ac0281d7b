// Play-time keeping across all runs: how long the application has been open, how long the player has
// been in a level, and the length of the current level. The figures go into analytics events and are
// saved with every periodic save.
#pragma once

namespace pellora {

class IProtoTimeManager {
 public:
  virtual ~IProtoTimeManager() = default;

  // Seconds, in the interface's historical order.
  virtual float TotalAppTime() const = 0;
  virtual float TotalPlayedTime() const = 0;
  virtual float LevelTime() const = 0;
  virtual void Save() = 0;
  // Whether a previous run saved the times.
  virtual bool HasData() const = 0;
  virtual void StartTrackingAppTime() = 0;
  virtual void StartTrackingLevelTime() = 0;
  virtual void StopTrackingLevelTime() = 0;
  virtual void PauseTrackingLevelTime() = 0;
  virtual void ResumeTrackingLevelTime() = 0;
};

}  // namespace pellora
