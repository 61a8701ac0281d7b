/*
 * Tells the type registry which goal, goal display and goal reaction components content can
 * create, and which of their members it can fill. Most registrations pair a type name with a
 * callback that receives a FieldSet and binds field names to member pointers. The names are plain
 * strings, separate from the C++ identifiers, so renaming a member does not rename its content
 * field. The callbacks only describe members; checks for null references are left to the
 * components, as in InteractableAreaGoal::OnAwake.
 */
#include "game/progression/GoalsContent.h"

#include "engine/anim/Animator.h"
#include "game/facilities/PickableObjectSlot.h"
#include "game/progression/BoatAnimationProgression.h"
#include "game/progression/CallbackGoalReaction.h"
#include "game/progression/CircuitEndGoal.h"
#include "game/progression/CircuitPanelGoalProxy.h"
#include "game/progression/CompositeGoal.h"
#include "game/progression/CompositeGoalAnimator.h"
#include "game/progression/GoalDependentTriggerZone.h"
#include "game/progression/GoalReactionAnimation.h"
#include "game/progression/GoalReactionEndWorld.h"
#include "game/progression/GoalReactionResources.h"
#include "game/progression/GoalReactionResourcesVisual.h"
#include "game/progression/GoalReactionScenario.h"
#include "game/progression/InteractableAreaGoal.h"
#include "game/progression/PickableObjectGoal.h"
#include "game/progression/ResourceDestroyedGoal.h"
#include "game/progression/ResourceGoal.h"
#include "game/progression/ResourceGoalZone.h"
#include "game/progression/ResourceHitGoal.h"
#include "game/progression/Scenario.h"
#include "game/progression/StartPathTravelGoalReaction.h"
#include "game/progression/TileUnlockedGoal.h"
#include "game/progression/TravelEndGoal.h"
#include "game/transport/Traveller.h"
#include "game/resources/Resource.h"
#include "game/resources/ResourceAnimationPlayerToTile.h"
#include "game/transport/Track.h"
#include "game/unlock/InteractableArea.h"
#include "game/unlock/ResourceGoalPanel.h"
#include "game/unlock/UnlockZoneGroup.h"
#include "game/world/WorldContent.h"

namespace pellora {

using engine::content::FieldSet;

namespace {

// Binds the composite goal that a reaction answers to. The member is looked up through R, so the
// template fits any component with an accessible m_CompositeGoal. It returns nothing, so further
// fields need a new statement on f instead of a chained call.
template <class R>
void DeclareReaction(FieldSet<R>& f) {
  f.Field("m_CompositeGoal", &R::m_CompositeGoal);
}

}  // namespace

// The callbacks capture nothing, so they stay valid after this function returns.
void RegisterGoalsContent(engine::content::TypeRegistry& registry) {
  registry.RegisterComponent<CompositeGoal>("CompositeGoal", [](FieldSet<CompositeGoal>& f) {
    f.Field("dependencyGoals", &CompositeGoal::dependencyGoals);
  });
  registry.RegisterComponent<CircuitEndGoal>("CircuitEndGoal", [](FieldSet<CircuitEndGoal>& f) {
    f.Field("firstTrack", &CircuitEndGoal::firstTrack);
  });
  registry.RegisterComponent<GoalDependentTriggerZone>("GoalDependentTriggerZone",
                                                       [](FieldSet<GoalDependentTriggerZone>& f) {
                                                         f.Field("goal", &GoalDependentTriggerZone::goal);
                                                       });
  // The area is bound with Field, not Optional: without it OnAwake logs an error and the goal
  // never completes. The same holds for the slot of PickableObjectGoal, the resource of
  // ResourceDestroyedGoal and the zone of ResourceGoal.
  registry.RegisterComponent<InteractableAreaGoal>("InteractableAreaGoal", [](FieldSet<InteractableAreaGoal>& f) {
    f.Field("interactableArea", &InteractableAreaGoal::interactableArea);
  });
  registry.RegisterComponent<PickableObjectGoal>("PickableObjectGoal", [](FieldSet<PickableObjectGoal>& f) {
    f.Field("slot", &PickableObjectGoal::slot);
  });
  registry.RegisterComponent<ResourceDestroyedGoal>("ResourceDestroyedGoal", [](FieldSet<ResourceDestroyedGoal>& f) {
    f.Field("resource", &ResourceDestroyedGoal::resource);
  });
  registry.RegisterComponent<ResourceGoal>("ResourceGoal", [](FieldSet<ResourceGoal>& f) {
    f.Field("resourceGoalZone", &ResourceGoal::resourceGoalZone);
  });
  registry.RegisterComponent<ResourceHitGoal>("ResourceHitGoal", [](FieldSet<ResourceHitGoal>& f) {
    f.Field("resource", &ResourceHitGoal::resource).Optional("doNotRespawn", &ResourceHitGoal::doNotRespawn);
  });
  // Registered without a callback, so this registration gives content no fields to set.
  registry.RegisterComponent<TileUnlockedGoal>("TileUnlockedGoal");
  registry.RegisterComponent<TravelEndGoal>("TravelEndGoal", [](FieldSet<TravelEndGoal>& f) {
    f.Field("traveller", &TravelEndGoal::traveller);
  });
  // A null resourcePanelPosition or endResourceAnimationPosition falls back to the zone's own
  // transform, and without resourceAnimationPlayerToTile the flight callback runs at once. The
  // currency list has no such substitute: an empty one counts as fully delivered when the zone
  // initialises.
  registry.RegisterComponent<ResourceGoalZone>("ResourceGoalZone", [](FieldSet<ResourceGoalZone>& f) {
    f.Field("currencyObjectives_", &ResourceGoalZone::currencyObjectives_)
        .Optional("m_ObjectiveLabelTemplate", &ResourceGoalZone::m_ObjectiveLabelTemplate)
        .Optional("resourcePanelPosition", &ResourceGoalZone::resourcePanelPosition)
        .Optional("endResourceAnimationPosition", &ResourceGoalZone::endResourceAnimationPosition)
        .Optional("resourceAnimationPlayerToTile", &ResourceGoalZone::resourceAnimationPlayerToTile);
  });
  registry.RegisterComponent<CircuitPanelGoalProxy>("CircuitPanelGoalProxy", [](FieldSet<CircuitPanelGoalProxy>& f) {
    f.Field("m_CompositeGoal", &CircuitPanelGoalProxy::m_CompositeGoal)
        .Field("m_ResourceGoalPanel", &CircuitPanelGoalProxy::m_ResourceGoalPanel)
        .Optional("m_IconTag", &CircuitPanelGoalProxy::m_IconTag)
        .Optional("m_DisableIconOnGoalComplete", &CircuitPanelGoalProxy::m_DisableIconOnGoalComplete);
  });
  registry.RegisterComponent<CompositeGoalAnimator>("CompositeGoalAnimator", [](FieldSet<CompositeGoalAnimator>& f) {
    f.Field("compositeGoal", &CompositeGoalAnimator::compositeGoal)
        .Field("animator", &CompositeGoalAnimator::animator)
        .Field("stateParameterName", &CompositeGoalAnimator::stateParameterName)
        .Optional("delay", &CompositeGoalAnimator::delay);
  });

  registry.RegisterComponent<GoalReactionAnimation>("GoalReactionAnimation", [](FieldSet<GoalReactionAnimation>& f) {
    DeclareReaction(f);
    f.Field("m_Animator", &GoalReactionAnimation::m_Animator).Field("TriggerName", &GoalReactionAnimation::TriggerName);
  });
  // The shared goal is the one field bound for this reaction, so the template instance itself
  // serves as the callback.
  registry.RegisterComponent<GoalReactionEndWorld>("GoalReactionEndWorld", &DeclareReaction<GoalReactionEndWorld>);
  // The delay and the animation may be left out; their members start as 0 and null.
  // GoalReactionResourcesVisual reads the same m_CurrenciesRewards list for its labels, so a
  // change to the rewards in content also changes what is shown.
  registry.RegisterComponent<GoalReactionResources>("GoalReactionResources", [](FieldSet<GoalReactionResources>& f) {
    DeclareReaction(f);
    f.Field("m_CurrenciesRewards", &GoalReactionResources::m_CurrenciesRewards)
        .Optional("m_ResourceAnimation", &GoalReactionResources::m_ResourceAnimation)
        .Optional("m_StartTransform", &GoalReactionResources::m_StartTransform)
        .Optional("m_DelayBeforeGoal", &GoalReactionResources::m_DelayBeforeGoal);
  });
  // Awake subscribes through goalReaction, and logs an error and stops when it is null. With no
  // labelResourceReward the sequence still waits once per reward but spawns nothing.
  registry.RegisterComponent<GoalReactionResourcesVisual>(
      "GoalReactionResourcesVisual", [](FieldSet<GoalReactionResourcesVisual>& f) {
        f.Field("goalReaction", &GoalReactionResourcesVisual::goalReaction)
            .Optional("transformApparition", &GoalReactionResourcesVisual::transformApparition)
            .Optional("labelResourceReward", &GoalReactionResourcesVisual::labelResourceReward);
      });
  // A null m_Scenario is reported when the goal completes, since the check sits in OnGoalComplete
  // and not in a wake-up step.
  registry.RegisterComponent<GoalReactionScenario>("GoalReactionScenario", [](FieldSet<GoalReactionScenario>& f) {
    DeclareReaction(f);
    f.Field("m_Scenario", &GoalReactionScenario::m_Scenario);
  });
  // This reaction and CallbackGoalReaction bind a member called goal instead of m_CompositeGoal,
  // so DeclareReaction does not fit them and content must use the other field name.
  registry.RegisterComponent<StartPathTravelGoalReaction>(
      "StartPathTravelGoalReaction", [](FieldSet<StartPathTravelGoalReaction>& f) {
        f.Field("firstTrack", &StartPathTravelGoalReaction::firstTrack).Field("goal", &StartPathTravelGoalReaction::goal);
      });
  registry.RegisterComponent<CallbackGoalReaction>("CallbackGoalReaction", [](FieldSet<CallbackGoalReaction>& f) {
    f.Field("goal", &CallbackGoalReaction::goal)
        .Optional("delayInSeconds", &CallbackGoalReaction::delayInSeconds)
        .Field("action", &CallbackGoalReaction::action);
  });
  registry.RegisterComponent<BoatAnimationProgression>("BoatAnimationProgression",
                                                       [](FieldSet<BoatAnimationProgression>& f) {
                                                         f.Field("unlockZoneGroup", &BoatAnimationProgression::unlockZoneGroup)
                                                             .Field("animator", &BoatAnimationProgression::animator)
                                                             .Field("stateParameterName",
                                                                    &BoatAnimationProgression::stateParameterName)
                                                             .Optional("stateCount", &BoatAnimationProgression::stateCount);
                                                       });
}

}  // namespace pellora
