// Plays an AnimatorController on a scene object: parameters by hashed name, layer weights, the state of
// each layer with its clip time, transitions, and the animation events placed in the clips.
//
// An animation event invokes its operation (Component::InvokeOperation) on every component, enabled or
// not, of the animator's object and of its active descendants, so that a receiver may sit on the animator's
// object or on the animated model below it. Events fire once per loop as playback passes their time, those at
// 0 and at the clip's end included; a long frame fires each one once for every loop it spans. Events of a
// layer whose weight is 0 do not fire (that layer is not showing its clip). Transitions switch at once
// (nothing is drawn to blend), and a trigger is consumed by the transition that uses it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  // 32-bit FNV-1a of the name: the same everywhere, and usable in constant expressions, so that callers
  // hash their parameter names once.
  static constexpr int StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
      h ^= static_cast<std::uint8_t>(c);
      h *= 16777619u;
    }
    return static_cast<int>(h);
  }

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  // Resets parameters to their defaults and each layer to its default state. A controller that fails
  // Validate is refused (logged) and leaves the animator without one.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // Normal follows game time; UnscaledTime keeps playing while the time scale is 0.
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }

  // Parameters. An unknown parameter, or one of another type, is reported in the log and ignored (reads
  // give 0 / false). GetBool also reads whether a trigger is set.
  const std::vector<AnimatorControllerParameter>& parameters() const;
  int parameterCount() const { return static_cast<int>(parameters().size()); }
  bool HasParameter(int hash) const { return FindParameter(hash) >= 0; }
  void SetFloat(int hash, float value);
  void SetFloat(std::string_view name, float value);
  float GetFloat(int hash) const;
  float GetFloat(std::string_view name) const;
  void SetInteger(int hash, int value);
  void SetInteger(std::string_view name, int value);
  int GetInteger(int hash) const;
  int GetInteger(std::string_view name) const;
  void SetBool(int hash, bool value);
  void SetBool(std::string_view name, bool value);
  bool GetBool(int hash) const;
  bool GetBool(std::string_view name) const;
  void SetTrigger(int hash);
  void SetTrigger(std::string_view name);
  void ResetTrigger(int hash);
  void ResetTrigger(std::string_view name);

  // Layers. GetLayerIndex gives -1 for an unknown name; weights are clamped to [0, 1]; an index out of
  // range is reported and ignored.
  int layerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(std::string_view layerName) const;
  std::string GetLayerName(int layer) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // Playback. Play jumps to a state of a layer at a normalised time (its events at that time fire on the
  // next advance); an unknown state is reported and ignored.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
  const AnimatorState* GetCurrentState(int layer = 0) const;
  bool IsInState(std::string_view stateName, int layer = 0) const;
  // Seconds of clip played since the state was entered (beyond the length for a looping state).
  double GetCurrentStateTime(int layer = 0) const;
  float GetCurrentStateNormalizedTime(int layer = 0) const;

  // Advances every layer by `deltaSeconds` times the animator's speed. Update does this each frame with
  // the scaled or unscaled frame time. Calls from inside an animation event of this animator are ignored.
  void Advance(float deltaSeconds);

  void Update() override;

 private:
  union Value {
    float f;
    int i;
    bool b;
  };
  struct LayerPlayback {
    int state = -1;
    double time = 0;    // clip seconds since the state was entered
    bool fresh = true;  // the next advance includes time `time` itself (the state was just entered)
    float weight = 1;
    std::uint32_t serial = 0;  // bumped whenever the state changes
  };

  int FindParameter(int hash) const;
  // The parameter's index when it exists with that type (a trigger passes for `Bool` reads when
  // `triggerReads`), else -1 after a warning naming it (by `name` when the caller had one).
  int Expect(int hash, std::string_view name, AnimatorControllerParameterType type, const char* operation,
             bool triggerReads = false) const;
  std::string Who() const;
  void Assign(std::shared_ptr<const AnimatorController> controller, const std::string& who);
  bool ConditionsHold(const AnimatorStateTransition& t) const;
  void EnterState(int layer, int state, double time);
  void TakeTransition(int layer, const AnimatorStateTransition& t);
  int FindImmediateTransition(int layer) const;
  int FindExitTransition(int layer, double from, double to, bool fresh, double& at) const;
  // Returns false when an event handler changed the animator (destroyed, disabled, new state or
  // controller) so that the advance must stop.
  bool AdvanceLayer(int layer, double deltaSeconds);
  bool FireEvents(int layer, double from, double to, bool fresh);
  bool Deliver(const std::string& operation, int layer, std::uint32_t serial);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  std::vector<LayerPlayback> layers_;
  std::vector<Ref<Component>> receivers_;  // reused while delivering an event
  float speed_ = 1;
  std::uint32_t generation_ = 0;           // bumped by SetController
  std::vector<std::string> warnedEvents_;  // events without a receiver, reported once each
  bool advancing_ = false;
  bool wasActive_ = false;
};

}  // namespace engine
