/*
 * Clears both trails on showing as well as on hiding, so no old streak appears at the next show;
 * unset ones are skipped.
 */
#include "game/ui/TutoTrailUI.h"

#include "engine/render/TrailRenderer.h"

namespace pellora {

void TutoTrailUI::Show() {
  for (engine::TrailRenderer* t : {trail, outline}) {
    if (t == nullptr) continue;
    t->Clear();
    t->SetEnabled(true);
  }
}

void TutoTrailUI::Hide() {
  for (engine::TrailRenderer* t : {trail, outline}) {
    if (t == nullptr) continue;
    t->Clear();
    t->SetEnabled(false);
  }
}

}  // namespace pellora
