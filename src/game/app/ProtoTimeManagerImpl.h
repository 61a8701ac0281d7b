// The play-time keeper: a per-frame sequence on a host component adds each frame's unscaled duration
// (so a paused game still counts) to the totals being tracked. The totals live in the key-value store
// "protoTimeManager_data.data" ("total_app_time", "total_played_time"); the level time is not saved.
#pragma once

#include "engine/core/Sequence.h"
#include "game/app/IProtoTimeManager.h"
#include "game/save/KeyValueJsonStore.h"

namespace engine {
class Component;
}

namespace pellora {

class ProtoTimeManagerImpl : public IProtoTimeManager {
 public:
  static constexpr const char* StoreFileName = "protoTimeManager_data";
  static constexpr const char* StoreExtension = ".data";
  static constexpr const char* TotalAppTimeKey = "total_app_time";
  static constexpr const char* TotalPlayedTimeKey = "total_played_time";

  // `host` runs the per-frame sequence and must not be null. Loads the saved totals (0 when none).
  explicit ProtoTimeManagerImpl(engine::Component* host);
  ~ProtoTimeManagerImpl() override;
  ProtoTimeManagerImpl(const ProtoTimeManagerImpl&) = delete;
  ProtoTimeManagerImpl& operator=(const ProtoTimeManagerImpl&) = delete;

  float TotalAppTime() const override { return static_cast<float>(totalAppTime_); }
  float TotalPlayedTime() const override { return static_cast<float>(totalPlayedTime_); }
  float LevelTime() const override { return static_cast<float>(levelTime_); }
  // Writes both totals to the file at once.
  void Save() override;
  bool HasData() const override;
  void StartTrackingAppTime() override;
  // Level time restarts at 0; saves.
  void StartTrackingLevelTime() override;
  // Both stop the level clock and save.
  void StopTrackingLevelTime() override;
  void PauseTrackingLevelTime() override;
  // Goes on with the same level time; no save.
  void ResumeTrackingLevelTime() override;

 private:
  static engine::Sequence TrackTime(ProtoTimeManagerImpl* self);
  void StartSequenceIfNeeded();

  engine::Component* host_;
  KeyValueJsonStore keyValueStore_;
  engine::SequenceHandle trackingSequence_;
  // Added up in double: a float total stops growing by a frame's time after some days of play (at 2^19 s
  // a sixtieth of a second is below half its step). The file keeps the totals as floats.
  double totalAppTime_ = 0;
  double totalPlayedTime_ = 0;
  double levelTime_ = 0;
  bool trackAppTime_ = false;
  bool trackLevel_ = false;
};

}  // namespace pellora
