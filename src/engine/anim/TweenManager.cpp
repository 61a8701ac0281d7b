/*
 * Advances tweens once per frame. Tick steps each running top-level record, Goto turns its time
 * into a loop number and a progress, and Apply writes the value or, for a sequence, calls Goto on
 * the items. Records live in a pool: a kill only marks them dead and raises their generation, and
 * Tick returns them to the free list after its pass. Callbacks may kill the tween that runs them,
 * so Goto compares generations before it continues.
 */
#include "engine/anim/TweenManager.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

using detail::TweenKind;
using detail::TweenRecord;

namespace {

// A sequence whose loops are far shorter than a frame replays at most this many loops in one frame.
constexpr long long kMaxSequenceLoopsPerFrame = 64;

// Runs a callback through a copy of its handle, so that the callback may replace or kill its own tween.
void Invoke(const detail::TweenCallback& callback) {
  if (!callback) return;
  const detail::TweenCallback keep = callback;
  (*keep)();
}

glm::quat EulerToQuat(const glm::vec3& degrees) { return Transform::EulerToQuaternion(degrees); }

// The height of the hops of a jump at eased progress e: `jumps` parabolic arcs of height 1.
float Hop(float e, int jumps) {
  // Overshooting eases go past 0 and 1; they add no height there, and the landing is exact.
  if (e <= 0 || e >= 1) return 0;
  const float x = e * static_cast<float>(std::max(jumps, 1));
  // f is the place within the current hop. With e = 0.25 and two jumps, x and f are 0.5 and the
  // height is 1, the top of the first arc.
  const float f = x - std::floor(x);
  return 4 * f * (1 - f);
}

}  // namespace

TweenManager::TweenManager(Runtime& runtime) : runtime_(runtime) {
  tickToken_ = runtime_.onAfterUpdate.Add([this] { Tick(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
}

TweenManager::~TweenManager() {
  // The runtime's events outlive its systems. Pending tweens end without callbacks; what their callbacks
  // hold is released while the manager is still whole, in case a release touches tweens.
  runtime_.onAfterUpdate.Remove(tickToken_);
  // Indexed with the size read anew, because a released capture may create tweens and grow the
  // pool, which would break iterators.
  for (std::size_t i = 0; i < pool_.size(); ++i) {
    Record& r = *pool_[i];
    // Carried across the reset and raised, so that handles to the old tween don't match.
    const std::uint32_t generation = r.generation + 1;
    r = TweenRecord();
    r.generation = generation;
  }
  active_.clear();
}

// ---------------------------------------------------------------------------------------------------
// Records

TweenRecord& TweenManager::NewRecord(TweenKind kind) {
  TweenRecord* r = nullptr;
  if (!free_.empty()) {
    r = free_.back();
    free_.pop_back();
  } else {
    pool_.push_back(std::make_shared<TweenRecord>());
    r = pool_.back().get();
  }
  r->manager = this;
  r->alive = true;
  r->kind = kind;
  // A sequence's ease bends the time of all its items, so the default ease must not reach it.
  r->ease = kind == TweenKind::Sequence ? Ease::Linear : defaultEase_;
  active_.push_back(r);
  return *r;
}

// Invalidates the handles but leaves callbacks and items in place: a callback may be running right
// now, and Recycle still needs the items. Items die with their sequence without their own OnKill.
void TweenManager::MarkDead(Record& r) {
  if (!r.alive) return;
  r.alive = false;
  ++r.generation;
  for (auto& item : r.items) {
    if (item.tween != nullptr) MarkDead(*item.tween);
  }
}

void TweenManager::Recycle(Record& r) {
  // Items go first, because the reset below empties the list that leads to them.
  for (auto& item : r.items) {
    if (item.tween != nullptr) Recycle(*item.tween);
  }
  const std::uint32_t generation = r.generation;
  // Releases the callbacks (and what they hold) now that nothing can be running them.
  r = TweenRecord();
  r.generation = generation;
  free_.push_back(&r);
}

void TweenManager::KillRecord(Record& r, bool complete) {
  if (!r.alive) return;
  // The sequence still points to its item and steps it, so an item cannot leave on its own.
  if (r.nested) {
    Log::Warning("[Tween] A tween inside a sequence ends with its sequence; kill the sequence instead");
    return;
  }
  const std::uint32_t generation = r.generation;
  // `completed` is set before the completion callbacks run, so Complete() called from one of them
  // doesn't run them again.
  if (complete && !r.completed) {
    CompleteNow(r);
    if (r.generation != generation) return;  // a completion callback killed it (and ran OnKill)
  }
  // Dead before OnKill runs, so a kill from inside that callback finds nothing left to do.
  MarkDead(r);
  Invoke(r.onKill);
}

void TweenManager::CompleteNow(Record& r) {
  if (r.loops < 0 && r.duration > 0) {
    // Forever: complete at the end of the loop in progress.
    const double played = std::max(0.0, r.elapsed - r.delay);
    // Fixes the loop count so that the tween has an end. With a delay of 1, a duration of 2 and 6
    // seconds elapsed, 5 were played, which gives 3 loops and an end at 7. The cap keeps the cast
    // within int.
    r.loops = static_cast<int>(std::min(std::floor(played / r.duration) + 1, 2.0e9));
  }
  r.elapsed = r.delay + r.duration * EffectiveLoops(r);
  // A tween that has not started yet goes through its whole start here, OnStart included.
  Goto(r, r.elapsed, true);
}

// ---------------------------------------------------------------------------------------------------
// Killing

int TweenManager::Kill(const TweenId& id, bool complete) {
  int killed = 0;
  // Counted first, so that tweens created by the callbacks survive this call. The second bound in
  // the loop covers a list that gets shorter meanwhile.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count && i < active_.size(); ++i) {
    Record* r = active_[i];
    // An empty id equals another empty id, so passing one ends the tweens that have none.
    if (r->alive && !r->nested && r->id == id) {
      KillRecord(*r, complete);
      ++killed;
    }
  }
  return killed;
}

int TweenManager::KillTarget(const void* target, bool complete) {
  // Null would otherwise match tweens without a target. Targets are compared by address and not
  // dereferenced.
  if (target == nullptr) return 0;
  int killed = 0;
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count && i < active_.size(); ++i) {
    Record* r = active_[i];
    if (r->alive && !r->nested && r->target == target) {
      KillRecord(*r, complete);
      ++killed;
    }
  }
  return killed;
}

int TweenManager::KillAll(bool complete) {
  int killed = 0;
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count && i < active_.size(); ++i) {
    Record* r = active_[i];
    if (r->alive && !r->nested) {
      KillRecord(*r, complete);
      ++killed;
    }
  }
  return killed;
}

// Delayed and paused tweens count too. Dead records can stay in the list until the next Tick,
// hence the alive test.
bool TweenManager::IsTweening(const TweenId& id) const {
  return std::any_of(active_.begin(), active_.end(),
                     [&id](const Record* r) { return r->alive && !r->nested && r->id == id; });
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(
      std::count_if(active_.begin(), active_.end(), [](const Record* r) { return r->alive && !r->nested; }));
}

// ---------------------------------------------------------------------------------------------------
// The frame

void TweenManager::Tick(float deltaTime, float unscaledDeltaTime) {
  // A nested pass would recycle records that the outer pass is still using.
  if (ticking_) return;
  ticking_ = true;
  // Tweens created during the pass start with the next one.
  const std::size_t count = active_.size();
  // Indexed because callbacks may append to active_; the reference below is to the pooled record,
  // which doesn't move.
  for (std::size_t i = 0; i < count; ++i) {
    Record& r = *active_[i];
    if (!r.alive || r.nested || r.paused) continue;
    const bool targetGone = r.targetAlive && !*r.targetAlive;
    const bool linkGone = r.linkAlive && !*r.linkAlive;
    if (targetGone || linkGone) {
      MarkDead(r);  // quietly: the callbacks may refer to what is gone
      continue;
    }
    Step(r, r.realtime ? unscaledDeltaTime : deltaTime);
  }
  // Compact; records are reused only now, when no callback of theirs can be running.
  std::size_t out = 0;
  // Living sequence items leave the list, as their sequence now reaches them. Dead items are not
  // queued either: recycling the sequence recycles them, and doing both would put a record on the
  // free list twice.
  for (Record* r : active_) {
    if (r->alive && !r->nested) {
      active_[out++] = r;
    } else if (!r->alive && !r->nested) {
      recycle_.push_back(r);
    }
  }
  active_.resize(out);
  for (Record* r : recycle_) Recycle(*r);
  recycle_.clear();
  ticking_ = false;
}

void TweenManager::Step(Record& r, double dt) {
  const std::uint32_t generation = r.generation;
  r.elapsed += dt;
  const bool completed = Goto(r, r.elapsed, true);
  // A changed generation means that a callback killed the tween, and KillRecord has already run
  // OnKill.
  if (r.generation != generation) return;
  if (completed) {
    MarkDead(r);
    Invoke(r.onKill);
  }
}

// Returns -1 for a top-level tween that loops forever. Without a duration it becomes 1, since
// endless loops of no length would never finish.
int TweenManager::EffectiveLoops(const Record& r) {
  if (r.loops < 0) return r.nested || r.duration <= 0 ? 1 : -1;
  return std::max(r.loops, 1);
}

// The full time an item takes in its sequence: a 0.5 delay and three loops of 1 second give 3.5.
double TweenManager::Span(const Record& r) {
  const int loops = r.loops < 0 ? 1 : std::max(r.loops, 1);
  return r.delay + r.duration * loops;
}

float TweenManager::Eased(const Record& r, double progress) const {
  const auto p = static_cast<float>(progress);
  if (r.curve && !r.curve->empty()) {
    const float start = r.curve->startTime();
    // Stretches the curve's own key range over the progress: for keys from 2 to 6, a progress of
    // 0.25 reads the curve at 3. Nothing pins a curve to 0 and 1 at its ends, as EvaluateEase
    // does.
    return r.curve->Evaluate(start + p * (r.curve->endTime() - start));
  }
  return EvaluateEase(r.ease, p, r.overshoot);
}

// Places a tween at time t, counted from before its delay. Returns true only on the call that
// newly completes it, and false if it was killed on the way. Without `fire` the values are written
// but the tween's callbacks stay silent, which is how sequences rewind.
bool TweenManager::Goto(Record& r, double t, bool fire) {
  const std::uint32_t generation = r.generation;
  auto killed = [&r, generation] { return r.generation != generation; };
  if (t < r.delay) {
    if (r.started && !fire) Apply(r, 0, 0.0, false);  // rewound before its start
    return false;
  }
  if (!r.started) {
    // Set before any foreign code runs, so the start cannot happen twice. It also locks the delay
    // and the relative flag.
    r.started = true;
    Capture(r);
    if (fire) {
      Invoke(r.onStart);
      if (killed()) return false;
    }
  }
  const double pos = t - r.delay;
  const int loops = EffectiveLoops(r);
  bool complete = false;
  long long loop = 0;
  double progress = 1;
  if (r.duration <= 0) {
    complete = true;
  } else if (loops >= 0 && pos >= r.duration * loops) {
    complete = true;
    loop = loops - 1;
  } else {
    loop = static_cast<long long>(std::floor(pos / r.duration));
    progress = std::clamp((pos - static_cast<double>(loop) * r.duration) / r.duration, 0.0, 1.0);
  }
  // A setter or an item's callback may have killed this tween during Apply.
  if (!Apply(r, loop, progress, fire) || killed()) return false;
  if (fire) {
    Invoke(r.onUpdate);
    if (killed()) return false;
  }
  const long long steps = complete ? std::max(loops, 1) : loop;
  if (steps > r.stepsDone) {
    if (fire && r.onStepComplete) {
      // A long frame can finish several loops, and each gets its callback. The count goes up
      // before the call, so completing the tween from inside doesn't report the same loop again.
      while (r.stepsDone < steps) {
        ++r.stepsDone;
        Invoke(r.onStepComplete);
        if (killed()) return false;
      }
    } else {
      r.stepsDone = steps;
    }
  }
  if (complete && !r.completed) {
    r.completed = true;
    if (fire) {
      Invoke(r.action);
      if (killed()) return false;
      Invoke(r.onComplete);
      if (killed()) return false;
    }
    return true;
  }
  return false;
}

void TweenManager::Capture(Record& r) {
  Transform* t = r.transform;
  // The transform pointer may dangle once its object is gone.
  if (r.targetAlive && !*r.targetAlive) return;
  auto setFrom = [&r](const glm::vec4& from) {
    r.from = from;
    // Overwrites the offset with the absolute end, so it must run only once: from 3 with an offset
    // of 2, `to` becomes 5 and the change stays 2.
    if (r.relative) r.to = from + r.to;
    r.change = r.to - r.from;
  };
  switch (r.kind) {
    case TweenKind::Interval:
    case TweenKind::Sequence:
      break;
    case TweenKind::Value:
      setFrom(r.getter ? r.getter() : glm::vec4(0));
      break;
    case TweenKind::LocalScale:
      setFrom(glm::vec4(t->localScale(), 0));
      break;
    case TweenKind::Position:
    case TweenKind::Jump:
      setFrom(glm::vec4(t->position(), 0));
      break;
    case TweenKind::LocalPosition:
    case TweenKind::LocalJump:
      setFrom(glm::vec4(t->localPosition(), 0));
      break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
      const bool world = r.kind == TweenKind::Rotation;
      r.fromRotation = world ? t->rotation() : t->localRotation();
      if (r.rotateMode == RotateMode::FastBeyond360) {
        // Works on plain degrees per axis, so a turn can go beyond a full circle.
        setFrom(glm::vec4(world ? t->eulerAngles() : t->localEulerAngles(), 0));
      } else if (r.rotateMode == RotateMode::Fast) {
        // The rotation that, applied on top of the start, gives the target; Apply later plays a
        // share of its angle.
        glm::quat delta = EulerToQuat(glm::vec3(r.to)) * glm::inverse(r.fromRotation);
        // A quaternion and its negative are the same rotation. A w of -0.5 would mean turning 240
        // degrees; negated, it is 120.
        if (delta.w < 0) delta = -delta;  // the shorter way round
        // Rounding can push w slightly past 1, where acos gives NaN.
        r.turnAngle = 2 * std::acos(std::clamp(delta.w, -1.0f, 1.0f));
        const glm::vec3 axis(delta.x, delta.y, delta.z);
        const float length = glm::length(axis);
        // Almost no turn leaves no usable axis, so any unit axis will do.
        r.turnAxis = length > 1e-6f ? axis / length : glm::vec3(0, 1, 0);
      }
      break;
    }
  }
}

bool TweenManager::Apply(Record& r, long long loop, double progress, bool fire) {
  if (r.kind == TweenKind::Interval) return true;
  // True lets the rest of the sequence play on.
  if (r.targetAlive && !*r.targetAlive) return true;  // a sequence item whose object is gone: skipped
  // Odd Yoyo loops run from end to start: a progress of 0.25 in loop 1 is applied as 0.75.
  const bool backward = r.loopType == LoopType::Yoyo && (loop % 2) == 1;
  const double p = backward ? 1 - progress : progress;
  if (r.kind == TweenKind::Sequence) return ApplySequence(r, loop, p, !backward, fire);

  const float e = Eased(r, p);
  // Incremental loops add whole changes. From 10 with a change of 4, loop 2 at an eased 0.5 gives
  // 10 + 4 * 2.5 = 20.
  const float s = (r.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f) + e;
  const glm::vec4 v = r.from + r.change * s;
  Transform* t = r.transform;
  switch (r.kind) {
    case TweenKind::Value:
      if (r.setter) r.setter(v);
      break;
    case TweenKind::LocalScale:
      t->SetLocalScale(glm::vec3(v));
      break;
    case TweenKind::Position:
      t->SetPosition(glm::vec3(v));
      break;
    case TweenKind::LocalPosition:
      t->SetLocalPosition(glm::vec3(v));
      break;
    case TweenKind::Jump:
    case TweenKind::LocalJump: {
      glm::vec3 at(v);
      // Uses the ease within the loop, not s, so the hops start afresh with each loop.
      at.y += r.jumpPower * Hop(e, r.jumps);
      if (r.kind == TweenKind::Jump) {
        t->SetPosition(at);
      } else {
        t->SetLocalPosition(at);
      }
      break;
    }
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
      const bool world = r.kind == TweenKind::Rotation;
      if (r.rotateMode == RotateMode::FastBeyond360) {
        if (world) {
          t->SetEulerAngles(glm::vec3(v));
        } else {
          t->SetLocalEulerAngles(glm::vec3(v));
        }
        break;
      }
      glm::quat q = r.fromRotation;
      if (r.rotateMode == RotateMode::Fast) {
        q = glm::angleAxis(r.turnAngle * s, r.turnAxis) * r.fromRotation;
      } else if (r.rotateMode == RotateMode::LocalAxisAdd) {
        // Multiplying on the right turns about the object's own axes; the branch below multiplies
        // on the left and turns about the outer ones. Degrees are scaled before conversion, so -90
        // in incremental loop 1 at 0.5 is -135, and full turns are not lost.
        q = r.fromRotation * EulerToQuat(glm::vec3(r.to) * s);
      } else {
        q = EulerToQuat(glm::vec3(r.to) * s) * r.fromRotation;
      }
      if (world) {
        t->SetRotation(q);
      } else {
        t->SetLocalRotation(q);
      }
      break;
    }
    case TweenKind::Interval:
    case TweenKind::Sequence:
      break;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Sequences

bool TweenManager::AddToSequence(Record& s, Record* child, double start, std::function<void()> callback) {
  if (!s.alive || s.kind != TweenKind::Sequence) return false;
  if (s.started) {
    Log::Warning("[Tween] A sequence that has started cannot take more items");
    return false;
  }
  if (child != nullptr) {
    // An item must be unstarted and unowned, because the sequence alone decides its time and it is
    // recycled exactly once.
    if (!child->alive || child->nested || child->started || child == &s || child->manager != this) {
      Log::Warning("[Tween] Only a fresh tween of the same runtime can join a sequence");
      return false;
    }
    if (child->loops < 0) child->loops = 1;  // a sequence item cannot loop forever
    child->nested = true;
  }
  detail::SequenceItem item;
  item.start = std::max(start, 0.0);
  item.tween = child;
  if (callback) item.callback = std::make_shared<const std::function<void()>>(std::move(callback));
  // Keeps items sorted by start, and those with equal starts in the order they were added. Forward
  // play and rewinding both rely on this.
  auto it = std::upper_bound(s.items.begin(), s.items.end(), item.start,
                             [](double t, const detail::SequenceItem& i) { return t < i.start; });
  s.items.insert(it, std::move(item));
  s.lastStart = std::max(start, 0.0);
  // The length is the latest end of any item, measured now, so later changes to the child's
  // duration or loops are not seen. A 2 second tween inserted at 0.5 makes a 2 second sequence 2.5
  // long.
  s.duration = std::max(s.duration, s.lastStart + (child != nullptr ? Span(*child) : 0.0));
  return true;
}

void TweenManager::ResetItems(Record& s, bool rewind) {
  if (rewind) {
    // Back to the start values, latest items first so that the earliest win on a shared property.
    for (auto it = s.items.rbegin(); it != s.items.rend(); ++it) {
      if (it->tween != nullptr && it->tween->started) Goto(*it->tween, 0, false);
    }
  }
  for (auto& item : s.items) {
    if (item.tween == nullptr) continue;
    Record& c = *item.tween;
    // `started` stays set, so later loops reuse the start values of the first and OnStart runs
    // once.
    c.completed = false;
    c.stepsDone = 0;
    if (c.kind == TweenKind::Sequence) {
      c.sequenceLoop = -1;
      c.sequencePosition = 0;
      c.sequenceFresh = true;
      // Clears only the bookkeeping of the inner items.
      ResetItems(c, false);
    }
  }
}

// Plays items in start order, so within one long frame a tween finishes before the next one reads
// its start value. Returns false once the sequence has been killed.
bool TweenManager::SequenceForward(Record& s, double from, double to, bool fire) {
  const std::uint32_t generation = s.generation;
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    detail::SequenceItem& item = s.items[i];
    if (item.tween == nullptr) {
      // A callback belongs to the step that reaches it, not the one that leaves it: at 1.0, the
      // step from 0.9 to 1.0 fires it and the step from 1.0 to 1.1 doesn't. The first step of a
      // loop includes its start, or a callback at 0 would be missed.
      const bool crossed = (s.sequenceFresh ? item.start >= from : item.start > from) && item.start <= to;
      if (crossed && fire) {
        Invoke(item.callback);
        if (s.generation != generation) return false;
      }
      continue;
    }
    Record& c = *item.tween;
    // A finished item is left alone, so it doesn't overwrite a later item on the same property.
    if (c.completed || to < item.start) continue;
    // Capped so that an item lands exactly on its end.
    Goto(c, std::min(to - item.start, Span(c)), fire);
    if (s.generation != generation) return false;
  }
  s.sequenceFresh = false;
  return true;
}

// Positions started items silently, for backward play. Going from last to first lets the earliest
// item win on a shared property, and clamping holds items outside their time at their start or
// end.
void TweenManager::SequenceSet(Record& s, double at) {
  for (auto it = s.items.rbegin(); it != s.items.rend(); ++it) {
    if (it->tween == nullptr || !it->tween->started) continue;
    Goto(*it->tween, std::clamp(at - it->start, 0.0, Span(*it->tween)), false);
  }
}

bool TweenManager::ApplySequence(Record& s, long long loop, double position, bool forward, bool fire) {
  const std::uint32_t generation = s.generation;
  const double length = s.duration;
  // The sequence's own ease and curve act on time, so they change the speed of all the items
  // together.
  const double now = static_cast<double>(Eased(s, position)) * length;
  if (loop != s.sequenceLoop) {
    auto isForward = [&s](long long l) { return !(s.loopType == LoopType::Yoyo && (l % 2) == 1); };
    // Finish the loop in progress, then play through any loop the frame skipped over.
    if (s.sequenceLoop >= 0) {
      if (isForward(s.sequenceLoop)) {
        // Plays the remainder of the old loop, so that end values are reached and callbacks near
        // its end still fire.
        if (!SequenceForward(s, s.sequencePosition, length, fire)) return false;
      } else {
        SequenceSet(s, 0);
      }
    }
    // After a jump from loop 0 to loop 100, replay starts at 36: loops 36 to 99 run in full and
    // loop 100 up to the current time.
    long long next = std::max(s.sequenceLoop + 1, loop - kMaxSequenceLoopsPerFrame);
    for (; next <= loop; ++next) {
      const bool ahead = isForward(next);
      // Values are rewound only for a forward loop after the first. A backward loop begins from
      // the end values already in place.
      ResetItems(s, ahead && s.sequenceLoop >= 0);
      if (s.generation != generation) return false;
      s.sequenceLoop = next;
      s.sequenceFresh = true;
      s.sequencePosition = ahead ? 0 : length;
      // The loop the frame lands in is played only up to `now`, by the code below.
      if (next == loop) break;
      if (ahead) {
        if (!SequenceForward(s, 0, length, fire)) return false;
      } else {
        SequenceSet(s, 0);
      }
    }
  }
  if (forward) {
    if (!SequenceForward(s, s.sequencePosition, now, fire)) return false;
  } else {
    SequenceSet(s, now);
  }
  // The next forward step starts here, so each stretch of time is crossed once.
  s.sequencePosition = now;
  return true;
}

}  // namespace engine
