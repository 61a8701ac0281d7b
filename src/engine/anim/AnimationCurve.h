// A curve of keys (time, value, in and out tangents) evaluated by cubic Hermite interpolation between
// neighbouring keys, held at the first and last values outside the key range. Content uses curves for
// trajectories (a slingshot's arc) and as tween eases.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  // Slopes (value per second) arriving at and leaving the key. An infinite tangent holds the value of the
  // left key up to the next key (a stepped curve).
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; of several keys at one time the first is kept.
  AnimationCurve(std::initializer_list<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1). Equal times give one key holding v1.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1) with flat tangents at both ends (smoothstep).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  // Either {"keys": [ ... ]} or the bare array of keys; each key is
  // {"time": t, "value": v, "inTangent": a, "outTangent": b} (tangents default to 0). Keys may come in any
  // order but no two may share a time. On bad input returns nothing and sets `error`.
  static std::optional<AnimationCurve> FromJson(const nlohmann::json& description, std::string& error);
  static std::optional<AnimationCurve> FromJson(const nlohmann::ordered_json& description,
                                                std::string& error);

  // Returns the index of the new key, or -1 when a key already sits at that time.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  void RemoveKey(int index);
  void Clear() { keys_.clear(); }

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  bool empty() const { return keys_.empty(); }
  float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  // An empty curve evaluates to 0; one key gives its value everywhere.
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> keys_;  // sorted by time, times distinct
};

}  // namespace engine
