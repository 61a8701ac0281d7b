/*
 * Tells the content loader which JSON keys each resource, flight, pool and visual type takes and
 * which member each key fills. RegisterResourcesContent gives the registry one field-declaring
 * lambda per type, and two templates hold the fields that several types share. The ReadValue
 * overloads read the plain records, pool entries and step meshes, which are not components or
 * assets themselves. Field marks a key that must be present, Optional one that may be left out.
 * Authored content refers to types and keys by these strings, so changing one means changing that
 * content too.
 */
#include "game/resources/ResourcesContent.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/AnimationFields.h"
#include "engine/content/RecordReader.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/resources/LabelResourceReward.h"
#include "game/resources/PoolManager.h"
#include "game/resources/PooledParticleSystem.h"
#include "game/resources/PropDecor.h"
#include "game/resources/Resource.h"
#include "game/resources/ResourceAnimationChop.h"
#include "game/resources/ResourceAnimationFillStation.h"
#include "game/resources/ResourceAnimationFillTrain.h"
#include "game/resources/ResourceAnimationPlayerToTile.h"
#include "game/resources/ResourceAnimationSpend.h"
#include "game/resources/ResourceMobile.h"
#include "game/resources/ResourceStepsSO.h"
#include "game/resources/ResourceVisual.h"
#include "game/save/CurrencySOImpl.h"
#include "game/world/WorldZone.h"

namespace pellora {

using engine::content::FieldSet;
using engine::content::Json;
using engine::content::ReadContext;

// Reads one pool entry in two stages: the fields first, then the range of the count, which the
// field list cannot express.
bool ReadValue(const Json& j, PoolData& out, ReadContext& ctx) {
  if (!engine::content::ReadRecord<PoolData>(j, out, ctx, "PoolData", [](FieldSet<PoolData>& f) {
        f.Field("m_PoolObject", &PoolData::m_PoolObject)
            .Optional("m_WarmUp", &PoolData::m_WarmUp)
            .Optional("m_WarmupCount", &PoolData::m_WarmupCount);
      })) {
    // A record that failed to read ends here, so the range check below looks only at a completed
    // one.
    return false;
  }
  // Zero passes; a count of -1 fails the whole entry. The check also runs when m_WarmUp is false.
  if (out.m_WarmupCount < 0) return ctx.Fail("PoolData.m_WarmupCount must not be negative");
  return true;
}

// No check follows the fields here, so the result of ReadRecord is the answer as it stands.
bool ReadValue(const Json& j, ResourceStepsSO::StepMesh& out, ReadContext& ctx) {
  using M = ResourceStepsSO::StepMesh;
  return engine::content::ReadRecord<M>(j, out, ctx, "StepMesh", [](FieldSet<M>& f) {
    f.Field("mesh", &M::mesh)
        .Optional("color", &M::color)
        .Optional("position", &M::position)
        .Optional("rotation", &M::rotation)
        .Optional("scale", &M::scale);
  });
}

namespace {

// Holds the fields common to Resource and ResourceMobile, so a key added here reaches both. R must
// have every member named below, because the member pointers are taken from R itself.
template <class R>
void DeclareResource(FieldSet<R>& f) {
  // Currency, level, value and health have no fallback and must be authored; the label, the
  // tooltip and the respawn timer can be omitted.
  f.Optional("m_LabelRewardResource", &R::m_LabelRewardResource)
      .Optional("m_TooltipCannotBeHit", &R::m_TooltipCannotBeHit)
      .Optional("m_TooltipOffset", &R::m_TooltipOffset)
      .Field("m_Currency", &R::m_Currency)
      .Field("m_HittableLevel", &R::m_HittableLevel)
      .Field("m_TotalValue", &R::m_TotalValue)
      .Field("m_Health", &R::m_Health)
      .Optional("m_TimerRespawnInSeconds", &R::m_TimerRespawnInSeconds);
}

// Declares what the three arc flights share: the height, its curve and the move curve are
// required. A flight with a start or end transform adds that key itself after this call.
template <class A>
void DeclareArc(FieldSet<A>& f) {
  f.Field("m_MaxHeight", &A::m_MaxHeight)
      .Field("m_HeightCurve", &A::m_HeightCurve)
      .Field("m_MoveCurve", &A::m_MoveCurve)
      .Optional("m_NextPos", &A::m_NextPos);
}

}  // namespace

// Ties each type name to its C++ type and field list. A new authored member stays unknown to the
// content until it is declared here.
void RegisterResourcesContent(engine::content::TypeRegistry& registry) {
  registry.RegisterComponent<PoolManager>("PoolManager", [](FieldSet<PoolManager>& f) {
    f.Optional("m_PoolDatas", &PoolManager::m_PoolDatas);
  });
  registry.RegisterComponent<PooledParticleSystem>("PooledParticleSystem", [](FieldSet<PooledParticleSystem>& f) {
    f.Optional("particleSystem", &PooledParticleSystem::particleSystem);
  });
  registry.RegisterComponent<LabelResourceReward>("LabelResourceReward", [](FieldSet<LabelResourceReward>& f) {
    f.Field("text", &LabelResourceReward::text).Optional("fxAnims", &LabelResourceReward::fxAnims);
  });

  // The three curves are required, while the radius, the transform and both offsets may be absent.
  registry.RegisterComponent<ResourceAnimationChop>("ResourceAnimationChop", [](FieldSet<ResourceAnimationChop>& f) {
    using C = ResourceAnimationChop;
    f.Field("m_CurveUp", &C::m_CurveUp)
        .Field("m_CurveMove", &C::m_CurveMove)
        .Field("m_CurveDown", &C::m_CurveDown)
        .Optional("m_Radius", &C::m_Radius)
        .Optional("m_StartTransform", &C::m_StartTransform)
        .Optional("m_UpOffset", &C::m_UpOffset)
        .Optional("m_NextPos", &C::m_NextPos);
  });
  // Differs from ResourceAnimationChop in taking an end transform instead of a start transform,
  // and no radius. The two lists are written separately, so a change to a common key has to be
  // made in both.
  registry.RegisterComponent<ResourceAnimationSpend>("ResourceAnimationSpend", [](FieldSet<ResourceAnimationSpend>& f) {
    using S = ResourceAnimationSpend;
    f.Field("m_CurveUp", &S::m_CurveUp)
        .Field("m_CurveMove", &S::m_CurveMove)
        .Field("m_CurveDown", &S::m_CurveDown)
        .Optional("m_EndTransform", &S::m_EndTransform)
        .Optional("m_UpOffset", &S::m_UpOffset)
        .Optional("m_NextPos", &S::m_NextPos);
  });
  registry.RegisterComponent<ResourceAnimationPlayerToTile>(
      "ResourceAnimationPlayerToTile", [](FieldSet<ResourceAnimationPlayerToTile>& f) { DeclareArc(f); });
  // An arc plus an authored end; ResourceAnimationFillTrain below is the counterpart with an
  // authored start.
  registry.RegisterComponent<ResourceAnimationFillStation>(
      "ResourceAnimationFillStation", [](FieldSet<ResourceAnimationFillStation>& f) {
        DeclareArc(f);
        f.Optional("m_EndTransform", &ResourceAnimationFillStation::m_EndTransform);
      });
  registry.RegisterComponent<ResourceAnimationFillTrain>(
      "ResourceAnimationFillTrain", [](FieldSet<ResourceAnimationFillTrain>& f) {
        DeclareArc(f);
        f.Optional("m_StartTransform", &ResourceAnimationFillTrain::m_StartTransform);
      });

  registry.RegisterComponent<Resource>("Resource", [](FieldSet<Resource>& f) { DeclareResource(f); });
  // The fields it adds are all optional, so the keys that complete a Resource also complete a
  // ResourceMobile.
  registry.RegisterComponent<ResourceMobile>("ResourceMobile", [](FieldSet<ResourceMobile>& f) {
    DeclareResource(f);
    f.Optional("m_Zone", &ResourceMobile::m_Zone)
        .Optional("m_SpeedWalk", &ResourceMobile::m_SpeedWalk)
        .Optional("m_SpeedRunning", &ResourceMobile::m_SpeedRunning)
        .Optional("m_Animator", &ResourceMobile::m_Animator)
        .Optional("m_ParticlesOnFlee", &ResourceMobile::m_ParticlesOnFlee);
  });
  // Nothing is required because the steps come from either m_StepsObject or m_Steps, and demanding
  // one would rule out visuals built on the other.
  registry.RegisterComponent<ResourceVisual>("ResourceVisual", [](FieldSet<ResourceVisual>& f) {
    f.Optional("m_StepsObject", &ResourceVisual::m_StepsObject)
        .Optional("m_Steps", &ResourceVisual::m_Steps)
        .Optional("m_ResourceAnimation", &ResourceVisual::m_ResourceAnimation)
        .Optional("m_ParticlesOnHitSlot", &ResourceVisual::m_ParticlesOnHitSlot)
        .Optional("m_ParticlesOnHitOffset", &ResourceVisual::m_ParticlesOnHitOffset)
        .Optional("m_ParticlesOnHit", &ResourceVisual::m_ParticlesOnHit)
        .Optional("m_ParticlesOnHitPowerup", &ResourceVisual::m_ParticlesOnHitPowerup);
  });
  // Registered as an asset, not a component: several ResourceVisuals can point to the same steps
  // through their own m_Steps. The list itself is required.
  registry.RegisterAsset<ResourceStepsSO>("ResourceStepsSO", [](FieldSet<ResourceStepsSO>& f) {
    f.Field("m_Steps", &ResourceStepsSO::m_Steps);
  });
  registry.RegisterComponent<PropDecor>("PropDecor", [](FieldSet<PropDecor>& f) {
    f.Optional("m_Props", &PropDecor::m_Props);
  });
}

}  // namespace pellora
