// Readers of authored field values: `ReadValue(json, out, context)` overloads for numbers, text, vectors,
// enums, lists and links (to objects and components of the same tree, to templates and to data assets).
// Another module adds a type by declaring its own `ReadValue` overload in its namespace.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/DataAsset.h"
#include "engine/content/ReadContext.h"
#include "engine/core/BoundCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"

namespace engine::content {

using Json = nlohmann::json;

// Names for an enum's values, so content may write "Forest" instead of 2. Specialise with
// `static constexpr std::pair<const char*, E> values[] = {...};`.
template <class E>
struct EnumNames;

const char* JsonKind(const Json& j);

inline bool ReadValue(const Json& j, bool& out, ReadContext& ctx) {
  if (!j.is_boolean()) return ctx.Fail(std::string("expected true or false, got ") + JsonKind(j));
  out = j.get<bool>();
  return true;
}

template <class I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
bool ReadValue(const Json& j, I& out, ReadContext& ctx) {
  if (!j.is_number_integer()) return ctx.Fail(std::string("expected a whole number, got ") + JsonKind(j));
  if (j.is_number_unsigned()) {
    auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return ctx.Fail("number out of range");
    out = static_cast<I>(v);
  } else {
    auto v = j.get<std::int64_t>();
    if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
        (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))) {
      return ctx.Fail("number out of range");
    }
    out = static_cast<I>(v);
  }
  return true;
}

template <class F>
  requires std::is_floating_point_v<F>
bool ReadValue(const Json& j, F& out, ReadContext& ctx) {
  if (!j.is_number()) return ctx.Fail(std::string("expected a number, got ") + JsonKind(j));
  double v = j.get<double>();
  if (!std::isfinite(v)) return ctx.Fail("expected a finite number");
  out = static_cast<F>(v);
  return true;
}

inline bool ReadValue(const Json& j, std::string& out, ReadContext& ctx) {
  if (!j.is_string()) return ctx.Fail(std::string("expected a string, got ") + JsonKind(j));
  out = j.get<std::string>();
  return true;
}

template <int N>
bool ReadFloats(const Json& j, float* out, ReadContext& ctx) {
  if (!j.is_array() || j.size() != N) return ctx.Fail("expected an array of " + std::to_string(N) + " numbers");
  for (int i = 0; i < N; ++i) {
    if (!ReadValue(j[static_cast<std::size_t>(i)], out[i], ctx)) return false;
  }
  return true;
}

inline bool ReadValue(const Json& j, glm::vec2& out, ReadContext& ctx) { return ReadFloats<2>(j, &out.x, ctx); }
inline bool ReadValue(const Json& j, glm::vec3& out, ReadContext& ctx) { return ReadFloats<3>(j, &out.x, ctx); }
inline bool ReadValue(const Json& j, glm::vec4& out, ReadContext& ctx) { return ReadFloats<4>(j, &out.x, ctx); }
inline bool ReadValue(const Json& j, glm::ivec2& out, ReadContext& ctx) {
  if (!j.is_array() || j.size() != 2) return ctx.Fail("expected an array of 2 whole numbers");
  return ReadValue(j[0], out.x, ctx) && ReadValue(j[1], out.y, ctx);
}
// Rotations are authored as Euler angles in degrees.
bool ReadValue(const Json& j, glm::quat& out, ReadContext& ctx);

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::values; };

template <class E>
  requires std::is_enum_v<E>
bool ReadValue(const Json& j, E& out, ReadContext& ctx) {
  if constexpr (NamedEnum<E>) {
    if (j.is_string()) {
      const std::string text = j.get<std::string>();
      for (const auto& [name, value] : EnumNames<E>::values) {
        if (text == name) {
          out = value;
          return true;
        }
      }
      return ctx.Fail("unknown value '" + text + "'");
    }
  }
  std::underlying_type_t<E> raw{};
  if (!ReadValue(j, raw, ctx)) return false;
  out = static_cast<E>(raw);
  return true;
}

template <class T>
bool ReadValue(const Json& j, std::vector<T>& out, ReadContext& ctx);

// Links. `null` is an unset link.
bool ReadValue(const Json& j, GameObject*& out, ReadContext& ctx);
bool ReadValue(const Json& j, Transform*& out, ReadContext& ctx);
inline bool ReadValue(const Json& j, Ref<GameObject>& out, ReadContext& ctx) {
  GameObject* raw = nullptr;
  if (!ReadValue(j, raw, ctx)) return false;
  out = Ref<GameObject>(raw);
  return true;
}
bool ReadValue(const Json& j, const ObjectTemplate*& out, ReadContext& ctx);
// A list of operations to call: [{"object": "path", "operation": "Name"}, ...].
bool ReadValue(const Json& j, BoundCallbacks& out, ReadContext& ctx);
bool ReadComponentLink(const Json& j, ReadContext& ctx, GameObject*& object, std::string& typeName);
// The test a link's "type" names: true for components of that registered type; empty when the name is not
// a registered type (a base class), which narrows nothing.
std::function<bool(const Component&)> LinkedTypeTest(const std::string& typeName, const ReadContext& ctx);

template <class C>
  requires std::is_base_of_v<Component, C>
bool ReadValue(const Json& j, C*& out, ReadContext& ctx) {
  out = nullptr;
  if (j.is_null()) return true;
  GameObject* object = nullptr;
  std::string typeName;
  if (!ReadComponentLink(j, ctx, object, typeName)) return false;
  const bool indexed = j.is_object() && j.contains("index");
  if (indexed && !j["index"].is_number_unsigned()) return ctx.Fail("a component link's index must be a whole number from 0");
  const std::function<bool(const Component&)> test =
      typeName.empty() ? std::function<bool(const Component&)>() : LinkedTypeTest(typeName, ctx);
  if (!indexed && !test) {
    out = object->GetComponent<C>();
  } else {
    // "type" narrows the candidates to components of that registered type (an object with a scale animation
    // and a fade, both appearance animations); "index": N then picks the N-th of them (two scale animations).
    std::vector<C*> candidates;
    object->GetComponents(candidates);
    if (test) std::erase_if(candidates, [&test](const C* candidate) { return !test(*candidate); });
    const std::size_t index = indexed ? j["index"].get<std::size_t>() : 0;
    out = index < candidates.size() ? candidates[index] : nullptr;
  }
  if (out == nullptr) return ctx.Fail("object '" + ctx.ObjectPath() + "' links to an object without the component it needs");
  return true;
}

template <class C>
  requires std::is_base_of_v<Component, C>
bool ReadValue(const Json& j, Ref<C>& out, ReadContext& ctx) {
  C* raw = nullptr;
  if (!ReadValue(j, raw, ctx)) return false;
  out = Ref<C>(raw);
  return true;
}

template <class A>
  requires std::is_base_of_v<DataAsset, A>
bool ReadValue(const Json& j, A*& out, ReadContext& ctx) {
  out = nullptr;
  if (j.is_null()) return true;
  if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string()) {
    return ctx.Fail("expected a link to a data asset: {\"asset\": \"name\"}");
  }
  const std::string name = j["asset"].get<std::string>();
  DataAsset* asset = ctx.FindAsset(name);
  if (asset == nullptr) return ctx.Fail("no data asset named '" + name + "'");
  out = dynamic_cast<A*>(asset);
  if (out == nullptr) return ctx.Fail("data asset '" + name + "' is not of the expected type");
  return true;
}

template <class T>
bool ReadValue(const Json& j, std::vector<T>& out, ReadContext& ctx) {
  if (!j.is_array()) return ctx.Fail(std::string("expected an array, got ") + JsonKind(j));
  out.clear();
  out.reserve(j.size());
  for (const auto& item : j) {
    T value{};
    if (!ReadValue(item, value, ctx)) return false;
    out.push_back(std::move(value));
  }
  return true;
}

}  // namespace engine::content
