/*
 * Builds cubic Hermite curves and samples them at a given time. The factories, the list
 * constructor and the JSON parser all insert through AddKey, which keeps keys_ sorted by time with
 * no two equal times. Evaluate relies on that order twice: for its binary search and for dividing
 * by the gap between neighbouring keys, which can never be zero. Both FromJson overloads run the
 * same template, so plain and ordered documents get identical checks and messages.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  AnimationCurve curve;
  if (t0 == t1) {
    curve.AddKey(t0, v1);
    return curve;
  }
  // Giving both keys the chord's slope makes the cubic collapse to a straight line. From (0, 0) to
  // (2, 4) the slope is 2, and at time 1 the terms are 0 + 0.5 + 2 - 0.5 = 2, the midpoint.
  const float slope = (v1 - v0) / (t1 - t0);
  curve.AddKey({t0, v0, slope, slope});
  curve.AddKey({t1, v1, slope, slope});
  return curve;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  AnimationCurve curve;
  if (t0 == t1) {
    curve.AddKey(t0, v1);
    return curve;
  }
  curve.AddKey(t0, v0);
  curve.AddKey(t1, v1);
  return curve;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  AnimationCurve curve;
  curve.AddKey(t0, value);
  if (t1 != t0) curve.AddKey(t1, value);
  return curve;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  // lower_bound stops at the first key not earlier than the new one, so a key at the same time can
  // only be here.
  if (it != keys_.end() && it->time == key.time) return -1;
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  keys_.erase(keys_.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (!(time > keys_.front().time)) return keys_.front().value;  // NaN reads as the start
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key after `time`; there is one before it too, since time lies strictly inside the range.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  // This has to come before the blend: an infinite tangent multiplied by a zero weight, as happens
  // exactly on k0, would give NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  const float dt = k1.time - k0.time;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per second while s runs from 0 to 1, hence the factor dt. With flat keys
  // (0, 0) and (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625 and a result of 1.5625.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

namespace {

template <class Json>
bool ReadNumber(const Json& object, const char* field, bool required, float& out, const std::string& path,
                std::string& error) {
  auto it = object.find(field);
  if (it == object.end()) {
    // An absent optional field leaves `out` untouched, so the Keyframe default of 0 stands.
    if (!required) return true;
    error = path + ": missing \"" + field + "\"";
    return false;
  }
  if (!it->is_number()) {
    error = path + "." + field + ": expected a number";
    return false;
  }
  const double v = it->template get<double>();
  // Checked as a double, before narrowing, because a value beyond float's range cannot be
  // converted meaningfully. Infinite tangents are refused too, so stepped keys can only be made in
  // code.
  if (!std::isfinite(v) || std::abs(v) > 3.0e38) {
    error = path + "." + field + ": expected a finite number";
    return false;
  }
  out = static_cast<float>(v);
  return true;
}

template <class Json>
std::optional<AnimationCurve> ParseCurve(const Json& description, std::string& error) {
  const Json* keys = &description;
  std::string base = "curve";
  if (description.is_object()) {
    auto it = description.find("keys");
    if (it == description.end()) {
      error = "curve: missing \"keys\"";
      return std::nullopt;
    }
    keys = &*it;
    base = "keys";
  }
  if (!keys->is_array()) {
    error = base + ": expected an array of keys";
    return std::nullopt;
  }
  AnimationCurve curve;
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const Json& key = (*keys)[i];
    const std::string path = base + "[" + std::to_string(i) + "]";
    if (!key.is_object()) {
      error = path + ": expected an object";
      return std::nullopt;
    }
    Keyframe k;
    if (!ReadNumber(key, "time", true, k.time, path, error) ||
        !ReadNumber(key, "value", true, k.value, path, error) ||
        !ReadNumber(key, "inTangent", false, k.inTangent, path, error) ||
        !ReadNumber(key, "outTangent", false, k.outTangent, path, error)) {
      return std::nullopt;
    }
    // The list constructor silently drops a repeated time; here it fails the whole parse.
    if (curve.AddKey(k) < 0) {
      error = path + ": another key already sits at time " + std::to_string(k.time);
      return std::nullopt;
    }
  }
  return curve;
}

}  // namespace

std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::json& description,
                                                       std::string& error) {
  return ParseCurve(description, error);
}

std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::ordered_json& description,
                                                       std::string& error) {
  return ParseCurve(description, error);
}

}  // namespace engine
