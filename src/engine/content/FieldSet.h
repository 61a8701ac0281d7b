// The authored fields of one type, declared once by name: the loader reads them from content and reports
// a missing, unknown or mistyped field. Fields are required unless declared Optional (then the member
// keeps its default when the field is absent).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/content/FieldReaders.h"

namespace engine::content {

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
    entries_.push_back({std::move(name), required, std::move(read)});
    return *this;
  }

  struct Entry {
    std::string name;
    bool required;
    std::function<bool(const Json&, T&, ReadContext&)> read;
  };
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  template <class V, class Owner>
  FieldSet& Add(std::string name, bool required, V Owner::*member) {
    entries_.push_back({std::move(name), required,
                        [member](const Json& j, T& target, ReadContext& ctx) {
                          return ReadValue(j, static_cast<Owner&>(target).*member, ctx);
                        }});
    return *this;
  }

  std::vector<Entry> entries_;
};

}  // namespace engine::content
