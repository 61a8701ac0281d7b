// Content readers for animation data: a curve is authored as its keys,
// {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...]} or the bare array.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/content/ReadContext.h"

namespace engine::content {

inline bool ReadValue(const nlohmann::json& j, AnimationCurve& out, ReadContext& ctx) {
  std::string error;
  auto curve = AnimationCurve::FromJson(j, error);
  if (!curve) return ctx.Fail("bad curve: " + error);
  out = std::move(*curve);
  return true;
}

}  // namespace engine::content
