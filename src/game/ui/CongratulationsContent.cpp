#include "game/ui/CongratulationsContent.h"

#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/CongratulationsView.h"
#include "game/ui/UiContent.h"

namespace pellora {

using engine::content::FieldSet;

void RegisterCongratulationsContent(engine::content::TypeRegistry& registry) {
  registry.RegisterComponent<CongratulationsView>("CongratulationsView",
                                                  [](FieldSet<CongratulationsView>& f) {
                                                    using V = CongratulationsView;
                                                    DeclareView(f);
                                                    f.Optional("animator", &V::animator)
                                                        .Optional("word", &V::word)
                                                        .Optional("rays", &V::rays)
                                                        .Optional("confetti", &V::confetti)
                                                        .Optional("m_RayCount", &V::m_RayCount)
                                                        .Optional("m_RayColor", &V::m_RayColor)
                                                        .Optional("m_RayColor2", &V::m_RayColor2)
                                                        .Optional("m_RaySize", &V::m_RaySize)
                                                        .Optional("m_RaySpeed", &V::m_RaySpeed)
                                                        .Optional("m_ConfettiCount", &V::m_ConfettiCount)
                                                        .Optional("m_ConfettiColors", &V::m_ConfettiColors)
                                                        .Optional("m_ConfettiSpeed", &V::m_ConfettiSpeed)
                                                        .Optional("m_Gravity", &V::m_Gravity);
                                                  });
  registry.RegisterComponent<ShowCongratulations>(
      "ShowCongratulations", [](FieldSet<ShowCongratulations>& f) {
        f.Optional("m_Word", &ShowCongratulations::m_Word).Optional("m_When", &ShowCongratulations::m_When);
      });
}

}  // namespace pellora
