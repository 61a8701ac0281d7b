/*
 * Tells the content loader how to fill the engine's drawing, camera, light and interface
 * components from authored data. Public members are bound directly by member pointer, while state
 * kept behind a setter goes through the Setter helper, which reads a value and hands it to the
 * component. The enum tables come first because the bindings below turn words into enum values
 * through them.
 */
#include "game/fx/RenderContent.h"

#include <string>
#include <type_traits>
#include <utility>

#include "engine/content/FieldReaders.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/Billboard.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"

// The words content may use for a mesh renderer's material. They are separate strings, so renaming
// an enumerator in C++ leaves existing content readable as long as its string here stays the same.
template <>
struct engine::content::EnumNames<engine::MeshMaterial> {
  static constexpr std::pair<const char*, engine::MeshMaterial> values[] = {
      {"Lit", engine::MeshMaterial::Lit},
      {"Unlit", engine::MeshMaterial::Unlit},
      {"Transparent", engine::MeshMaterial::Transparent}};
};

// Must come before the Canvas registration, which binds renderMode: a specialisation that follows
// the first use of the template is ill-formed.
template <>
struct engine::content::EnumNames<engine::RenderMode> {
  static constexpr std::pair<const char*, engine::RenderMode> values[] = {
      {"ScreenSpaceOverlay", engine::RenderMode::ScreenSpaceOverlay}, {"WorldSpace", engine::RenderMode::WorldSpace}};
};
// Each name puts the vertical place first and the horizontal one second, so text at the bottom
// right is "LowerRight".
template <>
struct engine::content::EnumNames<engine::Alignment> {
  static constexpr std::pair<const char*, engine::Alignment> values[] = {
      {"UpperLeft", engine::Alignment::UpperLeft},     {"UpperCenter", engine::Alignment::UpperCenter},
      {"UpperRight", engine::Alignment::UpperRight},   {"MiddleLeft", engine::Alignment::MiddleLeft},
      {"MiddleCenter", engine::Alignment::MiddleCenter}, {"MiddleRight", engine::Alignment::MiddleRight},
      {"LowerLeft", engine::Alignment::LowerLeft},     {"LowerCenter", engine::Alignment::LowerCenter},
      {"LowerRight", engine::Alignment::LowerRight}};
};
// Used by the "imageType" key of Image, whose C++ member is called just type.
template <>
struct engine::content::EnumNames<engine::ImageType> {
  static constexpr std::pair<const char*, engine::ImageType> values[] = {
      {"Simple", engine::ImageType::Simple}, {"Sliced", engine::ImageType::Sliced}, {"Filled", engine::ImageType::Filled}};
};
// Names for the "fillMethod" key of Image, which is authored apart from "imageType": choosing a
// method here does not by itself make the image "Filled".
template <>
struct engine::content::EnumNames<engine::FillMethod> {
  static constexpr std::pair<const char*, engine::FillMethod> values[] = {
      {"Horizontal", engine::FillMethod::Horizontal},
      {"Vertical", engine::FillMethod::Vertical},
      {"Radial360", engine::FillMethod::Radial360}};
};

namespace pellora {

using engine::content::FieldSet;
using engine::content::Json;
using engine::content::ReadContext;

namespace {

// The renderer keeps its state behind setters (they bump its version), so its fields are read through them.
template <class C, class Base, class V>
  requires std::is_base_of_v<Base, C>
void Setter(FieldSet<C>& f, const char* name, bool required, void (Base::*set)(V)) {
  // The member pointer is captured by value, so the stored reader stays valid after Setter has
  // returned. Base is deduced from that pointer and may be a base class of C, which lets one
  // setter serve several components.
  f.Custom(name, required, [set](const Json& j, C& r, ReadContext& ctx) {
    // A setter may take its argument by const reference; stripping the reference and const gives a
    // local object that can be read into. The type therefore has to be default-constructible.
    std::remove_cvref_t<V> v{};
    // A value that cannot be read ends here, before the setter is called, so the component keeps
    // what it had.
    if (!engine::content::ReadValue(j, v, ctx)) return false;
    (r.*set)(std::move(v));
    return true;
  });
}

}  // namespace

// The strings below are what content is written with. Changing one breaks the content that uses
// it, whereas a C++ member can be renamed freely if its string is kept.
void RegisterRenderContent(engine::content::TypeRegistry& registry) {
  registry.RegisterComponent<engine::MeshRenderer>("MeshRenderer", [](FieldSet<engine::MeshRenderer>& f) {
    // The mesh is the one required key in this function; the other bindings pass false to Setter
    // or use Optional.
    Setter(f, "mesh", true, &engine::MeshRenderer::SetMesh);
    Setter(f, "color", false, &engine::MeshRenderer::SetColor);
    Setter(f, "material", false, &engine::MeshRenderer::SetMaterial);
    Setter(f, "castShadows", false, &engine::MeshRenderer::SetCastShadows);
  });
  registry.RegisterComponent<engine::Camera>("Camera", [](FieldSet<engine::Camera>& f) {
    // The camera's settings are plain public members, so they are written directly and no setter
    // runs when they are read.
    f.Optional("fieldOfView", &engine::Camera::fieldOfView)
        .Optional("nearClipPlane", &engine::Camera::nearClipPlane)
        .Optional("farClipPlane", &engine::Camera::farClipPlane)
        .Optional("backgroundColor", &engine::Camera::backgroundColor)
        .Optional("skyColor", &engine::Camera::skyColor)
        .Optional("fogStart", &engine::Camera::fogStart)
        .Optional("fogEnd", &engine::Camera::fogEnd);
  });
  registry.RegisterComponent<engine::ParticleSystem>("ParticleSystem", [](FieldSet<engine::ParticleSystem>& f) {
    // Since each key is optional, an entry with no keys at all is still valid and gives a particle
    // system with the engine's defaults. Content needs to name only what differs.
    f.Optional("playOnAwake", &engine::ParticleSystem::playOnAwake)
        .Optional("looping", &engine::ParticleSystem::looping)
        .Optional("duration", &engine::ParticleSystem::duration)
        .Optional("emissionRate", &engine::ParticleSystem::emissionRate)
        .Optional("burstCount", &engine::ParticleSystem::burstCount)
        .Optional("maxParticles", &engine::ParticleSystem::maxParticles)
        .Optional("startLifetime", &engine::ParticleSystem::startLifetime)
        .Optional("startSpeed", &engine::ParticleSystem::startSpeed)
        .Optional("startSize", &engine::ParticleSystem::startSize)
        .Optional("endSize", &engine::ParticleSystem::endSize)
        .Optional("randomness", &engine::ParticleSystem::randomness)
        .Optional("startColor", &engine::ParticleSystem::startColor)
        .Optional("endColor", &engine::ParticleSystem::endColor)
        .Optional("gravity", &engine::ParticleSystem::gravity)
        .Optional("coneAngle", &engine::ParticleSystem::coneAngle)
        .Optional("shapeRadius", &engine::ParticleSystem::shapeRadius)
        .Optional("worldSpace", &engine::ParticleSystem::worldSpace);
  });
  registry.RegisterComponent<engine::TrailRenderer>("TrailRenderer", [](FieldSet<engine::TrailRenderer>& f) {
    // As with particles, content states only what differs from the defaults. Note that "time"
    // belongs to the trail here and has no link to "duration" of a particle system.
    f.Optional("time", &engine::TrailRenderer::time)
        .Optional("minVertexDistance", &engine::TrailRenderer::minVertexDistance)
        .Optional("startWidth", &engine::TrailRenderer::startWidth)
        .Optional("endWidth", &engine::TrailRenderer::endWidth)
        .Optional("emitting", &engine::TrailRenderer::emitting);
  });
  // Cables, elastics: points come from the component that owns the line, the look from the content.
  registry.RegisterComponent<engine::LineRenderer>("LineRenderer", [](FieldSet<engine::LineRenderer>& f) {
    f.Optional("useWorldSpace", &engine::LineRenderer::useWorldSpace)
        .Optional("loop", &engine::LineRenderer::loop)
        .Optional("startWidth", &engine::LineRenderer::startWidth)
        .Optional("endWidth", &engine::LineRenderer::endWidth)
        .Optional("startColor", &engine::LineRenderer::startColor)
        .Optional("endColor", &engine::LineRenderer::endColor);
  });
  registry.RegisterComponent<engine::VirtualCamera>("VirtualCamera", [](FieldSet<engine::VirtualCamera>& f) {
    // The targets and their offsets are separate optional keys, so content can give a target
    // without an offset, or author "follow" without "lookAt".
    f.Optional("priority", &engine::VirtualCamera::priority)
        .Optional("fieldOfView", &engine::VirtualCamera::fieldOfView)
        .Optional("follow", &engine::VirtualCamera::follow)
        .Optional("followOffset", &engine::VirtualCamera::followOffset)
        .Optional("lookAtOffset", &engine::VirtualCamera::lookAtOffset)
        .Optional("lookAt", &engine::VirtualCamera::lookAt)
        .Optional("minDistance", &engine::VirtualCamera::minDistance)
        .Optional("maxDistance", &engine::VirtualCamera::maxDistance)
        .Optional("damping", &engine::VirtualCamera::damping);
  });
  // Registered without a field function: there is nothing to author, and naming the component in
  // content is enough to add it.
  registry.RegisterComponent<engine::Billboard>("Billboard");
  registry.RegisterComponent<engine::CameraBrain>("CameraBrain", [](FieldSet<engine::CameraBrain>& f) {
    f.Optional("blendTime", &engine::CameraBrain::blendTime).Optional("ignoreTimeScale", &engine::CameraBrain::ignoreTimeScale);
  });

  // Interface: canvases (screen or world space), rectangles, groups, images and rich text.
  registry.RegisterComponent<engine::Canvas>("Canvas", [](FieldSet<engine::Canvas>& f) {
    f.Optional("renderMode", &engine::Canvas::renderMode).Optional("sortingOrder", &engine::Canvas::sortingOrder);
    // The scale factor goes through its setter, unlike the two members above. Setter returns
    // nothing, so it cannot be part of a chain of Optional calls and stands as a statement of its
    // own.
    Setter(f, "scaleFactor", false, &engine::Canvas::SetScaleFactor);
  });
  registry.RegisterComponent<engine::RectTransform>("RectTransform", [](FieldSet<engine::RectTransform>& f) {
    // The anchors and the pivot are written straight into the members, while position and size
    // below go through their setters. Moving either of those to a direct binding would skip
    // whatever the setter does besides storing.
    f.Optional("anchorMin", &engine::RectTransform::anchorMin)
        .Optional("anchorMax", &engine::RectTransform::anchorMax)
        .Optional("pivot", &engine::RectTransform::pivot);
    Setter(f, "anchoredPosition", false, &engine::RectTransform::SetAnchoredPosition);
    Setter(f, "sizeDelta", false, &engine::RectTransform::SetSizeDelta);
  });
  registry.RegisterComponent<engine::CanvasGroup>("CanvasGroup", [](FieldSet<engine::CanvasGroup>& f) {
    // Alpha alone has a setter here; the three flags that follow are plain members.
    Setter(f, "alpha", false, &engine::CanvasGroup::SetAlpha);
    f.Optional("interactable", &engine::CanvasGroup::interactable)
        .Optional("blocksRaycasts", &engine::CanvasGroup::blocksRaycasts)
        .Optional("ignoreParentGroups", &engine::CanvasGroup::ignoreParentGroups);
  });
  registry.RegisterComponent<engine::Image>("Image", [](FieldSet<engine::Image>& f) {
    // SetColor belongs to Graphic, so Setter is built with Image as the component and Graphic as
    // the base. Its constraint is checked when compiling: a component not derived from Graphic
    // would be rejected.
    Setter(f, "color", false, &engine::Graphic::SetColor);
    f.Optional("raycastTarget", &engine::Graphic::raycastTarget)
        .Optional("sprite", &engine::Image::sprite)
        .Optional("imageType", &engine::Image::type)
        .Optional("fillMethod", &engine::Image::fillMethod)
        .Optional("fillOrigin", &engine::Image::fillOrigin)
        .Optional("fillClockwise", &engine::Image::fillClockwise);
    // Fill settings are bound separately. A half-filled horizontal bar, for instance, is authored
    // with "imageType" as "Filled", "fillMethod" as "Horizontal" and "fillAmount" as 0.5.
    Setter(f, "fillAmount", false, &engine::Image::SetFillAmount);
  });
  registry.RegisterComponent<engine::Text>("Text", [](FieldSet<engine::Text>& f) {
    // Colour and raycastTarget are bound again, because each component has a field set of its own
    // and nothing is taken over from Image. A new authored member of Graphic has to be added in
    // both places.
    Setter(f, "color", false, &engine::Graphic::SetColor);
    f.Optional("raycastTarget", &engine::Graphic::raycastTarget).Optional("alignment", &engine::Text::alignment);
    // Content, size and the rich-text switch go through setters, while the alignment above is
    // stored directly, using one of the nine names in the table.
    Setter(f, "text", false, &engine::Text::SetText);
    Setter(f, "fontSize", false, &engine::Text::SetFontSize);
    Setter(f, "richText", false, &engine::Text::SetRichText);
  });
  registry.RegisterComponent<engine::Light>("Light", [](FieldSet<engine::Light>& f) {
    // "color" is a key of MeshRenderer, Image and Text as well, but there it calls a setter and
    // here it writes the member.
    f.Optional("color", &engine::Light::color)
        .Optional("intensity", &engine::Light::intensity)
        .Optional("shadows", &engine::Light::shadows)
        .Optional("shadowStrength", &engine::Light::shadowStrength)
        .Optional("ambientSkyColor", &engine::Light::ambientSkyColor)
        .Optional("ambientGroundColor", &engine::Light::ambientGroundColor)
        .Optional("ambientIntensity", &engine::Light::ambientIntensity);
  });
}

}  // namespace pellora
