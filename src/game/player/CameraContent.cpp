/*
 * Describes the camera components and the rain detection to the content registry: each
 * registration ties a content name to a type, and each field name to the member that receives it.
 * Most fields are plain member bindings, while the target list of CameraTargetGroup has its own
 * reader, which goes through ReadTarget for each entry and reports a malformed one through the
 * read context. The quoted names are what content spells, so renaming one here breaks content that
 * uses the old name.
 */
#include "game/player/CameraContent.h"

#include <string>
#include <utility>

#include "engine/content/TypeRegistry.h"
#include "game/player/LayerMaskField.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/CameraTargetGroup.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "game/player/CameraManager.h"
#include "game/player/MainCamera.h"
#include "game/player/Player.h"
#include "game/player/RainDetection.h"
#include "game/player/VcamProfile.h"
#include "game/player/VcamProfileType.h"
#include "game/player/VirtualCameraTargetGroupTrigger.h"
#include "game/world/Tile.h"
#include "game/world/WorldContent.h"

namespace engine::content {

// Gives the profile types their content spelling, which vcamType is written in. A new profile type
// needs its pair here before content can name it.
template <>
struct EnumNames<pellora::VcamProfileType> {
  static constexpr std::pair<const char*, pellora::VcamProfileType> values[] = {
      {"NORMAL_FOLLOW", pellora::VcamProfileType::NORMAL_FOLLOW},
      {"ZOOM_FOLLOW", pellora::VcamProfileType::ZOOM_FOLLOW},
  };
};

}  // namespace engine::content

namespace pellora {

using engine::content::FieldSet;
using engine::content::Json;
using engine::content::ReadContext;

namespace {


// A group member: {"object": {"object": "path"}, "weight": 1, "radius": 1}; weight and radius may be left
// out.
bool ReadTarget(const Json& j, engine::CameraTargetGroup::Target& out, ReadContext& ctx) {
  if (!j.is_object())
    return ctx.Fail("expected a target: {\"object\": {\"object\": \"path\"}, \"weight\": 1, \"radius\": 1}");
  // Unknown keys are refused before anything is read, so a misspelt "wieght" is reported instead
  // of quietly leaving the default weight. "$comment" is let through and ignored.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() != "object" && it.key() != "weight" && it.key() != "radius" && it.key() != "$comment") {
      return ctx.Fail("CameraTargetGroup target has no field '" + it.key() + "'");
    }
  }
  auto object = j.find("object");
  if (object == j.end()) return ctx.Fail("CameraTargetGroup target is missing its field 'object'");
  if (!engine::content::ReadValue(*object, out.object, ctx)) return false;
  // An absent weight leaves out.weight as the caller had it; only one that is present and cannot
  // be read fails the target. The radius below follows the same rule.
  if (auto weight = j.find("weight");
      weight != j.end() && !engine::content::ReadValue(*weight, out.weight, ctx)) {
    return false;
  }
  if (auto radius = j.find("radius");
      radius != j.end() && !engine::content::ReadValue(*radius, out.radius, ctx)) {
    return false;
  }
  return true;
}

void RegisterTargetGroup(engine::content::TypeRegistry& registry) {
  // Guards only this engine type, which may have been registered elsewhere; the registrations in
  // RegisterCameraContent are made without such a test.
  if (registry.FindComponent("CameraTargetGroup") != nullptr) return;
  registry.RegisterComponent<engine::CameraTargetGroup>(
      "CameraTargetGroup", [](FieldSet<engine::CameraTargetGroup>& f) {
        f.Custom("targets", false, [](const Json& j, engine::CameraTargetGroup& group, ReadContext& ctx) {
          if (!j.is_array()) return ctx.Fail("expected a list of targets");
          // The authored list replaces what the group held, so reading into a group that already
          // has targets does not append to them.
          group.targets.clear();
          group.targets.reserve(j.size());
          for (const auto& item : j) {
            // A new target for each entry, so that an omitted weight or radius takes the type's
            // own default and not the previous entry's value.
            engine::CameraTargetGroup::Target target;
            // An entry joins the group only once it has been read whole. The first bad one ends
            // the read, and those before it stay: if the third of four fails, the group holds two
            // targets and the reader returns false.
            if (!ReadTarget(item, target, ctx)) return false;
            group.targets.push_back(std::move(target));
          }
          return true;
        });
      });
}

}  // namespace

void RegisterCameraContent(engine::content::TypeRegistry& registry) {
  RegisterTargetGroup(registry);
  registry.RegisterComponent<VcamProfile>("VcamProfile", [](FieldSet<VcamProfile>& f) {
    f.Field("vcamType", &VcamProfile::vcamType).Field("vcam", &VcamProfile::vcam);
  });
  registry.RegisterComponent<CameraManager>("CameraManager", [](FieldSet<CameraManager>& f) {
    f.Field("_vCamProfiles", &CameraManager::_vCamProfiles);
  });
  registry.RegisterComponent<VirtualCameraTargetGroupTrigger>(
      "VirtualCameraTargetGroupTrigger", [](FieldSet<VirtualCameraTargetGroupTrigger>& f) {
        f.Field("tile", &VirtualCameraTargetGroupTrigger::tile)
            .Field("virtualCamera", &VirtualCameraTargetGroupTrigger::virtualCamera)
            .Field("targetGroup", &VirtualCameraTargetGroupTrigger::targetGroup)
            .Field("priority", &VirtualCameraTargetGroupTrigger::priority);
      });
  registry.RegisterComponent<MainCamera>("MainCamera", [](FieldSet<MainCamera>& f) {
    // The player is the one optional field of this component; the offset and the rotation are
    // bound as ordinary fields.
    f.Optional("m_Player", &MainCamera::m_Player)
        .Field("m_InGameOffset", &MainCamera::m_InGameOffset)
        .Field("m_InGameRot", &MainCamera::m_InGameRot);
  });
  registry.RegisterComponent<RainDetection>("RainDetection", [](FieldSet<RainDetection>& f) {
    f.Field("particlesRain", &RainDetection::particlesRain)
        .Field("pivot", &RainDetection::pivot)
        .Field("biomes", &RainDetection::biomes)
        .Field("delay", &RainDetection::delay);
    LayerMaskField(f, "walkableLayer", true, &RainDetection::walkableLayer);
  });
}

}  // namespace pellora
