// Content field for a layer mask: authored as a list of layer names (["Walkable"]) or as the mask's number
// (-1: every layer); an unknown layer name is reported.
#pragma once

#include <string>

#include "engine/content/FieldReaders.h"
#include "engine/content/FieldSet.h"
#include "engine/physics/LayerMask.h"

namespace pellora {

template <class C>
void LayerMaskField(engine::content::FieldSet<C>& f, const char* name, bool required, engine::LayerMask C::*member) {
  f.Custom(name, required, [member](const engine::content::Json& j, C& c, engine::content::ReadContext& ctx) {
    if (j.is_number_integer()) {
      int value = 0;
      if (!engine::content::ReadValue(j, value, ctx)) return false;
      c.*member = engine::LayerMask(value);
      return true;
    }
    if (!j.is_array()) return ctx.Fail("expected a layer mask: a list of layer names or a number");
    int mask = 0;
    for (const auto& item : j) {
      if (!item.is_string()) return ctx.Fail("expected a layer name");
      const int layer = engine::LayerMask::NameToLayer(item.get<std::string>());
      if (layer < 0) return ctx.Fail("unknown layer '" + item.get<std::string>() + "'");
      mask |= 1 << layer;
    }
    c.*member = engine::LayerMask(mask);
    return true;
  });
}

}  // namespace pellora
