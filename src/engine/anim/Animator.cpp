/*
 * Plays a controller's layered state machine: each layer holds a current state and a time in
 * seconds, and parameters shared by the layers decide which transitions are taken. Update feeds a
 * frame's time to Advance, which steps the layers in order; each step looks for transitions, fires
 * the animation events it passes and then stores the new time. Event handlers run in the middle of
 * this and may destroy the animator, swap its controller or enter another state. The generation_
 * and serial counters, together with a Ref to the animator itself, let the code notice that and
 * stop before using stale data.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Guards against content that would make one frame do unbounded work: a chain of exit-time transitions
// through zero-length states, or a clip far shorter than a frame.
constexpr int kMaxTransitionsPerFrame = 8;
constexpr long long kMaxLoopsPerFrame = 64;

// Lets parameters() return a reference even when there is no controller.
const std::vector<AnimatorControllerParameter> kNoParameters;

using Type = AnimatorControllerParameterType;

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  Assign(std::move(controller), "(new animator)");
}

std::string Animator::Who() const {
  return name();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  Assign(std::move(controller), Who());
}

// Drops the old controller and all playback before looking at the new one, so a null or invalid
// controller leaves the animator empty rather than on its previous one. generation_ goes up in
// every case, which is how Deliver learns that a handler replaced the controller beneath it.
void Animator::Assign(std::shared_ptr<const AnimatorController> controller, const std::string& who) {
  ++generation_;
  controller_.reset();
  values_.clear();
  layers_.clear();
  if (!controller) return;
  if (std::string problems = controller->Validate(); !problems.empty()) {
    Log::Error("[Animator] " + who + ": refusing an invalid controller:\n" + problems);
    return;
  }
  controller_ = std::move(controller);
  // values_ runs parallel to controller_->parameters: one index, as returned by Expect, serves
  // both.
  values_.reserve(controller_->parameters.size());
  for (const auto& p : controller_->parameters) {
    Value v{};
    switch (p.type) {
      case Type::Float:
        v.f = p.defaultFloat;
        break;
      case Type::Int:
        v.i = p.defaultInt;
        break;
      case Type::Bool:
        v.b = p.defaultBool;
        break;
      case Type::Trigger:
        // Triggers are stored in the same field as bools and start lowered, whatever default the
        // parameter carries.
        v.b = false;
        break;
    }
    values_.push_back(v);
  }
  layers_.resize(controller_->layers.size());
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const auto& def = controller_->layers[i];
    LayerPlayback& lp = layers_[i];
    // The first layer ignores its defaultWeight, in line with SetLayerWeight, which refuses to
    // change it.
    lp.weight = i == 0 ? 1.0f : def.defaultWeight;
    // -1 marks a layer with nothing to play; AdvanceLayer and GetCurrentState check for it before
    // indexing into the states.
    lp.state = def.states.empty() ? -1 : def.defaultState;
  }
}

// ---------------------------------------------------------------------------------------------------
// Parameters

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
  return controller_ ? controller_->parameters : kNoParameters;
}

int Animator::FindParameter(int hash) const {
  return controller_ ? controller_->FindParameter(hash) : -1;
}

// Common gate for the typed accessors: finds the parameter and checks its type, returning an index
// into values_, or -1 after logging why. Setters then change nothing and getters return zero or
// false. `name` is empty when the caller had only a hash, and serves the message alone. With
// triggerReads a trigger passes as well, which is how GetBool can read one.
int Animator::Expect(int hash, std::string_view name, Type type, const char* operation,
                     bool triggerReads) const {
  if (!controller_) {
    Log::Warning(fmt::format("[Animator] {}: {} without a controller", Who(), operation));
    return -1;
  }
  const int index = FindParameter(hash);
  if (index < 0) {
    if (name.empty()) {
      Log::Warning(fmt::format("[Animator] {}: {}: no parameter with hash {}", Who(), operation, hash));
    } else {
      Log::Warning(fmt::format("[Animator] {}: {}: parameter '{}' does not exist", Who(), operation, name));
    }
    return -1;
  }
  const auto& p = controller_->parameters[static_cast<std::size_t>(index)];
  if (p.type != type && !(triggerReads && p.type == Type::Trigger)) {
    Log::Warning(fmt::format("[Animator] {}: {}: parameter '{}' is a {}, not a {}", Who(), operation, p.name,
                             ToString(p.type), ToString(type)));
    return -1;
  }
  return index;
}

void Animator::SetFloat(int hash, float value) {
  if (int i = Expect(hash, {}, Type::Float, "SetFloat"); i >= 0)
    values_[static_cast<std::size_t>(i)].f = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Expect(StringToHash(name), name, Type::Float, "SetFloat"); i >= 0) {
    values_[static_cast<std::size_t>(i)].f = value;
  }
}
float Animator::GetFloat(int hash) const {
  const int i = Expect(hash, {}, Type::Float, "GetFloat");
  return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = Expect(StringToHash(name), name, Type::Float, "GetFloat");
  return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}

void Animator::SetInteger(int hash, int value) {
  if (int i = Expect(hash, {}, Type::Int, "SetInteger"); i >= 0)
    values_[static_cast<std::size_t>(i)].i = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Expect(StringToHash(name), name, Type::Int, "SetInteger"); i >= 0) {
    values_[static_cast<std::size_t>(i)].i = value;
  }
}
int Animator::GetInteger(int hash) const {
  const int i = Expect(hash, {}, Type::Int, "GetInteger");
  return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
int Animator::GetInteger(std::string_view name) const {
  const int i = Expect(StringToHash(name), name, Type::Int, "GetInteger");
  return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}

void Animator::SetBool(int hash, bool value) {
  if (int i = Expect(hash, {}, Type::Bool, "SetBool"); i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Expect(StringToHash(name), name, Type::Bool, "SetBool"); i >= 0) {
    values_[static_cast<std::size_t>(i)].b = value;
  }
}
// Reading a raised trigger does not lower it; that takes ResetTrigger, a transition that tests it,
// or a new controller.
bool Animator::GetBool(int hash) const {
  const int i = Expect(hash, {}, Type::Bool, "GetBool", true);
  return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
bool Animator::GetBool(std::string_view name) const {
  const int i = Expect(StringToHash(name), name, Type::Bool, "GetBool", true);
  return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

// The trigger stays raised across frames until a transition with a condition on it is taken, so it
// may be set well before the state machine can react.
void Animator::SetTrigger(int hash) {
  if (int i = Expect(hash, {}, Type::Trigger, "SetTrigger"); i >= 0)
    values_[static_cast<std::size_t>(i)].b = true;
}
void Animator::SetTrigger(std::string_view name) {
  if (int i = Expect(StringToHash(name), name, Type::Trigger, "SetTrigger"); i >= 0) {
    values_[static_cast<std::size_t>(i)].b = true;
  }
}
void Animator::ResetTrigger(int hash) {
  if (int i = Expect(hash, {}, Type::Trigger, "ResetTrigger"); i >= 0) {
    values_[static_cast<std::size_t>(i)].b = false;
  }
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Expect(StringToHash(name), name, Type::Trigger, "ResetTrigger"); i >= 0) {
    values_[static_cast<std::size_t>(i)].b = false;
  }
}

// ---------------------------------------------------------------------------------------------------
// Layers and states

int Animator::GetLayerIndex(std::string_view layerName) const {
  return controller_ ? controller_->FindLayer(layerName) : -1;
}

std::string Animator::GetLayerName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return controller_->layers[static_cast<std::size_t>(layer)].name;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) {
    Log::Warning(fmt::format("[Animator] {}: SetLayerWeight: no layer {}", Who(), layer));
    return;
  }
  if (layer == 0) return;  // the first layer always plays at full weight
  // Written as `weight > 0` so that NaN falls to 0 along with the negatives; std::min alone would
  // not guarantee that.
  layers_[static_cast<std::size_t>(layer)].weight = weight > 0 ? std::min(weight, 1.0f) : 0.0f;
}

// Enters the state at once, without consulting transitions or lowering triggers. Playing the state
// that is already current restarts it.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (layer < 0 || layer >= layerCount()) {
    Log::Warning(fmt::format("[Animator] {}: Play: no layer {}", Who(), layer));
    return;
  }
  const auto& def = controller_->layers[static_cast<std::size_t>(layer)];
  const int state = def.FindState(stateName);
  if (state < 0) {
    Log::Warning(fmt::format("[Animator] {}: Play: no state '{}' in layer '{}'", Who(), stateName, def.name));
    return;
  }
  const float t = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f;
  // Turns the fraction into seconds: 0.5 of a state 2 seconds long starts at 1.0. Values above 1
  // are kept, so 1.5 starts a looping state at 3.0, halfway through its second loop.
  EnterState(layer, state, static_cast<double>(t) * def.states[static_cast<std::size_t>(state)].length);
}

const AnimatorState* Animator::GetCurrentState(int layer) const {
  if (layer < 0 || layer >= layerCount()) return nullptr;
  const int state = layers_[static_cast<std::size_t>(layer)].state;
  if (state < 0) return nullptr;
  return &controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
}

bool Animator::IsInState(std::string_view stateName, int layer) const {
  const AnimatorState* s = GetCurrentState(layer);
  return s != nullptr && s->name == stateName;
}

// Seconds since the state's start, not wrapped at the end of a loop.
double Animator::GetCurrentStateTime(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  return layers_[static_cast<std::size_t>(layer)].time;
}

float Animator::GetCurrentStateNormalizedTime(int layer) const {
  const AnimatorState* s = GetCurrentState(layer);
  if (s == nullptr) return 0;
  // A state without length counts as finished, which also avoids the division. Otherwise the
  // result may pass 1: time 5 in a state of length 2 reads 2.5, two full loops and a half.
  if (s->length <= 0) return 1;
  return static_cast<float>(layers_[static_cast<std::size_t>(layer)].time / s->length);
}

// The one place where a layer changes state after Assign. `fresh` makes the next step include its
// own starting instant, so an event at exactly that time still fires. `serial` changes even when
// the same state is entered again, so an event loop under way can tell that its playback is over.
void Animator::EnterState(int layer, int state, double time) {
  LayerPlayback& lp = layers_[static_cast<std::size_t>(layer)];
  lp.state = state;
  lp.time = time;
  lp.fresh = true;
  ++lp.serial;
}

// The conditions are joined by "and", so a transition without conditions passes. A condition on an
// unknown parameter fails, whatever its mode, including IfNot.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
  for (const auto& c : t.conditions) {
    const int index = FindParameter(c.parameterHash);
    if (index < 0) return false;
    const Value v = values_[static_cast<std::size_t>(index)];
    const bool isInt = controller_->parameters[static_cast<std::size_t>(index)].type == Type::Int;
    const float number = isInt ? static_cast<float>(v.i) : v.f;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        holds = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        holds = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        holds = number > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = number < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        holds = number == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        holds = number != c.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Lowers each trigger the transition tested, so one SetTrigger drives one transition. Triggers
// belong to the animator, not to a layer: once layer 0 has used one, layer 1 no longer sees it
// raised in the same Advance. Triggers tested only by transitions not taken stay up.
void Animator::TakeTransition(int layer, const AnimatorStateTransition& t) {
  for (const auto& c : t.conditions) {
    const int index = FindParameter(c.parameterHash);
    if (index >= 0 && controller_->parameters[static_cast<std::size_t>(index)].type == Type::Trigger) {
      values_[static_cast<std::size_t>(index)].b = false;
    }
  }
  EnterState(layer, t.to, 0);
}

// Looks for a transition without exit time whose conditions hold now. The first pass covers those
// that start from any state, the second those that start from the current one, so the former win;
// within a pass the order in the controller decides.
int Animator::FindImmediateTransition(int layer) const {
  const auto& def = controller_->layers[static_cast<std::size_t>(layer)];
  const int current = layers_[static_cast<std::size_t>(layer)].state;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < def.transitions.size(); ++i) {
      const auto& t = def.transitions[i];
      if (t.hasExitTime) continue;
      const bool any = t.from == AnimatorStateTransition::kAnyState;
      // True means skip. In pass 0 an any-state transition back into the current state is skipped
      // unless it allows that; otherwise a condition that stays true would restart the state on
      // each frame.
      if (pass == 0 ? !any || (t.to == current && !t.canTransitionToSelf) : t.from != current) continue;
      if (ConditionsHold(t)) return static_cast<int>(i);
    }
  }
  return -1;
}

// Finds the earliest exit point between `from` and `to` among transitions whose conditions hold,
// and puts its time in `at`, which is written only on success. The two passes rank candidates as
// in FindImmediateTransition, but here the rank only settles ties.
int Animator::FindExitTransition(int layer, double from, double to, bool fresh, double& at) const {
  const auto& def = controller_->layers[static_cast<std::size_t>(layer)];
  const int current = layers_[static_cast<std::size_t>(layer)].state;
  const AnimatorState& state = def.states[static_cast<std::size_t>(current)];
  const double length = state.length;
  int best = -1;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < def.transitions.size(); ++i) {
      const auto& t = def.transitions[i];
      if (!t.hasExitTime) continue;
      const bool any = t.from == AnimatorStateTransition::kAnyState;
      if (pass == 0 ? !any || (t.to == current && !t.canTransitionToSelf) : t.from != current) continue;
      double point = 0;
      if (length <= 0) {
        // With no length there is no fraction to wait for, so the exit is due at once.
        point = from;
      } else if (state.loop && t.exitTime < 1) {
        // The same fraction of every loop: the first such point not yet passed.
        const double base = from / length - t.exitTime;
        // With length 2 and exitTime 0.25 the points are 0.5, 2.5, 4.5 and so on. From 3.0 the
        // base is 1.25, so n = 2 and the point is 4.5. Standing exactly on 0.5 the base is 0: a
        // fresh state may leave right there (n = 0), while one that already stepped onto it waits
        // for 2.5.
        double n = fresh ? std::ceil(base) : std::floor(base) + 1;
        if (n < 0) n = 0;
        point = (n + t.exitTime) * length;
      } else {
        // A single point counted from the state's start: exitTime 1.5 with length 2 means 3.0
        // seconds. Once it has passed, the max makes the exit due immediately, so a condition that
        // comes true late still lets the state go.
        point = std::max(static_cast<double>(t.exitTime) * length, from);
      }
      // Using `>=` keeps the candidate found first when two share a point.
      if (point > to || (best >= 0 && point >= at)) continue;
      if (!ConditionsHold(t)) continue;
      best = static_cast<int>(i);
      at = point;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------------------------------
// Playback

void Animator::Update() {
  if (!controller_) return;
  Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void Animator::Advance(float deltaSeconds) {
  // The negated comparison turns away NaN as well as negative steps.
  if (!controller_ || !(deltaSeconds >= 0)) return;
  if (advancing_) {
    Log::Warning("[Animator] " + Who() + ": Advance called from one of its own animation events; ignored");
    return;
  }
  // Goes null if a handler destroys the animator, which is the only way to know that without
  // touching a member.
  Ref<Animator> self(this);
  // Keeps the controller alive should an event handler replace it.
  const std::shared_ptr<const AnimatorController> keep = controller_;
  advancing_ = true;
  // Lets Deliver stop when a handler switches the animator off, while an animator that was
  // inactive from the start can still be advanced by hand and deliver its events.
  wasActive_ = isActiveAndEnabled();
  const double dt = static_cast<double>(deltaSeconds) * speed_;
  for (int layer = 0; layer < layerCount(); ++layer) {
    if (!AdvanceLayer(layer, dt)) {
      // When the animator still exists, control must reach the line that clears advancing_, or
      // each later Advance would be refused.
      if (!self) return;  // destroyed by an event handler: touch nothing
      break;
    }
  }
  advancing_ = false;
}

// Takes at most one immediate transition, then uses up the step piece by piece, each piece ending
// at an exit point or at the end of the step. Returns false when event delivery was cut short.
bool Animator::AdvanceLayer(int layer, double deltaSeconds) {
  const auto L = static_cast<std::size_t>(layer);
  if (layers_[L].state < 0) return true;
  // This reference survives a handler that replaces the controller only because Advance holds its
  // own shared_ptr to it.
  const AnimatorControllerLayer& def = controller_->layers[L];
  if (int t = FindImmediateTransition(layer); t >= 0)
    TakeTransition(layer, def.transitions[static_cast<std::size_t>(t)]);

  double remaining = deltaSeconds;
  for (int switches = 0;;) {
    const AnimatorState& state = def.states[static_cast<std::size_t>(layers_[L].state)];
    const double from = layers_[L].time;
    const bool fresh = layers_[L].fresh;
    const double to = from + remaining * state.speed;
    double at = 0;
    const int exit = FindExitTransition(layer, from, to, fresh, at);
    const double end = exit >= 0 ? at : to;
    // Events must fire before the time is stored. On false nothing more is written to the layer:
    // it may be gone, or may hold a state the handler has just entered.
    if (!FireEvents(layer, from, end, fresh)) return false;
    layers_[L].time = end;
    layers_[L].fresh = false;
    if (exit < 0) break;
    // Converts what is left from the state's time back to the animator's. With speed 2 and 1
    // second to spend, `to` is 2; an exit at 1.5 leaves 0.5 of state time, or 0.25 seconds for the
    // next state.
    remaining = state.speed > 0 ? (to - end) / state.speed : 0.0;
    TakeTransition(layer, def.transitions[static_cast<std::size_t>(exit)]);
    // At the limit the unspent time is dropped and the layer rests at the start of the state just
    // entered.
    if (++switches >= kMaxTransitionsPerFrame) break;
  }
  return true;
}

// Fires the events in the window that excludes `from` and includes `to`, so an event on the border
// of two steps fires once, in the earlier one. A fresh state includes `from` too, as no earlier
// step covered it. Backward steps fire nothing. Returns false as soon as Deliver does.
bool Animator::FireEvents(int layer, double from, double to, bool fresh) {
  const auto L = static_cast<std::size_t>(layer);
  const AnimatorState& state = controller_->layers[L].states[static_cast<std::size_t>(layers_[L].state)];
  if (state.events.empty() || to < from) return true;
  // Layers above the first stay silent while their weight is zero, though their time still runs.
  if (layer > 0 && layers_[L].weight <= 0) return true;
  const std::uint32_t serial = layers_[L].serial;
  auto inRange = [&](double t) { return (fresh ? t >= from : t > from) && t <= to; };

  const double length = state.length;
  if (length <= 0 || !state.loop) {
    // A state without length fires its events once, on the step after it is entered, regardless of
    // their times.
    if (length <= 0 && !fresh) return true;
    for (const auto& e : state.events) {
      if ((length <= 0 || inRange(e.time)) && !Deliver(e.functionName, layer, serial)) return false;
    }
    return true;
  }
  // Loop numbers touched by the window. With length 2, moving from 3.0 to 6.5 covers loops 1 to 3;
  // an event at 0.5 falls at 2.5, 4.5 and 6.5, and the last two fire.
  auto first = static_cast<long long>(std::floor(from / length));
  const auto last = static_cast<long long>(std::floor(to / length));
  // Past the cap the oldest loops are skipped and the most recent ones kept.
  if (last - first > kMaxLoopsPerFrame) first = last - kMaxLoopsPerFrame;
  for (long long n = first; n <= last; ++n) {
    for (const auto& e : state.events) {
      if (inRange(static_cast<double>(n) * length + e.time) && !Deliver(e.functionName, layer, serial))
        return false;
    }
  }
  return true;
}

// Offers the event to each collected component, not just the first that answers. Returns true only
// if the caller may go on with the same playback. The receivers are gathered beforehand as Refs
// because handlers may add or destroy components during the loop; Advance refuses nested calls, so
// receivers_ is not refilled meanwhile.
bool Animator::Deliver(const std::string& operation, int layer, std::uint32_t serial) {
  receivers_.clear();
  // The animator's own object always; below it, the objects that are active.
  auto collect = [this](auto& recurse, const GameObject& object) -> void {
    for (const auto& c : object.components()) receivers_.emplace_back(c.get());
    for (const auto& child : object.children()) {
      if (child->activeInHierarchy()) recurse(recurse, *child);
    }
  };
  collect(collect, gameObject());

  Ref<Animator> self(this);
  const std::uint32_t generation = generation_;
  bool handled = false;
  for (std::size_t i = 0; i < receivers_.size(); ++i) {
    Component* receiver = receivers_[i].Get();
    if (receiver == nullptr) continue;
    if (receiver->InvokeOperation(operation)) handled = true;
    // `self` has to be tested first, since generation_ is itself a member. A changed generation
    // means layers_ was rebuilt and `layer` may no longer be a valid index.
    if (!self || generation_ != generation) return false;
    if (wasActive_ && !isActiveAndEnabled()) return false;
  }
  // Warns once per event name for this animator, as a looping clip would otherwise repeat the
  // message on each pass.
  if (!handled && std::find(warnedEvents_.begin(), warnedEvents_.end(), operation) == warnedEvents_.end()) {
    warnedEvents_.push_back(operation);
    Log::Warning(
        fmt::format("[Animator] {}: no component answers the animation event '{}'", Who(), operation));
  }
  // A different serial means a handler entered a state on this layer, so the remaining events of
  // the old one must not fire.
  return layers_[static_cast<std::size_t>(layer)].serial == serial;
}

}  // namespace engine
