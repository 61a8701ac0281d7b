#include "game/fx/RenderContent.h"

#include <string>
#include <type_traits>
#include <utility>

#include "engine/content/FieldReaders.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

template <>
struct engine::content::EnumNames<engine::MeshMaterial> {
  static constexpr std::pair<const char*, engine::MeshMaterial> values[] = {
      {"Lit", engine::MeshMaterial::Lit},
      {"Unlit", engine::MeshMaterial::Unlit},
      {"Transparent", engine::MeshMaterial::Transparent}};
};

namespace pellora {

using engine::content::FieldSet;
using engine::content::Json;
using engine::content::ReadContext;

namespace {

// The renderer keeps its state behind setters (they bump its version), so its fields are read through them.
template <class V>
void Setter(FieldSet<engine::MeshRenderer>& f, const char* name, bool required,
            void (engine::MeshRenderer::*set)(V)) {
  f.Custom(name, required, [set](const Json& j, engine::MeshRenderer& r, ReadContext& ctx) {
    std::remove_cvref_t<V> v{};
    if (!engine::content::ReadValue(j, v, ctx)) return false;
    (r.*set)(std::move(v));
    return true;
  });
}

}  // namespace

void RegisterRenderContent(engine::content::TypeRegistry& registry) {
  registry.RegisterComponent<engine::MeshRenderer>("MeshRenderer", [](FieldSet<engine::MeshRenderer>& f) {
    Setter(f, "mesh", true, &engine::MeshRenderer::SetMesh);
    Setter(f, "color", false, &engine::MeshRenderer::SetColor);
    Setter(f, "material", false, &engine::MeshRenderer::SetMaterial);
    Setter(f, "castShadows", false, &engine::MeshRenderer::SetCastShadows);
  });
  registry.RegisterComponent<engine::Camera>("Camera", [](FieldSet<engine::Camera>& f) {
    f.Optional("fieldOfView", &engine::Camera::fieldOfView)
        .Optional("nearClipPlane", &engine::Camera::nearClipPlane)
        .Optional("farClipPlane", &engine::Camera::farClipPlane)
        .Optional("backgroundColor", &engine::Camera::backgroundColor)
        .Optional("skyColor", &engine::Camera::skyColor)
        .Optional("fogStart", &engine::Camera::fogStart)
        .Optional("fogEnd", &engine::Camera::fogEnd);
  });
  registry.RegisterComponent<engine::Light>("Light", [](FieldSet<engine::Light>& f) {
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
