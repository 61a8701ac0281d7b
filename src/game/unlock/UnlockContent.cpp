/*
 * Describes the unlocking components to the content type registry, pairing each component name and
 * each authored field name with the C++ member that receives the value. RegisterUnlockContent
 * makes one registration per component type. Each is given a callable that declares the fields on
 * a FieldSet of that same type, either a small lambda or an instance of one of the two templates
 * shared by the hexagonal and square variants. The quoted names are the link to the authored data,
 * so renaming a C++ member does not rename its key.
 */
#include "game/unlock/UnlockContent.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "game/fx/BumpAnim.h"
#include "game/unlock/ActivateInteractableAreaOnTile.h"
#include "game/unlock/EventTrackUnlockTile.h"
#include "game/unlock/InteractableArea.h"
#include "game/unlock/InteractableVisual.h"
#include "game/unlock/ResourceGoalPanel.h"
#include "game/unlock/TileUnlockZoneGroupHexa.h"
#include "game/unlock/TileUnlockZoneGroupSquare.h"
#include "game/unlock/TileUnlockZoneHexa.h"
#include "game/unlock/TileUnlockZoneSquare.h"
#include "game/unlock/TileUnlockZoneUnlocker.h"
#include "game/unlock/UnlockZoneAnimationProgression.h"
#include "game/unlock/UnlockZoneGroup.h"
#include "game/world/TileHexa.h"
#include "game/world/WorldContent.h"

namespace pellora {

using engine::content::FieldSet;

namespace {

// One body serves both zone shapes. Z only needs members with these two names; their types may
// differ between the classes, because each instantiation takes the member pointers from its own Z.
// UnlockZone has pure virtual methods and cannot be instantiated, so its label template is
// declared here through the concrete zones.
template <class Z>
void DeclareTileUnlockZone(FieldSet<Z>& f) {
  f.Optional("m_ObjectiveLabelTemplate", &Z::m_ObjectiveLabelTemplate).Optional("m_Direction", &Z::m_Direction);
}

// Holds what the two group shapes have in common. A field added here appears in both, while a
// field of one shape belongs in that shape's own registration.
template <class G>
void DeclareTileUnlockZoneGroup(FieldSet<G>& f) {
  f.Field("m_TileUnlockZoneTemplate", &G::m_TileUnlockZoneTemplate).Optional("m_OffsetLocalPos", &G::m_OffsetLocalPos);
}

}  // namespace

void RegisterUnlockContent(engine::content::TypeRegistry& registry) {
  registry.RegisterComponent<InteractableVisual>("InteractableVisual", [](FieldSet<InteractableVisual>& f) {
    f.Optional("scalePivot", &InteractableVisual::scalePivot);
  });
  registry.RegisterComponent<InteractableArea>("InteractableArea", [](FieldSet<InteractableArea>& f) {
    f.Optional("triggerRadius", &InteractableArea::triggerRadius)
        .Optional("interactableVisual", &InteractableArea::interactableVisual)
        .Optional("interactableVisualTemplate", &InteractableArea::interactableVisualTemplate);
  });
  registry.RegisterComponent<ActivateInteractableAreaOnTile>(
      "ActivateInteractableAreaOnTile", [](FieldSet<ActivateInteractableAreaOnTile>& f) {
        f.Field("interactableArea", &ActivateInteractableAreaOnTile::interactableArea);
      });
  registry.RegisterComponent<ResourceGoalPanel>("ResourceGoalPanel", [](FieldSet<ResourceGoalPanel>& f) {
    f.Optional("tmpText", &ResourceGoalPanel::tmpText).Optional("bumpAnim", &ResourceGoalPanel::bumpAnim);
  });
  // The template instance is passed directly because the shared fields are all that this type
  // declares.
  registry.RegisterComponent<TileUnlockZoneHexa>("TileUnlockZoneHexa", &DeclareTileUnlockZone<TileUnlockZoneHexa>);
  registry.RegisterComponent<TileUnlockZoneSquare>("TileUnlockZoneSquare",
                                                   &DeclareTileUnlockZone<TileUnlockZoneSquare>);
  // The hexagonal group needs a lambda: it declares the shared fields first, then adds one
  // rotation for each of the six sides.
  registry.RegisterComponent<TileUnlockZoneGroupHexa>("TileUnlockZoneGroupHexa", [](FieldSet<TileUnlockZoneGroupHexa>& f) {
    DeclareTileUnlockZoneGroup(f);
    f.Optional("m_TopLefRot", &TileUnlockZoneGroupHexa::m_TopLefRot)
        .Optional("m_TopRightRot", &TileUnlockZoneGroupHexa::m_TopRightRot)
        .Optional("m_LeftRot", &TileUnlockZoneGroupHexa::m_LeftRot)
        .Optional("m_RightRot", &TileUnlockZoneGroupHexa::m_RightRot)
        .Optional("m_BottomLeftRot", &TileUnlockZoneGroupHexa::m_BottomLeftRot)
        .Optional("m_BottomRightRot", &TileUnlockZoneGroupHexa::m_BottomRightRot);
  });
  registry.RegisterComponent<TileUnlockZoneGroupSquare>("TileUnlockZoneGroupSquare",
                                                        &DeclareTileUnlockZoneGroup<TileUnlockZoneGroupSquare>);
  registry.RegisterComponent<UnlockZoneGroup>("UnlockZoneGroup", [](FieldSet<UnlockZoneGroup>& f) {
    // Null and repeated entries in this list are tolerated by UnlockZoneGroup, which logs the
    // nulls and counts a repeated zone once.
    f.Field("unlockZones", &UnlockZoneGroup::unlockZones);
  });
  registry.RegisterComponent<UnlockZoneAnimationProgression>(
      "UnlockZoneAnimationProgression", [](FieldSet<UnlockZoneAnimationProgression>& f) {
        // The parameter name can be left out because the member already starts as "Time"; the
        // group and the animator have no such default and start as null.
        f.Field("unlockZoneGroup", &UnlockZoneAnimationProgression::unlockZoneGroup)
            .Field("animator", &UnlockZoneAnimationProgression::animator)
            .Optional("timeParameterName", &UnlockZoneAnimationProgression::timeParameterName);
      });
  registry.RegisterComponent<EventTrackUnlockTile>("EventTrackUnlockTile", [](FieldSet<EventTrackUnlockTile>& f) {
    f.Field("m_TileType", &EventTrackUnlockTile::m_TileType);
  });
  registry.RegisterComponent<TileUnlockZoneUnlocker>("TileUnlockZoneUnlocker", [](FieldSet<TileUnlockZoneUnlocker>& f) {
    f.Field("tile", &TileUnlockZoneUnlocker::tile).Optional("directions", &TileUnlockZoneUnlocker::directions);
  });
}

}  // namespace pellora
