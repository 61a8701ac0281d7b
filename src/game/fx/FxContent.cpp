/*
 * Binds the authored keys of the feedback components and of the animator controller asset to their
 * C++ members. Each registration gives the loader a content name and, where there is something to
 * author, a function that fills a field set with keys and member pointers. Values that need more
 * than a plain copy go through Custom readers, which report failure by returning false. State that
 * a component works out at run time is not bound.
 */
#include "game/fx/FxContent.h"

#include "engine/content/AnimationFields.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/fx/AnimatorControllerAsset.h"
#include "game/fx/BumpAnim.h"
#include "game/fx/CallbackAnimationEvent.h"
#include "game/fx/CandleCharacterAnimator.h"
#include "game/fx/CanvasCulling.h"
#include "game/fx/DeactivateAtEndAnimation.h"
#include "game/fx/FixHeight.h"
#include "game/fx/GummyBearSlot.h"
#include "game/fx/PropsMover.h"
#include "game/fx/PropsRotator.h"
#include "game/fx/ShopCharacterAnimator.h"
#include "game/fx/FXAnimVariants.h"
#include "game/fx/FeedbackEvent.h"

// Content writes the event type as a word, and this table gives the value for it. The
// specialisation has to stand before RegisterFxContent, whose m_EventType binding relies on it:
// C++ does not allow a template to be specialised after its first use.
template <>
struct engine::content::EnumNames<pellora::EEventTypeResource> {
  static constexpr std::pair<const char*, pellora::EEventTypeResource> values[] = {
      {"OnHit", pellora::EEventTypeResource::OnHit}};
};
// The tile events have an enum and a table of their own, so a resource's "OnHit" is not a name for
// a tile event. A new enumerator needs a row here before content can use it.
template <>
struct engine::content::EnumNames<pellora::EEventTypeTile> {
  static constexpr std::pair<const char*, pellora::EEventTypeTile> values[] = {
      {"OnUnlock", pellora::EEventTypeTile::OnUnlock}};
};

namespace pellora {

using engine::content::FieldSet;

void RegisterFxContent(engine::content::TypeRegistry& registry) {
  // Animators and the controllers they play.
  registry.RegisterAsset<AnimatorControllerAsset>("AnimatorController", [](FieldSet<AnimatorControllerAsset>& f) {
    // The asset is read as a whole by the engine's own parser. A non-null controller ends the
    // return expression at once; ctx.Fail runs only for a null one and passes on the text in why.
    f.Custom("controller", true,
             [](const engine::content::Json& j, AnimatorControllerAsset& asset, engine::content::ReadContext& ctx) {
               std::string why;
               asset.controller = engine::AnimatorController::FromJson(j, why);
               return asset.controller != nullptr || ctx.Fail(why);
             });
  });
  registry.RegisterComponent<engine::Animator>("Animator", [](FieldSet<engine::Animator>& f) {
    f.Custom("controller", true,
             [](const engine::content::Json& j, engine::Animator& animator, engine::content::ReadContext& ctx) {
               AnimatorControllerAsset* asset = nullptr;
               if (!engine::content::ReadValue(j, asset, ctx)) return false;
               // Two cases are told apart here. A reference that cannot be read has already
               // returned false above, while one that reads as null gets this far and must be
               // stopped before asset->controller dereferences it.
               if (asset == nullptr) return ctx.Fail("an animator needs a controller");
               animator.SetController(asset->controller);
               return true;
             });
  });
  registry.RegisterComponent<ScaleAnim>("ScaleAnim", [](FieldSet<ScaleAnim>& f) {
    // The duration is the one value a scale animation has to state. The header's defaults for the
    // rest are a base scale of 0, a linear curve and no custom end scale, so the object grows from
    // nothing to its own authored scale.
    f.Field("m_Duration", &ScaleAnim::m_Duration)
        .Optional("m_BaseScale", &ScaleAnim::m_BaseScale)
        .Optional("m_Percentage", &ScaleAnim::m_Percentage)
        .Optional("m_Curve", &ScaleAnim::m_Curve)
        .Optional("m_CustomEndScale", &ScaleAnim::m_CustomEndScale)
        .Optional("endScale", &ScaleAnim::endScale);
  });
  registry.RegisterComponent<CanvasGroupAlphaAnim>("CanvasGroupAlphaAnim", [](FieldSet<CanvasGroupAlphaAnim>& f) {
    f.Field("canvasGroup", &CanvasGroupAlphaAnim::canvasGroup)
        .Field("duration", &CanvasGroupAlphaAnim::duration)
        .Field("startAlpha", &CanvasGroupAlphaAnim::startAlpha)
        .Field("endAlpha", &CanvasGroupAlphaAnim::endAlpha)
        .Optional("curve", &CanvasGroupAlphaAnim::curve);
  });
  registry.RegisterComponent<ColorAnim>("ColorAnim", [](FieldSet<ColorAnim>& f) {
    // Both colours start as opaque white in the header, so an animation that kept the defaults
    // would fade from white to white and show nothing.
    f.Field("graphic", &ColorAnim::graphic)
        .Field("duration", &ColorAnim::duration)
        .Field("startColor", &ColorAnim::startColor)
        .Field("endColor", &ColorAnim::endColor)
        .Optional("curve", &ColorAnim::curve);
  });
  registry.RegisterComponent<RotateAnim>("RotateAnim", [](FieldSet<RotateAnim>& f) {
    f.Field("m_Duration", &RotateAnim::m_Duration)
        .Field("m_BaseLocalRotation", &RotateAnim::m_BaseLocalRotation)
        .Field("m_EndLocalRotation", &RotateAnim::m_EndLocalRotation)
        .Optional("m_Curve", &RotateAnim::m_Curve);
  });
  registry.RegisterComponent<TransformAnim>("TransformAnim", [](FieldSet<TransformAnim>& f) {
    // Only the offset is authored. The start and end of a run are private to the component, since
    // they depend on where the object stands when the run begins.
    f.Field("m_Duration", &TransformAnim::m_Duration)
        .Field("m_LocalOffset", &TransformAnim::m_LocalOffset)
        .Optional("m_Curve", &TransformAnim::m_Curve);
  });
  registry.RegisterComponent<BumpAnim>("BumpAnim", [](FieldSet<BumpAnim>& f) {
    f.Optional("m_Reference", &BumpAnim::m_Reference)
        .Field("m_ScaleRange", &BumpAnim::m_ScaleRange)
        .Field("m_Duration", &BumpAnim::m_Duration)
        .Optional("m_ScaleUp", &BumpAnim::m_ScaleUp)
        .Optional("m_ScaleDown", &BumpAnim::m_ScaleDown);
  });
  registry.RegisterComponent<FeedbackEventResource>("FeedbackEventResource", [](FieldSet<FeedbackEventResource>& f) {
    // The animation may be left out, because FeedbackEvent::Play then looks for an FXAnim on the
    // same object. Although written with the derived class, &FeedbackEventResource::m_Feedbacks
    // has the type of a pointer to a member of FeedbackEvent, so the field set has to accept
    // members of a base class.
    f.Optional("m_Feedbacks", &FeedbackEventResource::m_Feedbacks)
        .Optional("m_EventType", &FeedbackEventResource::m_EventType);
  });
  registry.RegisterComponent<CanvasCulling>("CanvasCulling", [](FieldSet<CanvasCulling>& f) {
    f.Field("cullingTargetRenderer", &CanvasCulling::cullingTargetRenderer)
        .Optional("canvases", &CanvasCulling::canvases)
        .Optional("raycasters", &CanvasCulling::raycasters)
        .Optional("animators", &CanvasCulling::animators);
  });
  // Scene helpers.
  registry.RegisterComponent<FixHeight>("FixHeight");
  registry.RegisterComponent<DeactivateAtEndAnimation>("DeactivateAtEndAnimation", [](FieldSet<DeactivateAtEndAnimation>& f) {
    f.Field("m_DeactivateObjects", &DeactivateAtEndAnimation::m_DeactivateObjects);
  });
  // Its callbacks are bound by whoever builds it (bound operations are not authored yet).
  registry.RegisterComponent<CallbackAnimationEvent>("CallbackAnimationEvent");
  registry.RegisterComponent<CandleCharacterAnimator>("CandleCharacterAnimator", [](FieldSet<CandleCharacterAnimator>& f) {
    f.Field("animator", &CandleCharacterAnimator::animator)
        .Field("firstStateParameterName", &CandleCharacterAnimator::firstStateParameterName)
        .Field("firstStateValue", &CandleCharacterAnimator::firstStateValue);
  });
  registry.RegisterComponent<ShopCharacterAnimator>("ShopCharacterAnimator", [](FieldSet<ShopCharacterAnimator>& f) {
    // Awake hashes both trigger names once, so they must be filled in before it runs; a name
    // changed afterwards has no effect.
    f.Field("animator", &ShopCharacterAnimator::animator)
        .Field("triggerIdle", &ShopCharacterAnimator::triggerIdle)
        .Field("triggerWelcome", &ShopCharacterAnimator::triggerWelcome);
  });
  registry.RegisterComponent<GummyBearSlot>("GummyBearSlot", [](FieldSet<GummyBearSlot>& f) {
    f.Field("followerTransform", &GummyBearSlot::followerTransform);
  });
  registry.RegisterComponent<PropsMover>("PropsMover", [](FieldSet<PropsMover>& f) {
    // The waypoint list, the index and the direction are public too but are not bound, as Reset
    // rebuilds them from the path on Start. Without isLooping the prop goes back and forth.
    f.Field("props", &PropsMover::props)
        .Field("pathContainer", &PropsMover::pathContainer)
        .Field("speed", &PropsMover::speed)
        .Optional("isLooping", &PropsMover::isLooping);
  });
  registry.RegisterComponent<PropsRotator>("PropsRotator", [](FieldSet<PropsRotator>& f) { f.Field("speed", &PropsRotator::speed); });
  registry.RegisterComponent<FeedbackEventTile>("FeedbackEventTile", [](FieldSet<FeedbackEventTile>& f) {
    f.Optional("m_Feedbacks", &FeedbackEventTile::m_Feedbacks).Optional("m_EventType", &FeedbackEventTile::m_EventType);
  });
}

}  // namespace pellora
