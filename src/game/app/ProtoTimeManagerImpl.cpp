/*
 * Keeps the play times with one sequence that serves all the clocks. The tracking methods set two
 * flags, and TrackTime adds each frame's duration to the figures those flags select. Played time
 * and level time share a flag, so a pause holds both, while the application time runs on.
 */
#include "game/app/ProtoTimeManagerImpl.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "game/kits/base/Precondition.h"

namespace pellora {

ProtoTimeManagerImpl::ProtoTimeManagerImpl(engine::Component* host)
    : host_(host), keyValueStore_(StoreFileName, StoreExtension) {
  Precondition::CheckNotNull(host);
  totalAppTime_ = keyValueStore_.GetFloatOrDefault(TotalAppTimeKey, 0.0f);
  totalPlayedTime_ = keyValueStore_.GetFloatOrDefault(TotalPlayedTimeKey, 0.0f);
}

ProtoTimeManagerImpl::~ProtoTimeManagerImpl() {
  // The sequence runs on the host and uses a plain pointer to this object, so it must not outlive
  // it.
  trackingSequence_.Stop();
}

engine::Sequence ProtoTimeManagerImpl::TrackTime(ProtoTimeManagerImpl* self) {
  while (true) {
    // Waiting before the first addition leaves out the frame in which the sequence starts.
    co_await engine::NextFrame();
    const double d = engine::Time::UnscaledDeltaTime();
    if (self->trackAppTime_) self->totalAppTime_ += d;
    if (self->trackLevel_) {
      self->totalPlayedTime_ += d;
      self->levelTime_ += d;
    }
  }
}

void ProtoTimeManagerImpl::StartSequenceIfNeeded() {
  // A second TrackTime would count every frame twice. Each tracking call passes here, so a
  // sequence that has ended is started again.
  if (!trackingSequence_.IsRunning()) trackingSequence_ = host_->StartSequence(TrackTime(this));
}

void ProtoTimeManagerImpl::Save() {
  // The keys as strings made once: the periodic save allocates nothing.
  static const std::string appTimeKey = TotalAppTimeKey;
  static const std::string playedTimeKey = TotalPlayedTimeKey;
  keyValueStore_.SetFloat(appTimeKey, static_cast<float>(totalAppTime_));
  keyValueStore_.SetFloat(playedTimeKey, static_cast<float>(totalPlayedTime_));
  keyValueStore_.Flush();
}

bool ProtoTimeManagerImpl::HasData() const {
  // Save sets both keys together, so one stands for the pair.
  return keyValueStore_.Contains(TotalAppTimeKey);
}

void ProtoTimeManagerImpl::StartTrackingAppTime() {
  StartSequenceIfNeeded();
  trackAppTime_ = true;
}

void ProtoTimeManagerImpl::StartTrackingLevelTime() {
  StartSequenceIfNeeded();
  trackLevel_ = true;
  levelTime_ = 0;
  Save();
}

void ProtoTimeManagerImpl::StopTrackingLevelTime() {
  StartSequenceIfNeeded();
  trackLevel_ = false;
  Save();
}

void ProtoTimeManagerImpl::PauseTrackingLevelTime() {
  StartSequenceIfNeeded();
  trackLevel_ = false;
  Save();
}

void ProtoTimeManagerImpl::ResumeTrackingLevelTime() {
  StartSequenceIfNeeded();
  trackLevel_ = true;
}

}  // namespace pellora
