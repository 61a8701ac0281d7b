// The authored fields of one type, declared once by name: the loader reads them from content and reports
// a missing, unknown or mistyped field. Fields are required unless declared Optional (then the member
// keeps its default when the field is absent).
//
// A member whose value cannot depend on the tree being built (numbers, text, vectors, enums, curves,
// links to data assets and templates, and lists of those) can also be read once into a prepared value
// that every later build of the same template assigns, instead of reading the JSON again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/FieldReaders.h"

namespace engine {
class AnimationCurve;
}

namespace engine::content {

// A field's value read once, assigned to the member of each new object (`target` is the FieldSet's T).
class PreparedValue {
 public:
  virtual ~PreparedValue() = default;
  virtual void AssignTo(void* target) const = 0;
};

// Whether a member of type V reads the same from the same JSON into every object of every build.
template <class V>
struct IsPreparable
    : std::bool_constant<std::is_arithmetic_v<V> || std::is_enum_v<V> || std::is_same_v<V, std::string> ||
                         std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> || std::is_same_v<V, glm::vec4> ||
                         std::is_same_v<V, glm::ivec2> || std::is_same_v<V, glm::quat> ||
                         std::is_same_v<V, AnimationCurve>> {};
template <class A>
struct IsPreparable<A*> : std::bool_constant<std::is_base_of_v<DataAsset, A> || std::is_same_v<A, const ObjectTemplate>> {};
template <class U>
struct IsPreparable<std::vector<U>> : IsPreparable<U> {};

template <class T>
class FieldSet {
 public:
  template <class V, class Owner>
  FieldSet& Field(std::string name, V Owner::*member) {
    return Add(std::move(name), true, member);
  }
  template <class V, class Owner>
  FieldSet& Optional(std::string name, V Owner::*member) {
    return Add(std::move(name), false, member);
  }
  // A field read by a function (for values that need conversion or validation).
  FieldSet& Custom(std::string name, bool required, std::function<bool(const Json&, T&, ReadContext&)> read) {
    entries_.push_back({std::move(name), required, std::move(read), {}});
    return *this;
  }

  struct Entry {
    std::string name;
    bool required;
    std::function<bool(const Json&, T&, ReadContext&)> read;
    // The value read into a prepared copy; empty for members that may depend on the tree (links to its
    // objects and components) and for fields read by a function. Null when the value does not read.
    std::function<std::unique_ptr<PreparedValue>(const Json&, ReadContext&)> prepare;
  };
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  template <class V, class Owner>
  class PreparedMember final : public PreparedValue {
   public:
    PreparedMember(V Owner::*member, V value) : member_(member), value_(std::move(value)) {}
    void AssignTo(void* target) const override { static_cast<Owner&>(*static_cast<T*>(target)).*member_ = value_; }

   private:
    V Owner::*member_;
    V value_;
  };

  template <class V, class Owner>
  FieldSet& Add(std::string name, bool required, V Owner::*member) {
    Entry entry{std::move(name), required,
                [member](const Json& j, T& target, ReadContext& ctx) {
                  return ReadValue(j, static_cast<Owner&>(target).*member, ctx);
                },
                {}};
    if constexpr (IsPreparable<V>::value) {
      entry.prepare = [member](const Json& j, ReadContext& ctx) -> std::unique_ptr<PreparedValue> {
        V value{};
        if (!ReadValue(j, value, ctx)) return nullptr;
        return std::make_unique<PreparedMember<V, Owner>>(member, std::move(value));
      };
    }
    entries_.push_back(std::move(entry));
    return *this;
  }

  std::vector<Entry> entries_;
};

}  // namespace engine::content
