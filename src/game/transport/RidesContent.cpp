/*
 * Tells the content loader which ride components exist and which of their members authored data
 * may fill. Each registration pairs a component name with a function that binds field names to
 * member pointers. Field marks a value the data has to give, while Optional leaves the member at
 * its default when the data is silent. The names in quotes are what authored data refers to, so
 * renaming a C++ member is harmless here, but changing a quoted name breaks the content that uses
 * it.
 */
#include "game/transport/RidesContent.h"

#include "engine/anim/Animator.h"
#include "engine/content/AnimationFields.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/transport/PlayerRides.h"
#include "game/transport/Slingshot.h"
#include "game/transport/SlingshotAnimationEvent.h"
#include "game/transport/SlingshotBand.h"
#include "game/transport/SlingshotUser.h"
#include "game/transport/Zipline.h"
#include "game/transport/ZiplineGroup.h"
#include "game/transport/ZiplineTooltipSpawner.h"
#include "game/transport/ZiplineUser.h"
#include "game/transport/ZiplineUserAnimator.h"
#include "game/unlock/InteractableArea.h"

namespace pellora {

using engine::content::FieldSet;

void RegisterRidesContent(engine::content::TypeRegistry& registry) {
  // A zipline's anchors are optional to the loader: one without both is reported by the zipline itself
  // and left closed, instead of failing the whole world.
  registry.RegisterComponent<ZiplineGroup>("ZiplineGroup", [](FieldSet<ZiplineGroup>& f) {
    f.Optional("ziplinesActivated", &ZiplineGroup::ziplinesActivated);
  });
  registry.RegisterComponent<Zipline>("Zipline", [](FieldSet<Zipline>& f) {
    // All of these are optional, so each one left out keeps the default from the class and must be
    // handled by the zipline at run time.
    f.Optional("group", &Zipline::group)
        .Optional("normalizeDistance", &Zipline::normalizeDistance)
        .Optional("distanceUnit", &Zipline::distanceUnit)
        .Optional("bendCurveHeight", &Zipline::bendCurveHeight)
        .Optional("bendCurve", &Zipline::bendCurve)
        .Optional("pointA", &Zipline::pointA)
        .Optional("interactableAreaA", &Zipline::interactableAreaA)
        .Optional("pointB", &Zipline::pointB)
        .Optional("interactableAreaB", &Zipline::interactableAreaB)
        .Optional("pointsPrecision", &Zipline::pointsPrecision)
        .Optional("lineRenderer", &Zipline::lineRenderer);
  });
  registry.RegisterComponent<ZiplineUser>("ZiplineUser", [](FieldSet<ZiplineUser>& f) {
    // The pivot is the only field the data has to give; speeds and handlebar fall back to what the
    // class declares.
    f.Optional("speedOnZipline", &ZiplineUser::speedOnZipline)
        .Optional("walkingSpeed", &ZiplineUser::walkingSpeed)
        .Optional("powerupSpeedOnZipline", &ZiplineUser::powerupSpeedOnZipline)
        .Optional("powerupWalkingSpeed", &ZiplineUser::powerupWalkingSpeed)
        .Field("pivot", &ZiplineUser::pivot)
        .Optional("handlebar", &ZiplineUser::handlebar);
  });
  registry.RegisterComponent<ZiplineUserAnimator>(
      "ZiplineUserAnimator", [](FieldSet<ZiplineUserAnimator>& f) {
        // The user and the animator are required since this component links the two, while the
        // trigger names can stay at their defaults.
        f.Field("ziplineUser", &ZiplineUserAnimator::ziplineUser)
            .Field("animator", &ZiplineUserAnimator::animator)
            .Optional("triggerIdle", &ZiplineUserAnimator::triggerIdle)
            .Optional("triggerWalk", &ZiplineUserAnimator::triggerWalk)
            .Optional("triggerZip", &ZiplineUserAnimator::triggerZip);
      });
  registry.RegisterComponent<ZiplineTooltipSpawner>(
      "ZiplineTooltipSpawner", [](FieldSet<ZiplineTooltipSpawner>& f) {
        // Only the offset may be left out; the zipline, the area and the template have to be
        // given.
        f.Field("zipline", &ZiplineTooltipSpawner::zipline)
            .Field("interactableArea", &ZiplineTooltipSpawner::interactableArea)
            .Field("tooltipTemplate", &ZiplineTooltipSpawner::tooltipTemplate)
            .Optional("tooltipOffset", &ZiplineTooltipSpawner::tooltipOffset);
      });
  // Registered without a field function because the relay has no authored data: it only passes the
  // animation's shot on.
  registry.RegisterComponent<SlingshotAnimationEvent>("SlingshotAnimationEvent");
  registry.RegisterComponent<Slingshot>("Slingshot", [](FieldSet<Slingshot>& f) {
    // The area, slot and target are required because Slingshot::IsReady is false without any one
    // of them. The animation parts may be missing: with no animation event the user counts the
    // shot as fired at once, and the launch waits only for the shortest arming of 0.75 s.
    f.Field("interactableArea", &Slingshot::interactableArea)
        .Field("slingshotSlot", &Slingshot::slingshotSlot)
        .Optional("slingshotAnimator", &Slingshot::slingshotAnimator)
        .Optional("slingshotTriggerName", &Slingshot::slingshotTriggerName)
        .Optional("slingshotAnimationEvent", &Slingshot::slingshotAnimationEvent)
        .Optional("trajectorySpeed", &Slingshot::trajectorySpeed)
        .Optional("trajectoryCurve", &Slingshot::trajectoryCurve)
        .Optional("trajectoryHeight", &Slingshot::trajectoryHeight)
        .Field("targetTransform", &Slingshot::targetTransform);
  });
  registry.RegisterComponent<SlingshotUser>("SlingshotUser", [](FieldSet<SlingshotUser>& f) {
    // Launching needs the pivot, since UseSlingshot returns at once without it. A missing handle
    // is replaced by the pivot, and missing particles are simply not played at landing.
    f.Field("pivot", &SlingshotUser::pivot)
        .Optional("handle", &SlingshotUser::handle)
        .Optional("landingParticles", &SlingshotUser::landingParticles);
  });
  registry.RegisterComponent<SlingshotBand>("SlingshotBand", [](FieldSet<SlingshotBand>& f) {
    // The slingshot may be left out because the band then looks for one among its parents. Without
    // a tip or the line renderer the pouch still moves, but no elastic is drawn.
    f.Optional("slingshot", &SlingshotBand::slingshot)
        .Field("pouch", &SlingshotBand::pouch)
        .Optional("leftTip", &SlingshotBand::leftTip)
        .Optional("rightTip", &SlingshotBand::rightTip)
        .Optional("lineRenderer", &SlingshotBand::lineRenderer)
        .Optional("pullDistance", &SlingshotBand::pullDistance)
        .Optional("pullSeconds", &SlingshotBand::pullSeconds)
        .Optional("releaseSeconds", &SlingshotBand::releaseSeconds);
  });
  registry.RegisterComponent<PlayerRides>("PlayerRides", [](FieldSet<PlayerRides>& f) {
    // Both users are required here, although PlayerRides itself copes with either one being null.
    f.Field("m_ZiplineUser", &PlayerRides::m_ZiplineUser)
        .Field("m_SlingshotUser", &PlayerRides::m_SlingshotUser);
  });
}

}  // namespace pellora
