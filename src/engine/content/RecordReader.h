// Reading an authored record: a JSON object whose members are the fields of a plain value (a price, an
// upgrade's row, a skin's parts), declared once by name as a component's are. The content files' lists
// of records go through it, so every record reports an unknown, missing or mistyped field the same way.
#pragma once

#include <string>

#include "engine/content/FieldSet.h"
#include "engine/content/ReadContext.h"

namespace engine::content {

// Reads `j` into `out` with the fields `declare` declares (once per record type, at its first read);
// `typeName` names the record in the messages. "$comment" members are skipped.
template <class T>
bool ReadRecord(const Json& j, T& out, ReadContext& ctx, const char* typeName, void (*declare)(FieldSet<T>&)) {
  static const FieldSet<T> fields = [declare] {
    FieldSet<T> f;
    declare(f);
    return f;
  }();
  if (!j.is_object()) return ctx.Fail(std::string("expected an object (") + typeName + ")");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = it.key() == "$comment";
    for (const auto& entry : fields.entries()) known = known || entry.name == it.key();
    if (!known) return ctx.Fail(std::string(typeName) + " has no field '" + it.key() + "'");
  }
  for (const auto& entry : fields.entries()) {
    auto found = j.find(entry.name);
    if (found == j.end()) {
      if (entry.required) return ctx.Fail(std::string(typeName) + " is missing its field '" + entry.name + "'");
      continue;
    }
    // Records are read by the thousand in a world: the field is named only when it fails.
    if (!entry.read(*found, out, ctx)) {
      ctx.error += std::string(" (in ") + typeName + "." + entry.name + ")";
      return false;
    }
  }
  return true;
}

}  // namespace engine::content
