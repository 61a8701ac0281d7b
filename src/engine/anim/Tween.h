// A handle to a tween: a timed change of a value (scale, position, rotation, a jump, anything with a
// getter and a setter), a delayed call, or a sequence of those. Tweens are created and run by the
// runtime's TweenManager, after Update, in game time (or real time with SetUpdate(true)):
//
//   Tween::Scale(card, 1, 0.3f).SetEase(Ease::OutBack);
//   Tween::LocalRotate(halo, {0, 0, -90}, 1.25f, RotateMode::LocalAxisAdd)
//       .SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental).SetId("halo_welcome_back");
//   Tween::DelayedCall(2, [] { ... }).SetId(gameObject());
//
// Start values are read when a tween starts (after its delay), so that tweens chained in a sequence start
// where the previous one ended. A tween ends on its own once complete; a handle to an ended tween reads as
// inactive and ignores every call. A tween whose object is destroyed dies quietly: no callback runs.
// Settings apply to a tween that has not started; configure a tween before adding it to a sequence.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"
#include "engine/anim/TweenId.h"
#include "engine/anim/TweenOptions.h"

namespace engine {

class Object;
class Runtime;
class Transform;
class TweenSequence;

namespace detail {
struct TweenRecord;
}

class Tween {
 public:
  Tween() = default;

  // Calls `action` after `seconds`; on the most recent runtime unless one is given.
  static Tween DelayedCall(double seconds, std::function<void()> action);
  static Tween DelayedCall(Runtime& runtime, double seconds, std::function<void()> action);

  // Transform tweens (local scale; world or local position and rotation); the transform is the target.
  static Tween Scale(Transform& transform, const glm::vec3& to, float duration);
  static Tween Scale(Transform& transform, float to, float duration);
  static Tween Move(Transform& transform, const glm::vec3& to, float duration);
  static Tween LocalMove(Transform& transform, const glm::vec3& to, float duration);
  static Tween Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                      RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                           RotateMode mode = RotateMode::Fast);
  // Moves to `to` while hopping `numJumps` times, each arc `jumpPower` high above the straight path.
  static Tween Jump(Transform& transform, const glm::vec3& to, float jumpPower, int numJumps, float duration);
  static Tween LocalJump(Transform& transform, const glm::vec3& to, float jumpPower, int numJumps,
                         float duration);

  // Anything with a getter and a setter, on the most recent runtime. Use SetTarget / SetLink to tie it
  // to an object.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
  static Tween To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                  const glm::vec2& to, float duration);
  static Tween To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                  const glm::vec3& to, float duration);
  static Tween To(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                  const glm::vec4& to, float duration);
  // A number running from `from` to `to`, handed to `onValue` each frame.
  static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

  // An empty sequence on the most recent runtime (see TweenSequence).
  static TweenSequence NewSequence();

  // Settings.
  Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
  // The curve's key range is stretched over the tween's duration.
  Tween& SetEase(AnimationCurve curve);
  // -1 loops forever (once inside a sequence). Incremental: each loop continues from where the last ended.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  Tween& SetUpdate(bool realtime);
  Tween& SetId(TweenId id);
  Tween& SetTarget(const void* target);
  // Binds the tween's life to `object`: destroyed with it, quietly.
  Tween& SetLink(const Object* object);
  // The end value is read as an offset from the start value (vector tweens).
  Tween& SetRelative(bool relative = true);

  // Callbacks; each may kill its own tween or others.
  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  // Ends the tween; with `complete` it first jumps to its end (the end of the current loop when it loops
  // forever) and runs its completion callbacks. Then OnKill. Tweens inside a sequence end with it.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  bool IsActive() const { return Get() != nullptr; }
  bool IsPlaying() const;
  bool IsComplete() const;
  // One loop, or all loops (-1 when forever), delay excluded.
  float Duration(bool includeLoops = true) const;
  // Seconds played since the delay ended.
  float Elapsed() const;
  const TweenId* id() const;

  friend bool operator==(const Tween& a, const Tween& b) { return a.Get() == b.Get(); }

 protected:
  friend class TweenManager;
  friend class TweenSequence;
  friend class UiTweens;
  explicit Tween(detail::TweenRecord& record);
  detail::TweenRecord* Get() const;

  std::weak_ptr<detail::TweenRecord> record_;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
