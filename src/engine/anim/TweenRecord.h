// The state of one tween inside the TweenManager. Internal to the tween library: game code holds Tween
// handles, which read as inactive once their record has been killed or reused.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"
#include "engine/anim/TweenId.h"
#include "engine/anim/TweenOptions.h"

namespace engine {

class Transform;
class TweenManager;

namespace detail {

enum class TweenKind : std::uint8_t {
  Interval,  // delayed calls and empty tweens: time only
  Value,     // getter / setter
  LocalScale,
  Position,
  LocalPosition,
  Rotation,
  LocalRotation,
  Jump,
  LocalJump,
  Sequence,
};

// Shared so that a callback may replace itself (or kill its tween) while it runs.
using TweenCallback = std::shared_ptr<const std::function<void()>>;

struct TweenRecord;

struct SequenceItem {
  double start = 0;
  TweenRecord* tween = nullptr;  // owned by the manager, driven by the sequence
  TweenCallback callback;        // when tween is null
};

struct TweenRecord : std::enable_shared_from_this<TweenRecord> {
  TweenRecord() = default;

  TweenManager* manager = nullptr;
  std::uint32_t generation = 1;  // bumped when killed; handles compare it
  bool alive = false;
  bool nested = false;  // driven by a sequence rather than by the manager
  bool started = false;
  bool completed = false;
  bool paused = false;
  bool realtime = false;
  bool relative = false;

  TweenKind kind = TweenKind::Interval;
  double duration = 0;
  double delay = 0;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = kDefaultOvershoot;
  std::shared_ptr<const AnimationCurve> curve;  // replaces `ease` when set

  TweenId id;
  const void* target = nullptr;
  std::shared_ptr<const bool> targetAlive;  // the tweened object; the tween dies quietly with it
  std::shared_ptr<const bool> linkAlive;    // an object the tween's life is bound to

  double elapsed = 0;       // playhead, delay included
  long long stepsDone = 0;  // loops reported through onStepComplete

  // Values. Vector kinds keep from / to / change in the first components of a vec4.
  Transform* transform = nullptr;
  glm::vec4 from{0}, to{0}, change{0};
  glm::quat fromRotation{1, 0, 0, 0};
  glm::vec3 turnAxis{0, 1, 0};  // Fast rotations: the turn from start to end as axis and angle
  float turnAngle = 0;
  RotateMode rotateMode = RotateMode::Fast;
  float jumpPower = 0;
  int jumps = 1;
  std::function<glm::vec4()> getter;
  std::function<void(const glm::vec4&)> setter;

  TweenCallback action;  // a delayed call's function, run on completion before onComplete
  TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

  // Sequences.
  std::vector<SequenceItem> items;  // sorted by start
  double lastStart = 0;             // where Join places the next tween
  long long sequenceLoop = -1;      // loop whose children are positioned
  double sequencePosition = 0;      // sequence time reached in that loop
  bool sequenceFresh = true;        // callbacks at the loop's start still to fire
};

}  // namespace detail
}  // namespace engine
