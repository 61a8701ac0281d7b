/*
 * Describes scenarios, their steps, event zones and the tile activation trigger to the type
 * registry, so that content can create them and fill their members. Each registration gives a type
 * name and a callback that binds field names to member pointers through a FieldSet. No component
 * is created or played here. Field and Optional calls chain, so the two kinds can alternate within
 * one type. Field names are not uniform between the steps, so a new entry should be checked
 * against the strings of its own type.
 */
#include "game/progression/ProgressionContent.h"

#include "game/progression/PlayScenarioOnTileActivation.h"
#include "game/progression/Scenario.h"
#include "game/progression/ScenarioActivation.h"
#include "game/progression/ScenarioAnimation.h"
#include "game/progression/ScenarioCallback.h"
#include "game/progression/ScenarioDelay.h"
#include "game/progression/ScenarioFXAnim.h"
#include "game/progression/ScenarioFollowerSteps.h"
#include "game/progression/ScenarioInteractableArea.h"
#include "game/progression/ScenarioParticles.h"
#include "game/progression/ScenarioTriggerTileUnlock.h"
#include "game/progression/ScenarioUnlockTile.h"
#include "game/progression/ScenarioUnlockTiles.h"
#include "game/progression/ScenarioWayPointsFollower.h"
#include "game/progression/UnlockEventZone.h"
#include "game/world/TileHexa.h"
#include "game/world/WorldContent.h"

namespace pellora {

using engine::content::FieldSet;

void RegisterProgressionContent(engine::content::TypeRegistry& registry) {
  // Only the currencies and the tag are bound with Field; the label template, the two positions
  // and the scenario may be left out.
  registry.RegisterComponent<UnlockEventZone>("UnlockEventZone", [](FieldSet<UnlockEventZone>& f) {
    f.Optional("m_ObjectiveLabelTemplate", &UnlockEventZone::m_ObjectiveLabelTemplate)
        .Optional("m_ObjectivePosition", &UnlockEventZone::m_ObjectivePosition)
        .Optional("m_EndCurrencyAnimPosition", &UnlockEventZone::m_EndCurrencyAnimPosition)
        .Field("m_Currencies", &UnlockEventZone::m_Currencies)
        .Field("m_Tag", &UnlockEventZone::m_Tag)
        .Optional("m_Scenario", &UnlockEventZone::m_Scenario);
  });
  // The parent is optional, so a standalone scenario and one linked to a parent share this type.
  registry.RegisterComponent<Scenario>(
      "Scenario", [](FieldSet<Scenario>& f) { f.Optional("m_ParentScenario", &Scenario::m_ParentScenario); });
  // Both references are needed: if either is null, Awake logs an error naming the absent one and
  // subscribes to nothing. With both null the message names the tile, as it is tested first.
  registry.RegisterComponent<PlayScenarioOnTileActivation>(
      "PlayScenarioOnTileActivation", [](FieldSet<PlayScenarioOnTileActivation>& f) {
        f.Field("tile", &PlayScenarioOnTileActivation::tile)
            .Field("scenario", &PlayScenarioOnTileActivation::scenario);
      });

  // Activating and deactivating an area are separate types with one field each, unlike
  // ScenarioActivation, where a single type carries the choice in m_Activate.
  registry.RegisterComponent<ScenarioActivateInteractableArea>(
      "ScenarioActivateInteractableArea", [](FieldSet<ScenarioActivateInteractableArea>& f) {
        f.Field("m_InteractableArea", &ScenarioActivateInteractableArea::m_InteractableArea);
      });
  registry.RegisterComponent<ScenarioDeactivateInteractableArea>(
      "ScenarioDeactivateInteractableArea", [](FieldSet<ScenarioDeactivateInteractableArea>& f) {
        f.Field("m_InteractableArea", &ScenarioDeactivateInteractableArea::m_InteractableArea);
      });
  registry.RegisterComponent<ScenarioActivation>("ScenarioActivation", [](FieldSet<ScenarioActivation>& f) {
    f.Field("m_Objects", &ScenarioActivation::m_Objects)
        .Optional("m_Activate", &ScenarioActivation::m_Activate);
  });
  // The two triggers are independent options, so content may give either, both or neither.
  registry.RegisterComponent<ScenarioAnimation>("ScenarioAnimation", [](FieldSet<ScenarioAnimation>& f) {
    f.Field("animator", &ScenarioAnimation::animator)
        .Optional("triggerPlay", &ScenarioAnimation::triggerPlay)
        .Optional("triggerEnd", &ScenarioAnimation::triggerEnd);
  });
  registry.RegisterComponent<ScenarioDelay>("ScenarioDelay", [](FieldSet<ScenarioDelay>& f) {
    f.Field("m_DelayInSeconds", &ScenarioDelay::m_DelayInSeconds);
  });
  // The three follower steps name their track field differently: m_StartTrack here, startTrack in
  // the layer step and m_CircuitTrack in the object step. Content copied from one step to another
  // needs that field renamed.
  registry.RegisterComponent<ScenarioFollowerAnimator>(
      "ScenarioFollowerAnimator", [](FieldSet<ScenarioFollowerAnimator>& f) {
        f.Field("m_StartTrack", &ScenarioFollowerAnimator::m_StartTrack)
            .Field("m_TriggerName", &ScenarioFollowerAnimator::m_TriggerName);
      });
  registry.RegisterComponent<ScenarioFollowerEnableAnimationLayer>(
      "ScenarioFollowerEnableAnimationLayer", [](FieldSet<ScenarioFollowerEnableAnimationLayer>& f) {
        f.Field("startTrack", &ScenarioFollowerEnableAnimationLayer::startTrack)
            .Field("layerName", &ScenarioFollowerEnableAnimationLayer::layerName)
            .Optional("enableLayer", &ScenarioFollowerEnableAnimationLayer::enableLayer);
      });
  registry.RegisterComponent<ScenarioFollowerObject>(
      "ScenarioFollowerObject", [](FieldSet<ScenarioFollowerObject>& f) {
        f.Field("m_CircuitTrack", &ScenarioFollowerObject::m_CircuitTrack);
      });
  registry.RegisterComponent<ScenarioFXAnim>(
      "ScenarioFXAnim", [](FieldSet<ScenarioFXAnim>& f) { f.Field("m_FXAnim", &ScenarioFXAnim::m_FXAnim); });
  registry.RegisterComponent<ScenarioParticles>("ScenarioParticles", [](FieldSet<ScenarioParticles>& f) {
    f.Optional("m_PlayAtEnd", &ScenarioParticles::m_PlayAtEnd)
        .Field("m_ParticleSystems", &ScenarioParticles::m_ParticleSystems);
  });
  // Unlike ScenarioUnlockTile, this step binds a direction as well, and its tile is not optional.
  registry.RegisterComponent<ScenarioTriggerTileUnlock>(
      "ScenarioTriggerTileUnlock", [](FieldSet<ScenarioTriggerTileUnlock>& f) {
        f.Field("m_Tile", &ScenarioTriggerTileUnlock::m_Tile)
            .Field("m_Direction", &ScenarioTriggerTileUnlock::m_Direction)
            .Optional("m_Delay", &ScenarioTriggerTileUnlock::m_Delay);
      });
  // Both actions are optional, so a step may carry a start action, an end action, both or neither.
  registry.RegisterComponent<ScenarioCallback>("ScenarioCallback", [](FieldSet<ScenarioCallback>& f) {
    f.Optional("startAction", &ScenarioCallback::startAction)
        .Optional("endAction", &ScenarioCallback::endAction);
  });
  // The tile is optional here, while ScenarioUnlockTiles binds its tile list with Field.
  registry.RegisterComponent<ScenarioUnlockTile>("ScenarioUnlockTile", [](FieldSet<ScenarioUnlockTile>& f) {
    f.Optional("m_Tile", &ScenarioUnlockTile::m_Tile);
  });
  registry.RegisterComponent<ScenarioUnlockTiles>(
      "ScenarioUnlockTiles", [](FieldSet<ScenarioUnlockTiles>& f) {
        f.Optional("m_DelayBetweenActivation", &ScenarioUnlockTiles::m_DelayBetweenActivation)
            .Field("m_Tiles", &ScenarioUnlockTiles::m_Tiles);
      });
  // The start track and the way points are bound with Field; only the speed may be left out.
  registry.RegisterComponent<ScenarioWayPointsFollower>(
      "ScenarioWayPointsFollower", [](FieldSet<ScenarioWayPointsFollower>& f) {
        f.Optional("m_Speed", &ScenarioWayPointsFollower::m_Speed)
            .Field("m_StartTrack", &ScenarioWayPointsFollower::m_StartTrack)
            .Field("m_WayPoints", &ScenarioWayPointsFollower::m_WayPoints);
      });
}

}  // namespace pellora
