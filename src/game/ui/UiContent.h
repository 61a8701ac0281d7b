// Registers the screen layer's components (views, windows, widgets, and the engine's controls they are
// built of) with the content loader. DeclareView declares the authored fields every View<T> shares, for
// popups registered by other modules:
//
//   registry.RegisterComponent<StationPopup>("StationPopup", [](FieldSet<StationPopup>& f) {
//     DeclareView(f);
//     f.Field("m_Title", &StationPopup::m_Title);
//   });
#pragma once

#include "engine/content/TypeRegistry.h"

namespace pellora {

template <class V>
void DeclareView(engine::content::FieldSet<V>& f) {
  f.Optional("m_FadeInDuration", &V::m_FadeInDuration)
      .Optional("m_FadeOutDuration", &V::m_FadeOutDuration)
      .Optional("m_Group", &V::m_Group);
}

void RegisterUiContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
