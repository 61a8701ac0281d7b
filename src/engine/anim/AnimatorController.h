// What an Animator plays, as data shared by every animator that uses it: parameters with their defaults,
// and layers, each a small state machine of states (a clip's length, looping, speed and the animation
// events placed in it) and transitions on parameter conditions or at an exit time. Built in code or read
// from a JSON description (FromJson); Validate says what is wrong with one built by hand.
// The plain records it is made of live here with it: they mean nothing apart from a controller.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

const char* ToString(AnimatorControllerParameterType type);

struct AnimatorControllerParameter {
  std::string name;
  int nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

// At `time` seconds into the clip, the operation `functionName` is invoked on the animator's object tree.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;
  float length = 0;  // seconds of clip
  bool loop = false;
  float speed = 1;                     // playback rate, >= 0
  std::vector<AnimationEvent> events;  // sorted by time, each within [0, length]
};

// If/IfNot test a bool (If also a trigger: "is set"); Greater/Less an int or a float; Equals/NotEqual an
// int. The threshold holds the compared number.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

const char* ToString(AnimatorConditionMode mode);

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  int parameterHash = 0;
  float threshold = 0;
};

struct AnimatorStateTransition {
  static constexpr int kAnyState = -1;

  int from = kAnyState;  // state index in the layer, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  // With an exit time the transition waits for that normalised time of the state it leaves: on a looping
  // state with exitTime < 1 at that point of every loop, otherwise at any moment from that point on.
  bool hasExitTime = false;
  float exitTime = 1;
  // Only for any-state transitions: whether one may restart the state it leads to.
  bool canTransitionToSelf = false;

  AnimatorStateTransition& When(AnimatorConditionMode mode, std::string_view parameter, float threshold = 0);
  AnimatorStateTransition& ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
  }
};

struct AnimatorControllerLayer {
  std::string name;
  float defaultWeight = 1;  // the first layer always plays at full weight
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> transitions;  // evaluated any-state ones first, each group in order

  // Returns the index of the new state.
  int AddState(std::string stateName, float length, bool loop = false, float speed = 1);
  // Keeps the state's events in time order; events at one time fire in the order they were added.
  void AddEvent(int state, float time, std::string functionName);
  AnimatorStateTransition& AddTransition(int fromState, int toState);
  AnimatorStateTransition& AddAnyStateTransition(int toState);
  int FindState(std::string_view stateName) const;  // -1 when absent
};

struct AnimatorController {
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorControllerLayer> layers;

  AnimatorController& AddFloat(std::string name, float defaultValue = 0);
  AnimatorController& AddInt(std::string name, int defaultValue = 0);
  AnimatorController& AddBool(std::string name, bool defaultValue = false);
  AnimatorController& AddTrigger(std::string name);
  AnimatorControllerLayer& AddLayer(std::string name, float defaultWeight = 1);

  int FindParameter(int nameHash) const;  // index, or -1
  int FindLayer(std::string_view name) const;

  // Empty when the controller is sound; otherwise what is wrong with it, one problem per line.
  std::string Validate() const;

  // Reads a description; on bad input returns none and sets `error` to a message naming the offending
  // entry, e.g. "layers[0].transitions[2].conditions[0]: parameter 'Chopp' is not declared". Unknown keys
  // are errors too, so that a misspelt field never falls back to a default unnoticed.
  //
  //   {"parameters": [{"name": "Walk", "type": "int", "default": 0}, {"name": "Chop", "type": "bool"},
  //                   {"name": "Victory", "type": "trigger"}, {"name": "Roller", "type": "float"}],
  //    "layers": [{"name": "Base", "weight": 1, "defaultState": "Idle",
  //                "states": [{"name": "Idle", "length": 1.5, "loop": true},
  //                           {"name": "Chop", "length": 0.8, "loop": true, "speed": 1,
  //                            "events": [{"time": 0.35, "function": "StartChop"}]}],
  //                "transitions": [{"from": "Idle", "to": "Chop", "conditions": [{"parameter": "Chop"}]},
  //                                {"from": "AnyState", "to": "Idle", "conditions": [
  //                                   {"parameter": "Walk", "mode": "equals", "value": 0}]},
  //                                {"from": "Chop", "to": "Idle", "exitTime": 1}]}]}
  //
  // Parameter types: "float", "int", "bool", "trigger"; "default" is optional. Condition modes: "if",
  // "ifNot", "greater", "less", "equals", "notEqual" ("if" when omitted); "value" is the threshold.
  // Layer "weight" defaults to 1, "defaultState" to the first state; state "loop" to false, "speed" to 1;
  // "from": "AnyState" makes an any-state transition ("canTransitionToSelf" optional).
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& description, std::string& error);
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::ordered_json& description,
                                                      std::string& error);
};

}  // namespace engine
