/*
 * Builds tweens and gives out handles to them. A creator takes a record from a TweenManager, fills
 * in its kind, end value and duration, and wraps it in a Tween; the manager does the timing later.
 * Settings, controls and queries first resolve the handle through Get and do nothing, or return a
 * neutral value, when the tween has ended. The sequence methods only work out a start time and
 * leave the checks and the insertion to TweenManager::AddToSequence, apart from AppendInterval,
 * which adds no item.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/TweenManager.h"
#include "engine/anim/TweenSequence.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

using detail::TweenKind;
using detail::TweenRecord;

namespace {

// Creators that get null from here return an empty handle, so chained settings after a failed
// creation are harmless no-ops.
TweenManager* CurrentManager(const char* what) {
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr) {
    Log::Error(std::string("[Tween] ") + what + " without a runtime");
    return nullptr;
  }
  return &runtime->System<TweenManager>();
}

// Maps negative, infinite and NaN times to 0, so that the manager's divisions and comparisons see
// finite lengths. A duration of 0 completes on the tween's first step.
double Seconds(double s) {
  return std::isfinite(s) && s > 0 ? s : 0.0;
}

// The manager comes from the transform's own scene, not from the current runtime, so the tween
// runs where its object lives. The start value is not read here; Capture does that when the tween
// starts.
TweenRecord& TransformRecord(Transform& transform, TweenKind kind, const glm::vec3& to, float duration) {
  GameObject& owner = transform.gameObject();
  TweenRecord& r = owner.scene().runtime().System<TweenManager>().NewRecord(kind);
  r.transform = &transform;
  r.target = &transform;
  // The record holds a raw transform pointer, so the manager checks this flag before it touches
  // the transform.
  r.targetAlive = owner.AliveFlag();
  r.to = glm::vec4(to, 0);
  r.duration = Seconds(duration);
  return r;
}

// An empty function becomes null, which Invoke skips. Shared ownership lets Invoke hold the
// function while it runs, even if the tween's callback is replaced meanwhile.
detail::TweenCallback Wrap(std::function<void()> callback) {
  if (!callback) return nullptr;
  return std::make_shared<const std::function<void()>>(std::move(callback));
}

}  // namespace

// The generation is copied because records are reused: a handle made at generation 3 stops
// matching once its tween dies and the record moves on to 4.
Tween::Tween(TweenRecord& record) : record_(record.weak_from_this()), generation_(record.generation) {}

// Resolves the handle to its live record or null. The weak pointer covers a destroyed manager, the
// other two tests an ended or reused record. Use the pointer at once and fetch it again after
// running foreign code.
TweenRecord* Tween::Get() const {
  std::shared_ptr<TweenRecord> r = record_.lock();
  // The pool keeps the record alive as long as its manager lives.
  return r && r->alive && r->generation == generation_ ? r.get() : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Creators

Tween Tween::DelayedCall(double seconds, std::function<void()> action) {
  TweenManager* manager = CurrentManager("DelayedCall");
  return manager != nullptr ? manager->DelayedCall(seconds, std::move(action)) : Tween();
}

Tween Tween::DelayedCall(Runtime& runtime, double seconds, std::function<void()> action) {
  return runtime.System<TweenManager>().DelayedCall(seconds, std::move(action));
}

// The action has its own slot, so OnComplete adds to it instead of replacing it. It runs once,
// after the last loop: 2 seconds with three loops fires at 6. Even with 0 seconds it waits for a
// manager pass and does not run inside this call.
Tween TweenManager::DelayedCall(double seconds, std::function<void()> action) {
  TweenRecord& r = NewRecord(TweenKind::Interval);
  r.duration = Seconds(seconds);
  r.action = Wrap(std::move(action));
  return Tween(r);
}

TweenSequence TweenManager::CreateSequence() {
  return TweenSequence(NewRecord(TweenKind::Sequence));
}

Tween Tween::Scale(Transform& transform, const glm::vec3& to, float duration) {
  return Tween(TransformRecord(transform, TweenKind::LocalScale, to, duration));
}

Tween Tween::Scale(Transform& transform, float to, float duration) {
  return Scale(transform, glm::vec3(to), duration);
}

Tween Tween::Move(Transform& transform, const glm::vec3& to, float duration) {
  return Tween(TransformRecord(transform, TweenKind::Position, to, duration));
}

Tween Tween::LocalMove(Transform& transform, const glm::vec3& to, float duration) {
  return Tween(TransformRecord(transform, TweenKind::LocalPosition, to, duration));
}

// `to` holds Euler degrees. The mode decides whether they are a target orientation or an amount to
// add.
Tween Tween::Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
  TweenRecord& r = TransformRecord(transform, TweenKind::Rotation, eulerDegrees, duration);
  r.rotateMode = mode;
  return Tween(r);
}

Tween Tween::LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                         RotateMode mode) {
  TweenRecord& r = TransformRecord(transform, TweenKind::LocalRotation, eulerDegrees, duration);
  r.rotateMode = mode;
  return Tween(r);
}

Tween Tween::Jump(Transform& transform, const glm::vec3& to, float jumpPower, int numJumps, float duration) {
  TweenRecord& r = TransformRecord(transform, TweenKind::Jump, to, duration);
  r.jumpPower = jumpPower;
  // Zero or negative counts become one hop.
  r.jumps = std::max(numJumps, 1);
  return Tween(r);
}

Tween Tween::LocalJump(Transform& transform, const glm::vec3& to, float jumpPower, int numJumps,
                       float duration) {
  TweenRecord& r = TransformRecord(transform, TweenKind::LocalJump, to, duration);
  r.jumpPower = jumpPower;
  r.jumps = std::max(numJumps, 1);
  return Tween(r);
}

namespace {

// Declared ahead for the To overloads. The unnamed namespaces of one source file are the same
// namespace, so this matches the definition further down.
TweenRecord* ValueTween(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                        const glm::vec4& to, float duration, TweenManager* manager);

}  // namespace

// Values of all sizes travel as a vec4, so the manager needs a single value path; a float uses x
// and leaves the rest 0. Without a getter the tween starts from 0, and without a setter it only
// keeps time.
Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  TweenRecord* r = ValueTween([g = std::move(getter)] { return glm::vec4(g ? g() : 0.0f, 0, 0, 0); },
                              [s = std::move(setter)](const glm::vec4& v) {
                                if (s) s(v.x);
                              },
                              glm::vec4(to, 0, 0, 0), duration, CurrentManager("To"));
  return r != nullptr ? Tween(*r) : Tween();
}

Tween Tween::To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                const glm::vec2& to, float duration) {
  TweenRecord* r = ValueTween([g = std::move(getter)] { return glm::vec4(g ? g() : glm::vec2(0), 0, 0); },
                              [s = std::move(setter)](const glm::vec4& v) {
                                if (s) s(glm::vec2(v));
                              },
                              glm::vec4(to, 0, 0), duration, CurrentManager("To"));
  return r != nullptr ? Tween(*r) : Tween();
}

Tween Tween::To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                const glm::vec3& to, float duration) {
  TweenRecord* r = ValueTween([g = std::move(getter)] { return glm::vec4(g ? g() : glm::vec3(0), 0); },
                              [s = std::move(setter)](const glm::vec4& v) {
                                if (s) s(glm::vec3(v));
                              },
                              glm::vec4(to, 0), duration, CurrentManager("To"));
  return r != nullptr ? Tween(*r) : Tween();
}

// Empty functions pass through unwrapped here, as the manager tests both before calling them.
Tween Tween::To(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                const glm::vec4& to, float duration) {
  TweenRecord* r = ValueTween(std::move(getter), std::move(setter), to, duration, CurrentManager("To"));
  return r != nullptr ? Tween(*r) : Tween();
}

Tween Tween::Float(float from, float to, float duration, std::function<void(float)> onValue) {
  TweenManager* manager = CurrentManager("Float");
  if (manager == nullptr) return {};
  TweenRecord& r = manager->NewRecord(TweenKind::Value);
  r.duration = Seconds(duration);
  // The fixed start poses as a getter, so Capture treats it like any other value. With
  // SetRelative, Float(10, 5, ...) therefore ends at 15.
  r.getter = [from] { return glm::vec4(from, 0, 0, 0); };
  r.setter = [s = std::move(onValue)](const glm::vec4& v) {
    if (s) s(v.x);
  };
  r.to = glm::vec4(to, 0, 0, 0);
  return Tween(r);
}

namespace {

// Sets neither a target nor an alive flag. What the functions refer to must outlive the tween,
// unless SetLink or a kill ends it first.
TweenRecord* ValueTween(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                        const glm::vec4& to, float duration, TweenManager* manager) {
  if (manager == nullptr) return nullptr;
  TweenRecord& r = manager->NewRecord(TweenKind::Value);
  r.getter = std::move(getter);
  r.setter = std::move(setter);
  r.to = to;
  r.duration = Seconds(duration);
  return &r;
}

}  // namespace

TweenSequence Tween::NewSequence() {
  TweenManager* manager = CurrentManager("NewSequence");
  return manager != nullptr ? manager->CreateSequence() : TweenSequence();
}

// ---------------------------------------------------------------------------------------------------
// Settings

Tween& Tween::SetEase(Ease ease, float overshoot) {
  if (TweenRecord* r = Get()) {
    r->ease = ease;
    r->overshoot = overshoot;
    // Eased prefers a curve over the ease, so an earlier curve would hide the new setting.
    r->curve.reset();
  }
  return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
  if (TweenRecord* r = Get()) r->curve = std::make_shared<const AnimationCurve>(std::move(curve));
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenRecord* r = Get()) {
    // Forever is stored as -1, but as 1 for a sequence item, because a sequence needs a finite
    // length. SetLoops(0) gives 1.
    r->loops = loops < 0 ? (r->nested ? 1 : -1) : std::max(loops, 1);
    r->loopType = type;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Open until the delay has run out, not just until the first frame. Afterwards the playing
  // position is counted from the delay, so a change would make it jump.
  if (TweenRecord* r = Get(); r != nullptr && !r->started) r->delay = Seconds(seconds);
  return *this;
}

Tween& Tween::SetUpdate(bool realtime) {
  // Matters on the outermost tween: items of a sequence move with the clock of the sequence.
  if (TweenRecord* r = Get()) r->realtime = realtime;
  return *this;
}

Tween& Tween::SetId(TweenId id) {
  // Kill by id passes over sequence items, so the id belongs on the sequence.
  if (TweenRecord* r = Get()) r->id = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  // Changes what KillTarget matches. A transform tween stays bound to the life of its transform.
  if (TweenRecord* r = Get()) r->target = target;
  return *this;
}

Tween& Tween::SetLink(const Object* object) {
  // Null removes the link. The flag is tested when Tick steps a top-level tween, so link the
  // sequence rather than its items.
  if (TweenRecord* r = Get()) r->linkAlive = object != nullptr ? object->AliveFlag() : nullptr;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  // Capture turns the offset into an absolute end value at the start, so a later change could not
  // be applied.
  if (TweenRecord* r = Get(); r != nullptr && !r->started) r->relative = relative;
  return *this;
}

// Each callback slot holds one function: a second call replaces the first, and an empty function
// clears it. This one runs after the start values are read.
Tween& Tween::OnStart(std::function<void()> callback) {
  if (TweenRecord* r = Get()) r->onStart = Wrap(std::move(callback));
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (TweenRecord* r = Get()) r->onUpdate = Wrap(std::move(callback));
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (TweenRecord* r = Get()) r->onStepComplete = Wrap(std::move(callback));
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenRecord* r = Get()) r->onComplete = Wrap(std::move(callback));
  return *this;
}

// Runs after a natural end as well as after Kill, but not when the target or linked object is
// gone.
Tween& Tween::OnKill(std::function<void()> callback) {
  if (TweenRecord* r = Get()) r->onKill = Wrap(std::move(callback));
  return *this;
}

// ---------------------------------------------------------------------------------------------------
// Control and queries

void Tween::Kill(bool complete) {
  if (TweenRecord* r = Get()) r->manager->KillRecord(*r, complete);
}

void Tween::Pause() {
  // Tick skips a paused tween, so its time stands still, yet it can still be killed or completed.
  // Pausing has no effect on a sequence item; pause the sequence.
  if (TweenRecord* r = Get()) r->paused = true;
}

void Tween::Play() {
  if (TweenRecord* r = Get()) r->paused = false;
}

// Also true while the delay is still running.
bool Tween::IsPlaying() const {
  const TweenRecord* r = Get();
  return r != nullptr && !r->paused && !r->completed;
}

// Seen as true inside the completion callbacks or on a finished sequence item. A finished
// top-level tween dies right after, and its handle then reads false.
bool Tween::IsComplete() const {
  const TweenRecord* r = Get();
  return r != nullptr && r->completed;
}

// A 0.5 second tween with three loops gives 0.5 or, with loops included, 1.5.
float Tween::Duration(bool includeLoops) const {
  const TweenRecord* r = Get();
  if (r == nullptr) return 0;
  if (!includeLoops) return static_cast<float>(r->duration);
  if (r->loops < 0) return -1;
  return static_cast<float>(r->duration * std::max(r->loops, 1));
}

// Counts through all loops rather than within the current one, and stays 0 during the delay.
float Tween::Elapsed() const {
  const TweenRecord* r = Get();
  return r != nullptr ? static_cast<float>(std::max(0.0, r->elapsed - r->delay)) : 0.0f;
}

// Points into the pooled record, so read it at once and don't store it.
const TweenId* Tween::id() const {
  const TweenRecord* r = Get();
  return r != nullptr ? &r->id : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Sequences

TweenSequence& TweenSequence::Append(const Tween& tween) {
  TweenRecord* s = Get();
  TweenRecord* child = tween.Get();
  if (s != nullptr && child != nullptr) s->manager->AddToSequence(*s, child, s->duration, {});
  return *this;
}

// Starts together with whatever was added last, be it a tween, a callback or an interval. After a
// 1 second tween and an interval, a joined tween starts at 1, alongside the gap.
TweenSequence& TweenSequence::Join(const Tween& tween) {
  TweenRecord* s = Get();
  TweenRecord* child = tween.Get();
  if (s != nullptr && child != nullptr) s->manager->AddToSequence(*s, child, s->lastStart, {});
  return *this;
}

// Also moves the point that Join refers to.
TweenSequence& TweenSequence::Insert(float atSeconds, const Tween& tween) {
  TweenRecord* s = Get();
  TweenRecord* child = tween.Get();
  if (s != nullptr && child != nullptr) s->manager->AddToSequence(*s, child, Seconds(atSeconds), {});
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  // An interval creates no item, only length, so the started check of AddToSequence has to be made
  // here. A trailing interval counts as a pause in each loop.
  if (TweenRecord* s = Get(); s != nullptr && !s->started) {
    s->lastStart = s->duration;
    s->duration += Seconds(seconds);
  }
  return *this;
}

// A callback takes no time, so what is appended next starts at the same moment.
TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
  if (TweenRecord* s = Get()) s->manager->AddToSequence(*s, nullptr, s->duration, std::move(callback));
  return *this;
}

// A time beyond the current end lengthens the sequence up to that moment.
TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (TweenRecord* s = Get()) s->manager->AddToSequence(*s, nullptr, Seconds(atSeconds), std::move(callback));
  return *this;
}

}  // namespace engine
