// Runs the tweens of one runtime: built on first use as runtime.System<TweenManager>(), it advances
// every tween once per frame after Update (game time, or real time for tweens set to it), and kills
// tweens by id or by target. Records are pooled: creating a tween may allocate, running one does not.
//
// Callbacks may create and kill tweens, their own included: a killed tween stops at once, runs no further
// callback of that frame, and its record is reused only after the frame's pass.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/anim/TweenRecord.h"
#include "engine/anim/TweenSequence.h"
#include "engine/core/Event.h"

namespace engine {

class Runtime;

class TweenManager {
 public:
  explicit TweenManager(Runtime& runtime);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  Runtime& runtime() const { return runtime_; }

  Tween DelayedCall(double seconds, std::function<void()> action);
  TweenSequence CreateSequence();

  // Kill the running tweens (not those inside sequences) with that id or target; returns how many.
  int Kill(const TweenId& id, bool complete = false);
  int KillTarget(const void* target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const TweenId& id) const;
  int ActiveCount() const;

  // The ease of tweens that set none (sequences play linearly). OutQuad, as tween libraries do.
  Ease defaultEase() const { return defaultEase_; }
  void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

  // One frame of every running tween; the runtime calls it after Update. A call from inside a tween's
  // callback is ignored.
  void Tick(float deltaTime, float unscaledDeltaTime);

  // Internal to the tween library (the creators of Tween and TweenSequence).
  detail::TweenRecord& NewRecord(detail::TweenKind kind);
  void KillRecord(detail::TweenRecord& record, bool complete);
  bool AddToSequence(detail::TweenRecord& sequence, detail::TweenRecord* child, double start,
                     std::function<void()> callback);

 private:
  using Record = detail::TweenRecord;

  void Step(Record& r, double dt);
  // Puts `r` at playhead `t` (delay included); returns true when this completed it. Callbacks run only
  // with `fire`. The caller checks r.generation to learn whether a callback killed it.
  bool Goto(Record& r, double t, bool fire);
  bool Apply(Record& r, long long loop, double progress, bool fire);
  bool ApplySequence(Record& s, long long loop, double position, bool forward, bool fire);
  bool SequenceForward(Record& s, double from, double to, bool fire);
  void SequenceSet(Record& s, double at);
  void ResetItems(Record& s, bool rewind);
  void Capture(Record& r);
  void MarkDead(Record& r);
  void Recycle(Record& r);
  void CompleteNow(Record& r);
  float Eased(const Record& r, double progress) const;
  static double Span(const Record& r);
  static int EffectiveLoops(const Record& r);

  Runtime& runtime_;
  EventToken tickToken_ = 0;
  std::vector<std::shared_ptr<Record>> pool_;
  std::vector<Record*> free_;
  std::vector<Record*> active_;
  std::vector<Record*> recycle_;
  Ease defaultEase_ = Ease::OutQuad;
  bool ticking_ = false;
};

}  // namespace engine
