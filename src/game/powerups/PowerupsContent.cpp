/*
 * Describes the powerup components to the content system, so that authored data can fill their
 * public fields. ReadValue reads and validates one PowerupBase from JSON, and
 * RegisterPowerupsContent ties each component's type name and field names to the members they set.
 * The strings are separate from the C++ identifiers: renaming a member does not rename its key.
 */
#include "game/powerups/PowerupsContent.h"

#include "engine/content/FieldSet.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/powerups/PowerupManager.h"
#include "game/powerups/PowerupObject.h"
#include "game/powerups/PowerupObjectUI.h"
#include "game/powerups/PowerupReactor.h"
#include "game/powerups/PowerupSpawner.h"
#include "game/powerups/PowerupUIManager.h"
#include "game/powerups/PowerupUISlot.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/powerups/TriggerPowerup.h"

namespace pellora {

using engine::content::FieldSet;
using engine::content::Json;
using engine::content::ReadContext;

// Checks run from shape to content: unknown keys, the required kind, the optional duration, then
// its range. out is written as values are read, so after a failure it may already hold the new
// kind.
bool ReadValue(const Json& j, PowerupBase& out, ReadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected an object (PowerupBase)");
  for (auto it = j.begin(); it != j.end(); ++it) {
    // An unknown key, such as a misspelt field, is an error rather than being ignored; "$comment"
    // is let through and not read.
    if (it.key() != "_powerupType" && it.key() != "_defaultAddDuration" && it.key() != "$comment") {
      return ctx.Fail("PowerupBase has no field '" + it.key() + "'");
    }
  }
  if (!j.contains("_powerupType")) return ctx.Fail("PowerupBase is missing its field '_powerupType'");
  if (!ReadValue(j["_powerupType"], out._powerupType, ctx)) return false;
  // Without this key, the duration that out already holds is kept.
  if (j.contains("_defaultAddDuration") && !ReadValue(j["_defaultAddDuration"], out._defaultAddDuration, ctx)) {
    return false;
  }
  // Applies to an authored and a kept value alike: 1 passes, 0 and -5 fail.
  if (out._defaultAddDuration <= 0) return ctx.Fail("a powerup's _defaultAddDuration must be at least one minute");
  return true;
}

void RegisterPowerupsContent(engine::content::TypeRegistry& registry) {
  registry.RegisterComponent<PowerupManager>("PowerupManager", [](FieldSet<PowerupManager>& f) {
    f.Field("_powerupBases", &PowerupManager::_powerupBases);
  });
  registry.RegisterComponent<PowerupSpawner>("PowerupSpawner", [](FieldSet<PowerupSpawner>& f) {
    using S = PowerupSpawner;
    // The members behind the two Optional entries have initial values to fall back on: 40 to 40
    // hits and 10 seconds between drops.
    f.Optional("_hitCountBeforeSpawn", &S::_hitCountBeforeSpawn)
        .Optional("_powerupMinimumSpawnInterval", &S::_powerupMinimumSpawnInterval)
        .Field("_timeBeforePowerupDespawn", &S::_timeBeforePowerupDespawn)
        .Field("_powerupObjects", &S::_powerupObjects);
  });
  registry.RegisterComponent<PowerupObject>("PowerupObject", [](FieldSet<PowerupObject>& f) {
    f.Field("_powerupType", &PowerupObject::_powerupType)
        .Field("_powerupObjectUI", &PowerupObject::_powerupObjectUI)
        .Optional("m_InteractionRadius", &PowerupObject::m_InteractionRadius);
  });
  registry.RegisterComponent<PowerupObjectUI>("PowerupObjectUI", [](FieldSet<PowerupObjectUI>& f) {
    using U = PowerupObjectUI;
    f.Field("buttonRewarded", &U::buttonRewarded)
        .Optional("m_AvailableLook", &U::m_AvailableLook)
        .Optional("m_UnavailableLook", &U::m_UnavailableLook)
        .Field("canvas", &U::canvas)
        .Optional("_timerTxt", &U::_timerTxt)
        .Optional("_titleTxt", &U::_titleTxt);
  });
  registry.RegisterComponent<PowerupReactorBehaviour>("PowerupReactorBehaviour", [](FieldSet<PowerupReactorBehaviour>& f) {
    using R = PowerupReactorBehaviour;
    // The kind must be one that the manager's FindPowerup knows; otherwise the behaviour logs an
    // error in Awake and does not subscribe.
    f.Field("_powerupType", &R::_powerupType)
        .Optional("_onPowerupActivation", &R::_onPowerupActivation)
        .Optional("_onPowerupDeactivation", &R::_onPowerupDeactivation)
        .Optional("_powerupsFx", &R::_powerupsFx);
  });
  registry.RegisterComponent<PowerupFx>("PowerupFx", [](FieldSet<PowerupFx>& f) {
    f.Optional("_onPowerupActivation", &PowerupFx::_onPowerupActivation)
        .Optional("_onPowerupDeactivation", &PowerupFx::_onPowerupDeactivation);
  });
  // Registered by name alone, with no fields listed.
  registry.RegisterComponent<TriggerPowerup>("TriggerPowerup");
  registry.RegisterComponent<PowerupUIManager>("PowerupUIManager", [](FieldSet<PowerupUIManager>& f) {
    // Entry i of the slot list belongs to entry i of the target list, so reordering one means
    // reordering both.
    f.Field("_powerupUISlot", &PowerupUIManager::_powerupUISlot)
        .Field("_powerupUITarget", &PowerupUIManager::_powerupUITarget)
        .Field("_canvasGroup", &PowerupUIManager::_canvasGroup);
  });
  registry.RegisterComponent<PowerupUISlot>("PowerupUISlot", [](FieldSet<PowerupUISlot>& f) {
    // With no _rectTransform authored, the slot's Awake looks for one on its own object; without a
    // _button no tap handler is attached. _delayBeforeAutoHide starts at 2.5 seconds.
    f.Field("_powerupType", &PowerupUISlot::_powerupType)
        .Optional("_rectTransform", &PowerupUISlot::_rectTransform)
        .Optional("_button", &PowerupUISlot::_button)
        .Field("_powerupTimer", &PowerupUISlot::_powerupTimer)
        .Optional("_delayBeforeAutoHide", &PowerupUISlot::_delayBeforeAutoHide);
  });
}

}  // namespace pellora
