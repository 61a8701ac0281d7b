/*
 * Builds animation controllers as plain data, either through chained calls or from a JSON
 * description, and checks them for consistency. The builder methods append without checking names,
 * indices or ranges, so mistakes made in code only show up when Validate is called. The JSON path
 * goes through the Reader template, which walks parameters first and then the layers, resolves
 * names to state indices and parameter hashes, and stops at its first error. A controller that has
 * been read in full is still passed through Validate before it is handed out. Conditions refer to
 * parameters by the hash from Animator::StringToHash, so hash and name must stay in step.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"

namespace engine {

// These spellings go into messages. The JSON reader compares against its own lower-case words
// ("float", "int"), so changing a string here does not change the file format.
const char* ToString(AnimatorControllerParameterType type) {
  switch (type) {
    case AnimatorControllerParameterType::Float:
      return "Float";
    case AnimatorControllerParameterType::Int:
      return "Int";
    case AnimatorControllerParameterType::Bool:
      return "Bool";
    case AnimatorControllerParameterType::Trigger:
      return "Trigger";
  }
  return "?";
}

// These strings are also the JSON spellings of the modes: Reader::Condition finds a mode by
// comparing the text with each result. Renaming one makes existing descriptions that use it fail
// to load.
const char* ToString(AnimatorConditionMode mode) {
  switch (mode) {
    case AnimatorConditionMode::If:
      return "if";
    case AnimatorConditionMode::IfNot:
      return "ifNot";
    case AnimatorConditionMode::Greater:
      return "greater";
    case AnimatorConditionMode::Less:
      return "less";
    case AnimatorConditionMode::Equals:
      return "equals";
    case AnimatorConditionMode::NotEqual:
      return "notEqual";
  }
  // Reached only by a value outside the enumeration, such as one made by a cast.
  return "?";
}

// Stores just the hash of the name, so the parameter may be declared later than the condition. A
// misspelt name goes unnoticed here and is reported by Validate as undeclared.
AnimatorStateTransition& AnimatorStateTransition::When(AnimatorConditionMode mode, std::string_view parameter,
                                                       float threshold) {
  conditions.push_back({mode, Animator::StringToHash(parameter), threshold});
  return *this;
}

int AnimatorControllerLayer::AddState(std::string stateName, float length, bool loop, float speed) {
  AnimatorState state;
  // The hash must be taken before the next line moves the name away; afterwards stateName has no
  // dependable content.
  state.nameHash = Animator::StringToHash(stateName);
  state.name = std::move(stateName);
  state.length = length;
  state.loop = loop;
  state.speed = speed;
  states.push_back(std::move(state));
  return static_cast<int>(states.size()) - 1;
}

// An index that names no state is ignored without a message. The time is not compared with the
// clip length here; Validate does that.
void AnimatorControllerLayer::AddEvent(int state, float time, std::string functionName) {
  if (state < 0 || state >= static_cast<int>(states.size())) return;
  auto& events = states[static_cast<std::size_t>(state)].events;
  // upper_bound finds the first event strictly later than the new one, so equal times keep the
  // order of adding. With events at 0.2 and 0.5, another at 0.5 goes in at index 2, behind the
  // existing one.
  auto it = std::upper_bound(events.begin(), events.end(), time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events.insert(it, AnimationEvent{time, std::move(functionName)});
}

// The returned reference points into the transitions vector, and adding another transition may
// reallocate it. Finish the chained When and ExitTime calls on one before adding the next. A
// transition left with neither a condition nor an exit time fails Validate.
AnimatorStateTransition& AnimatorControllerLayer::AddTransition(int fromState, int toState) {
  AnimatorStateTransition t;
  t.from = fromState;
  t.to = toState;
  transitions.push_back(std::move(t));
  return transitions.back();
}

AnimatorStateTransition& AnimatorControllerLayer::AddAnyStateTransition(int toState) {
  return AddTransition(AnimatorStateTransition::kAnyState, toState);
}

int AnimatorControllerLayer::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// Sets what the four parameter kinds share and leaves every default at zero or false; the Add
// methods then fill in the one field that belongs to their type. As in AddState, the hash is
// computed before the name is moved.
AnimatorControllerParameter MakeParameter(std::string name, AnimatorControllerParameterType type) {
  AnimatorControllerParameter p;
  p.nameHash = Animator::StringToHash(name);
  p.name = std::move(name);
  p.type = type;
  return p;
}

}  // namespace

// Returns the controller, so that parameter declarations can be chained. A repeated name is
// appended again rather than replacing the first, and Validate reports it.
AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
  parameters.push_back(MakeParameter(std::move(name), AnimatorControllerParameterType::Float));
  parameters.back().defaultFloat = defaultValue;
  return *this;
}

AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
  parameters.push_back(MakeParameter(std::move(name), AnimatorControllerParameterType::Int));
  parameters.back().defaultInt = defaultValue;
  return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
  parameters.push_back(MakeParameter(std::move(name), AnimatorControllerParameterType::Bool));
  parameters.back().defaultBool = defaultValue;
  return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
  parameters.push_back(MakeParameter(std::move(name), AnimatorControllerParameterType::Trigger));
  return *this;
}

// Unlike the parameter methods this returns the new layer, to be filled in by the caller. The
// reference is into the layers vector, so it must not be used after a further AddLayer, which may
// move the elements.
AnimatorControllerLayer& AnimatorController::AddLayer(std::string name, float defaultWeight) {
  AnimatorControllerLayer layer;
  layer.name = std::move(name);
  layer.defaultWeight = defaultWeight;
  layers.push_back(std::move(layer));
  return layers.back();
}

// Compares hashes only, so two different names with one hash could not be told apart and the first
// would win. Validate and the reader both refuse such a pair.
int AnimatorController::FindParameter(int nameHash) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].nameHash == nameHash) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

namespace {

bool Finite(float v) {
  return std::isfinite(v);
}

// The single table of which modes suit which parameter type, used by both Validate and the JSON
// reader. A trigger can only be tested for being set, and a float has no equality modes, whereas
// an int has all four comparisons.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
  using M = AnimatorConditionMode;
  using T = AnimatorControllerParameterType;
  switch (type) {
    case T::Trigger:
      return mode == M::If;
    case T::Bool:
      return mode == M::If || mode == M::IfNot;
    case T::Int:
      return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
    case T::Float:
      return mode == M::Greater || mode == M::Less;
  }
  return false;
}

}  // namespace

// Gathers every problem instead of stopping at the first, so a controller built by hand can be
// corrected in one pass. A controller without parameters or layers passes.
std::string AnimatorController::Validate() const {
  std::vector<std::string> problems;
  auto report = [&problems](std::string text) { problems.push_back(std::move(text)); };

  std::unordered_set<int> hashes;
  for (const auto& p : parameters) {
    if (p.name.empty()) report("a parameter has no name");
    // The name and its hash are separate public fields, so renaming a parameter directly leaves
    // the old hash behind. Lookups would then still answer to the old name.
    if (p.nameHash != Animator::StringToHash(p.name))
      report(fmt::format("parameter '{}': wrong name hash", p.name));
    // Uniqueness is tested on the hash, not the name, because conditions identify a parameter by
    // hash alone. Two distinct names that collide are therefore reported here too.
    if (!hashes.insert(p.nameHash).second) report(fmt::format("parameter '{}' is declared twice", p.name));
    if (!Finite(p.defaultFloat)) report(fmt::format("parameter '{}': default is not finite", p.name));
  }

  std::unordered_set<std::string> layerNames;
  for (const auto& layer : layers) {
    const std::string where = fmt::format("layer '{}'", layer.name);
    if (layer.name.empty()) report("a layer has no name");
    if (!layerNames.insert(layer.name).second) report(where + " is declared twice");
    // Written as a negated range so that NaN is caught: both comparisons are false for it, and the
    // negation reports it. Testing for weight < 0 or weight > 1 would let NaN through. The length,
    // speed and time checks below have the same form.
    if (!(layer.defaultWeight >= 0 && layer.defaultWeight <= 1))
      report(where + ": weight must lie in [0, 1]");
    const int stateCount = static_cast<int>(layer.states.size());
    // A layer with no states is allowed, and its default index of 0 must then not count as an
    // error. With two states, only 0 and 1 pass.
    if (stateCount > 0 && (layer.defaultState < 0 || layer.defaultState >= stateCount)) {
      report(where + ": default state out of range");
    }
    std::unordered_set<std::string> stateNames;
    for (const auto& s : layer.states) {
      const std::string at = fmt::format("{} state '{}'", where, s.name);
      if (s.name.empty()) report(where + ": a state has no name");
      if (!stateNames.insert(s.name).second) report(at + " is declared twice");
      if (s.nameHash != Animator::StringToHash(s.name)) report(at + ": wrong name hash");
      if (!(Finite(s.length) && s.length >= 0)) report(at + ": length must be a finite number >= 0");
      if (!(Finite(s.speed) && s.speed >= 0)) report(at + ": speed must be a finite number >= 0");
      for (std::size_t e = 0; e < s.events.size(); ++e) {
        const auto& ev = s.events[e];
        if (ev.functionName.empty()) report(at + ": an event has no function name");
        if (!(Finite(ev.time) && ev.time >= 0 && ev.time <= s.length)) {
          report(fmt::format("{}: event '{}' at {} s lies outside the clip (length {} s)", at,
                             ev.functionName, ev.time, s.length));
        }
        // Equal times are accepted; only a step backwards is reported. AddEvent keeps this order
        // itself, so the check matters for events put into the vector directly.
        if (e > 0 && s.events[e - 1].time > ev.time) report(at + ": events are not in time order");
      }
    }
    for (std::size_t i = 0; i < layer.transitions.size(); ++i) {
      const auto& t = layer.transitions[i];
      const std::string at = fmt::format("{} transition {}", where, i);
      // kAnyState is -1, so it has to be excluded before the test for negative indices. It is
      // valid only as a source; the target check below makes no such exception.
      if (t.from != AnimatorStateTransition::kAnyState && (t.from < 0 || t.from >= stateCount)) {
        report(at + ": source state out of range");
      }
      if (t.to < 0 || t.to >= stateCount) report(at + ": target state out of range");
      if (t.hasExitTime && !(Finite(t.exitTime) && t.exitTime >= 0)) {
        report(at + ": exit time must be a finite number >= 0");
      }
      // With neither of the two, nothing would say when the transition is due.
      if (!t.hasExitTime && t.conditions.empty()) report(at + ": needs a condition or an exit time");
      for (const auto& c : t.conditions) {
        const int p = FindParameter(c.parameterHash);
        if (p < 0) {
          report(at + ": a condition names an undeclared parameter");
          // The remaining checks need the parameter's type, and p is -1 here, so going on would
          // index outside the vector.
          continue;
        }
        const auto& param = parameters[static_cast<std::size_t>(p)];
        if (!ModeFits(c.mode, param.type)) {
          report(fmt::format("{}: mode '{}' does not apply to {} parameter '{}'", at, ToString(c.mode),
                             ToString(param.type), param.name));
        }
        if (!Finite(c.threshold)) report(at + ": condition threshold is not finite");
      }
    }
  }

  // Joins the problems with line breaks between them and none at the end. With no problems the
  // result stays empty, which is how callers recognise success.
  std::string out;
  for (const auto& p : problems) {
    if (!out.empty()) out += '\n';
    out += p;
  }
  return out;
}

// ---------------------------------------------------------------------------------------------------
// JSON description

namespace {

// Turns a JSON tree into a controller, one method per kind of entry. The bool methods return false
// once an error has been recorded, and callers pass that straight up, so the first error is the
// one reported. It is a template because nlohmann's json and ordered_json are distinct types.
template <class Json>
class Reader {
 public:
  // Empty until something fails. Callers of Array depend on this to tell an absent array from a
  // malformed one, so a reader that has failed must not be used again.
  std::string error;

  // Returns false in every case, so that a caller can record the error and leave with one return
  // statement.
  bool Fail(const std::string& path, const std::string& what) {
    error = path + ": " + what;
    return false;
  }

  // Each entry goes through this before its fields are looked up, so the lookups can take it for
  // granted that they have an object.
  bool CheckKeys(const Json& object, const std::string& path, std::initializer_list<const char*> allowed) {
    if (!object.is_object()) return Fail(path, "expected an object");
    for (auto it = object.begin(); it != object.end(); ++it) {
      bool known = false;
      for (const char* k : allowed) known = known || it.key() == k;
      if (!known) return Fail(path, "unknown key \"" + it.key() + "\"");
    }
    return true;
  }

  // The pointer refers into the caller's JSON and lasts only as long as that does. A key present
  // with the value null gives a non-null pointer, so "default": null on a float is a type error,
  // not an omitted default.
  const Json* Find(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
  }

  // When an optional key is absent, out is left untouched, so the value the caller initialised it
  // with is the default. An empty string is refused only for required keys; an empty
  // "defaultState" acts like an omitted one.
  bool String(const Json& object, const char* key, const std::string& path, bool required, std::string& out) {
    const Json* v = Find(object, key);
    if (v == nullptr) return !required || Fail(path, std::string("missing \"") + key + "\"");
    if (!v->is_string()) return Fail(path + "." + key, "expected a string");
    out = v->template get<std::string>();
    if (required && out.empty()) return Fail(path + "." + key, "must not be empty");
    return true;
  }

  bool Number(const Json& object, const char* key, const std::string& path, bool required, float& out) {
    const Json* v = Find(object, key);
    if (v == nullptr) return !required || Fail(path, std::string("missing \"") + key + "\"");
    if (!v->is_number()) return Fail(path + "." + key, "expected a number");
    const double d = v->template get<double>();
    // The bound lies a little below the largest float, about 3.4e38, so the narrowing below cannot
    // overflow. A value of 1e39 is finite as a double but is refused here.
    if (!std::isfinite(d) || std::abs(d) > 3.0e38) return Fail(path + "." + key, "expected a finite number");
    out = static_cast<float>(d);
    return true;
  }

  bool Integer(const Json& object, const char* key, const std::string& path, int& out) {
    const Json* v = Find(object, key);
    if (v == nullptr) return true;
    // The JSON type decides, not the value: 3 is accepted, while 3.0 is parsed as a floating-point
    // number and refused.
    if (!v->is_number_integer()) return Fail(path + "." + key, "expected an integer");
    // Read into 64 bits first so that the range test sees the value before narrowing. For example
    // 3000000000 exceeds INT32_MAX (2147483647) and is reported instead of wrapping.
    const auto i = v->template get<std::int64_t>();
    if (i < INT32_MIN || i > INT32_MAX) return Fail(path + "." + key, "out of range");
    out = static_cast<int>(i);
    return true;
  }

  bool Bool(const Json& object, const char* key, const std::string& path, bool& out) {
    const Json* v = Find(object, key);
    if (v == nullptr) return true;
    if (!v->is_boolean()) return Fail(path + "." + key, "expected true or false");
    out = v->template get<bool>();
    return true;
  }

  // Null means either that the key is absent or that it holds something else; only the second sets
  // the error. Every caller has to look at the error after a null result.
  const Json* Array(const Json& object, const char* key, const std::string& path) {
    const Json* v = Find(object, key);
    if (v == nullptr) return nullptr;
    if (!v->is_array()) {
      Fail(path + "." + key, "expected an array");
      return nullptr;
    }
    return v;
  }

  bool Parameter(const Json& j, const std::string& path, AnimatorController& c) {
    if (!CheckKeys(j, path, {"name", "type", "default"})) return false;
    std::string name;
    std::string type;
    if (!String(j, "name", path, true, name) || !String(j, "type", path, true, type)) return false;
    // Checked by hash, the same rule as in Validate, but here the message can name the entry's
    // position in the description.
    if (c.FindParameter(Animator::StringToHash(name)) >= 0)
      return Fail(path, "parameter '" + name + "' is declared twice");
    const Json* def = Find(j, "default");
    if (type == "float") {
      float v = 0;
      if (!Number(j, "default", path, false, v)) return false;
      c.AddFloat(name, v);
    } else if (type == "int") {
      int v = 0;
      if (!Integer(j, "default", path, v)) return false;
      c.AddInt(name, v);
    } else if (type == "bool") {
      bool v = false;
      if (!Bool(j, "default", path, v)) return false;
      c.AddBool(name, v);
    } else if (type == "trigger") {
      // Any "default" is refused, even false, so that nobody expects a trigger to start out set.
      if (def != nullptr) return Fail(path + ".default", "a trigger has no default");
      c.AddTrigger(name);
    } else {
      return Fail(path + ".type", "unknown parameter type \"" + type + "\" (float, int, bool or trigger)");
    }
    return true;
  }

  bool State(const Json& j, const std::string& path, AnimatorControllerLayer& layer) {
    if (!CheckKeys(j, path, {"name", "length", "loop", "speed", "events"})) return false;
    std::string name;
    float length = 0;
    float speed = 1;
    bool loop = false;
    if (!String(j, "name", path, true, name) || !Number(j, "length", path, true, length) ||
        !Number(j, "speed", path, false, speed) || !Bool(j, "loop", path, loop)) {
      return false;
    }
    // Transition takes "AnyState" as a source to mean every state, so a state of that name could
    // never be given as the source of its own transitions.
    if (name == "AnyState") return Fail(path + ".name", "\"AnyState\" is reserved");
    if (layer.FindState(name) >= 0) return Fail(path, "state '" + name + "' is declared twice");
    if (length < 0) return Fail(path + ".length", "must be >= 0");
    if (speed < 0) return Fail(path + ".speed", "must be >= 0");
    // The state is added before its events are read because AddEvent needs the index. If an event
    // then fails, the half-filled layer does no harm, since Controller drops the whole result.
    const int index = layer.AddState(name, length, loop, speed);
    const Json* events = Array(j, "events", path);
    // Without events the state is complete. The result is false only if Array found the key but no
    // array under it.
    if (events == nullptr) return error.empty();
    for (std::size_t i = 0; i < events->size(); ++i) {
      const std::string at = path + ".events[" + std::to_string(i) + "]";
      const Json& e = (*events)[i];
      if (!CheckKeys(e, at, {"time", "function"})) return false;
      float time = 0;
      std::string function;
      if (!Number(e, "time", at, true, time) || !String(e, "function", at, true, function)) return false;
      // Both ends are allowed: with a length of 0.8, an event at 0.8 passes and one at 0.9 does
      // not. Number has already refused non-finite values, so plain comparisons are enough.
      if (time < 0 || time > length) {
        return Fail(at + ".time", fmt::format("{} s lies outside the clip (length {} s)", time, length));
      }
      layer.AddEvent(index, time, function);
    }
    return true;
  }

  // Looks the parameter up in the controller built so far, which works because Controller reads
  // all parameters before any layer.
  bool Condition(const Json& j, const std::string& path, const AnimatorController& c,
                 AnimatorStateTransition& t) {
    if (!CheckKeys(j, path, {"parameter", "mode", "value"})) return false;
    std::string parameter;
    std::string modeName = "if";
    float value = 0;
    if (!String(j, "parameter", path, true, parameter) || !String(j, "mode", path, false, modeName) ||
        !Number(j, "value", path, false, value)) {
      return false;
    }
    const int p = c.FindParameter(Animator::StringToHash(parameter));
    if (p < 0) return Fail(path, "parameter '" + parameter + "' is not declared");
    // Every mode that a description may use must be listed here. An enumerator added without an
    // entry would be reported as unknown.
    static constexpr AnimatorConditionMode kModes[] = {
        AnimatorConditionMode::If,   AnimatorConditionMode::IfNot,  AnimatorConditionMode::Greater,
        AnimatorConditionMode::Less, AnimatorConditionMode::Equals, AnimatorConditionMode::NotEqual};
    bool found = false;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    for (AnimatorConditionMode m : kModes) {
      if (modeName == ToString(m)) {
        mode = m;
        found = true;
      }
    }
    if (!found) return Fail(path + ".mode", "unknown mode \"" + modeName + "\"");
    const auto type = c.parameters[static_cast<std::size_t>(p)].type;
    if (!ModeFits(mode, type)) {
      return Fail(path, fmt::format("mode '{}' does not apply to {} parameter '{}'", modeName, ToString(type),
                                    parameter));
    }
    t.When(mode, parameter, value);
    return true;
  }

  bool Transition(const Json& j, const std::string& path, const AnimatorController& c,
                  AnimatorControllerLayer& layer) {
    if (!CheckKeys(j, path, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"})) return false;
    std::string from;
    std::string to;
    if (!String(j, "from", path, true, from) || !String(j, "to", path, true, to)) return false;
    int fromIndex = AnimatorStateTransition::kAnyState;
    if (from != "AnyState") {
      fromIndex = layer.FindState(from);
      if (fromIndex < 0) return Fail(path + ".from", "no state named '" + from + "' in this layer");
    }
    // Naming "AnyState" as the target fails here as well, because no state can have that name.
    const int toIndex = layer.FindState(to);
    if (toIndex < 0) return Fail(path + ".to", "no state named '" + to + "' in this layer");
    AnimatorStateTransition t;
    t.from = fromIndex;
    t.to = toIndex;
    // The presence of the key is what switches the exit time on, so "exitTime": 0 is not the same
    // as leaving it out: it sets an exit time at the very start of the state.
    if (Find(j, "exitTime") != nullptr) {
      t.hasExitTime = true;
      if (!Number(j, "exitTime", path, true, t.exitTime)) return false;
      if (t.exitTime < 0) return Fail(path + ".exitTime", "must be >= 0");
    }
    if (!Bool(j, "canTransitionToSelf", path, t.canTransitionToSelf)) return false;
    const Json* conditions = Array(j, "conditions", path);
    if (conditions == nullptr && !error.empty()) return false;
    if (conditions != nullptr) {
      for (std::size_t i = 0; i < conditions->size(); ++i) {
        if (!Condition((*conditions)[i], path + ".conditions[" + std::to_string(i) + "]", c, t)) return false;
      }
    }
    if (!t.hasExitTime && t.conditions.empty()) return Fail(path, "needs a condition or an exit time");
    // Appended only when complete, and in the order of the description, which is the order of
    // evaluation within each group.
    layer.transitions.push_back(std::move(t));
    return true;
  }

  // States are read before the default state and the transitions, since both refer to states by
  // name. The order of the keys in the JSON itself does not matter.
  bool Layer(const Json& j, const std::string& path, AnimatorController& c) {
    if (!CheckKeys(j, path, {"name", "weight", "defaultState", "states", "transitions"})) return false;
    std::string name;
    float weight = 1;
    std::string defaultState;
    if (!String(j, "name", path, true, name) || !Number(j, "weight", path, false, weight) ||
        !String(j, "defaultState", path, false, defaultState)) {
      return false;
    }
    if (c.FindLayer(name) >= 0) return Fail(path, "layer '" + name + "' is declared twice");
    if (weight < 0 || weight > 1) return Fail(path + ".weight", "must lie in [0, 1]");
    // This reference stays valid to the end of the method because no other layer is added until
    // the next call.
    AnimatorControllerLayer& layer = c.AddLayer(name, weight);
    if (const Json* states = Array(j, "states", path)) {
      for (std::size_t i = 0; i < states->size(); ++i) {
        if (!State((*states)[i], path + ".states[" + std::to_string(i) + "]", layer)) return false;
      }
    } else if (!error.empty()) {
      return false;
    }
    // If it is omitted, the layer keeps the index 0, its first state.
    if (!defaultState.empty()) {
      layer.defaultState = layer.FindState(defaultState);
      if (layer.defaultState < 0)
        return Fail(path + ".defaultState", "no state named '" + defaultState + "'");
    }
    if (const Json* transitions = Array(j, "transitions", path)) {
      for (std::size_t i = 0; i < transitions->size(); ++i) {
        if (!Transition((*transitions)[i], path + ".transitions[" + std::to_string(i) + "]", c, layer))
          return false;
      }
    } else if (!error.empty()) {
      return false;
    }
    return true;
  }

  std::shared_ptr<AnimatorController> Controller(const Json& j) {
    auto c = std::make_shared<AnimatorController>();
    if (!CheckKeys(j, "controller", {"parameters", "layers"})) return nullptr;
    if (const Json* params = Array(j, "parameters", "controller")) {
      for (std::size_t i = 0; i < params->size(); ++i) {
        if (!Parameter((*params)[i], "parameters[" + std::to_string(i) + "]", *c)) return nullptr;
      }
    } else if (!error.empty()) {
      return nullptr;
    }
    // "layers" is the one key a controller must have, though its array may be empty. The error is
    // tested first so that a wrong type is not reported as a missing key.
    const Json* layers = Array(j, "layers", "controller");
    if (layers == nullptr) {
      if (error.empty()) Fail("controller", "missing \"layers\"");
      return nullptr;
    }
    for (std::size_t i = 0; i < layers->size(); ++i) {
      if (!Layer((*layers)[i], "layers[" + std::to_string(i) + "]", *c)) return nullptr;
    }
    // Whatever the reader let through must still make a sound controller.
    if (std::string problems = c->Validate(); !problems.empty()) {
      Fail("controller", problems);
      return nullptr;
    }
    return c;
  }
};

// Each call gets a new Reader, so no earlier error carries over. On success the caller's error
// string is cleared, which removes any message left from a previous attempt.
template <class Json>
std::shared_ptr<AnimatorController> Read(const Json& description, std::string& error) {
  Reader<Json> reader;
  auto controller = reader.Controller(description);
  error = controller ? std::string() : reader.error;
  return controller;
}

}  // namespace

// The header only forward-declares the JSON types, so the two overloads are defined here, each
// instantiating the reader for its own type. Both give the same controller for the same content;
// with several unknown keys in one object, the one reported may differ, as json sorts its keys and
// ordered_json keeps their order.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& description,
                                                                 std::string& error) {
  return Read(description, error);
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::ordered_json& description,
                                                                 std::string& error) {
  return Read(description, error);
}

}  // namespace engine
