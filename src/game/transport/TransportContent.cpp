/*
 * Maps the JSON keys of the transport types to their C++ members. RegisterTransportContent gives
 * the registry a field list for the components and the station upgrade asset, while the ReadValue
 * overloads handle the plain records nested inside them, such as a track's data or a reward. Those
 * overloads are found through the namespace of the type they fill, so each must stay in that
 * namespace. Field marks a key as required and Optional one that may be absent, and the key
 * strings are the content format: renaming a member is harmless, renaming its key is not.
 */
#include "game/transport/TransportContent.h"

#include "engine/content/RecordReader.h"
#include "engine/render/MeshRenderer.h"
#include "game/fx/BumpAnim.h"
#include "game/resources/ResourceAnimation.h"
#include "game/save/CurrencySOImpl.h"
#include "game/transport/CircuitRails.h"
#include "game/transport/HubReservoir.h"
#include "game/transport/HubStation.h"
#include "game/transport/ObjectFollower.h"
#include "game/transport/StationUpgradesSO.h"
#include "game/transport/Track.h"
#include "game/transport/TrackConditions.h"
#include "game/transport/TrackFollowerAnimator.h"
#include "game/transport/TrackFollowerPath.h"
#include "game/transport/Train.h"
#include "game/transport/UpgradeStationZone.h"
#include "game/transport/Wagon.h"
#include "game/world/WorldContent.h"

namespace pellora {
// Declared ahead because the reader in the engine namespace below calls it before its definition;
// it therefore can't move into the unnamed namespace.
bool ReadSplineRecord(const engine::content::Json& j, engine::SplinePoint& out, engine::content::ReadContext& ctx);
}

// Found by the loader's list reader through the point's namespace.
namespace engine {
// Accepts two forms, told apart by whether the JSON is an array. [1, 2, 3] becomes a point at that
// place through SplinePoint::At, while an object goes through the record reader and may also set
// normal and size.
bool ReadValue(const content::Json& j, engine::SplinePoint& out, content::ReadContext& ctx) {
  // A point written as [x, y, z] has no handles; an object names its handles.
  if (j.is_array()) {
    glm::vec3 p{0};
    if (!engine::content::ReadValue(j, p, ctx)) return false;
    out = engine::SplinePoint::At(p);
    return true;
  }
  const bool ok = pellora::ReadSplineRecord(j, out, ctx);
  // Handles are positions, not offsets from the point, so an absent one is put on the point
  // itself. With position [4, 0, 2] and only tangent2 written, tangent becomes [4, 0, 2]; without
  // this it would keep its default, wherever the point lies. A failed read skips the step.
  if (ok && !j.contains("tangent")) out.tangent = out.position;
  if (ok && !j.contains("tangent2")) out.tangent2 = out.position;
  return ok;
}

}  // namespace engine

namespace pellora {

using engine::content::FieldSet;
using engine::content::Json;
using engine::content::ReadContext;
using engine::content::ReadRecord;

namespace {

// A template over the follower type, because each component has its own FieldSet although the
// members all belong to TrackFollower. TrackFollower and TrackFollowerPath share this one list, so
// a key added here reaches both.
template <class F>
void DeclareFollower(FieldSet<F>& f) {
  f.Optional("m_Speed", &TrackFollower::m_Speed)
      .Optional("m_SpeedPowerup", &TrackFollower::m_SpeedPowerup)
      .Optional("m_SizeBack", &TrackFollower::m_SizeBack)
      .Optional("m_SizeFront", &TrackFollower::m_SizeFront)
      .Optional("m_OffsetUnlock", &TrackFollower::m_OffsetUnlock);
}

// The keys shared by the conditions, with members of the TrackCondition base. Conditions with
// further keys call this first and then add their own.
template <class C>
void DeclareCondition(FieldSet<C>& f) {
  f.Optional("m_Percentage", &TrackCondition::m_Percentage).Optional("m_NeedCircuitFull", &TrackCondition::m_NeedCircuitFull);
}

}  // namespace

// Only position is required. The caller, not this function, decides what an absent handle becomes,
// so calling it directly leaves such handles at their defaults.
bool ReadSplineRecord(const Json& j, engine::SplinePoint& out, ReadContext& ctx) {
  return ReadRecord<engine::SplinePoint>(j, out, ctx, "SplinePoint", [](FieldSet<engine::SplinePoint>& f) {
    f.Field("position", &engine::SplinePoint::position)
        .Optional("tangent", &engine::SplinePoint::tangent)
        .Optional("tangent2", &engine::SplinePoint::tangent2)
        .Optional("normal", &engine::SplinePoint::normal)
        .Optional("size", &engine::SplinePoint::size);
  });
}

// No key is required, so a piece needs to write only what differs from the defaults in TrackData.
bool ReadValue(const Json& j, TrackData& out, ReadContext& ctx) {
  return ReadRecord<TrackData>(j, out, ctx, "TrackData", [](FieldSet<TrackData>& f) {
    f.Optional("m_Enable", &TrackData::m_Enable)
        .Optional("m_Reverse", &TrackData::m_Reverse)
        .Optional("m_ObjectFollower", &TrackData::m_ObjectFollower)
        .Optional("m_InstanceFollower", &TrackData::m_InstanceFollower)
        .Optional("m_StartTravel", &TrackData::m_StartTravel)
        .Optional("m_TrackStep", &TrackData::m_TrackStep)
        .Optional("m_TrackShapeType", &TrackData::m_TrackShapeType)
        .Optional("m_TrackVerticality", &TrackData::m_TrackVerticality)
        .Optional("m_Biome", &TrackData::m_Biome)
        .Optional("m_TrackType", &TrackData::m_TrackType)
        .Optional("m_TagTrack", &TrackData::m_TagTrack)
        .Optional("m_CustomNextTrack", &TrackData::m_CustomNextTrack)
        .Optional("m_NextTrack", &TrackData::m_NextTrack)
        .Optional("m_FollowType", &TrackData::m_FollowType)
        .Optional("m_BaseForward", &TrackData::m_BaseForward)
        .Optional("m_StartPoints", &TrackData::m_StartPoints)
        .Optional("m_EndPoints", &TrackData::m_EndPoints)
        .Optional("m_ObjectTrack", &TrackData::m_ObjectTrack)
        .Optional("m_CurrentRotation", &TrackData::m_CurrentRotation);
  });
}

bool ReadValue(const Json& j, UpgradeCircuit& out, ReadContext& ctx) {
  return ReadRecord<UpgradeCircuit>(j, out, ctx, "UpgradeCircuit", [](FieldSet<UpgradeCircuit>& f) {
    f.Optional("m_StationUpgradeSO", &UpgradeCircuit::m_StationUpgradeSO);
  });
}

// The nested m_UpgradeCircuit goes through the UpgradeCircuit reader above, and m_SpecialHubType
// is written by name, "STATION" or "RESERVOIR". Absent keys leave an ordinary piece: special track
// off, direction 1.
bool ReadValue(const Json& j, TrackHubTrainData& out, ReadContext& ctx) {
  return ReadRecord<TrackHubTrainData>(j, out, ctx, "TrackHubTrainData", [](FieldSet<TrackHubTrainData>& f) {
    f.Optional("m_EnableSpecialTrack", &TrackHubTrainData::m_EnableSpecialTrack)
        .Optional("m_SpecialHubType", &TrackHubTrainData::m_SpecialHubType)
        .Optional("m_HubElement", &TrackHubTrainData::m_HubElement)
        .Optional("m_Direction", &TrackHubTrainData::m_Direction)
        .Optional("m_UpgradeCircuit", &TrackHubTrainData::m_UpgradeCircuit);
  });
}

// A reward must name its currency. The other two keys fall back to 1 per wagon and a stop of 2
// seconds.
bool ReadValue(const Json& j, TrackTrainReward& out, ReadContext& ctx) {
  return ReadRecord<TrackTrainReward>(j, out, ctx, "TrackTrainReward", [](FieldSet<TrackTrainReward>& f) {
    f.Field("m_Currency", &TrackTrainReward::m_Currency)
        .Optional("m_BaseAmountPerCar", &TrackTrainReward::m_BaseAmountPerCar)
        .Optional("m_WaitInSecondsOnLoadPerCar", &TrackTrainReward::m_WaitInSecondsOnLoadPerCar);
  });
}

// The value is required, but m_Prices may be left out.
bool ReadValue(const Json& j, UpgradeValues& out, ReadContext& ctx) {
  return ReadRecord<UpgradeValues>(j, out, ctx, "UpgradeValues", [](FieldSet<UpgradeValues>& f) {
    f.Field("m_Value", &UpgradeValues::m_Value).Optional("m_Prices", &UpgradeValues::m_Prices);
  });
}

bool ReadValue(const Json& j, Upgrade& out, ReadContext& ctx) {
  return ReadRecord<Upgrade>(j, out, ctx, "Upgrade", [](FieldSet<Upgrade>& f) { f.Field("m_Values", &Upgrade::m_Values); });
}

// The first string in each registration is the type name in content and need not follow the C++
// class name. Field lists are built by plain functions or captureless lambdas, so they hold no
// state between types.
void RegisterTransportContent(engine::content::TypeRegistry& registry) {
  registry.RegisterComponent<engine::SplineComputer>("SplineComputer", [](FieldSet<engine::SplineComputer>& f) {
    // The spline is filled through its setters, not through member pointers, hence the custom
    // readers. Each one parses into a local first, so a malformed value returns false and leaves
    // the computer's current setting untouched.
    f.Custom("points", true, [](const Json& j, engine::SplineComputer& s, ReadContext& ctx) {
      std::vector<engine::SplinePoint> points;
      if (!engine::content::ReadValue(j, points, ctx)) return false;
      s.SetPoints(std::move(points));
      return true;
    });
    // Written by name, "Bezier" or "Linear", as listed in the header's EnumNames table.
    f.Custom("splineType", false, [](const Json& j, engine::SplineComputer& s, ReadContext& ctx) {
      engine::SplineType type{};
      if (!engine::content::ReadValue(j, type, ctx)) return false;
      s.SetType(type);
      return true;
    });
    // "World" or "Local". It has its own setter, separate from the points, so the reader for one
    // key doesn't touch the other's value.
    f.Custom("space", false, [](const Json& j, engine::SplineComputer& s, ReadContext& ctx) {
      engine::SplineSpace space{};
      if (!engine::content::ReadValue(j, space, ctx)) return false;
      s.SetSpace(space);
      return true;
    });
  });
  registry.RegisterComponent<Track>("Track", [](FieldSet<Track>& f) {
    f.Optional("m_TrackData", &Track::m_TrackData).Optional("m_TrackHubTrainData", &Track::m_TrackHubTrainData);
  });
  // The follower types add no keys of their own, so the shared declaration is passed directly as
  // the field list.
  registry.RegisterComponent<TrackFollower>("TrackFollower", &DeclareFollower<TrackFollower>);
  registry.RegisterComponent<TrackFollowerPath>("TrackFollowerPath", &DeclareFollower<TrackFollowerPath>);
  registry.RegisterComponent<TrackFollowerAnimator>("TrackFollowerAnimator", [](FieldSet<TrackFollowerAnimator>& f) {
    f.Optional("m_TriggerWalk", &TrackFollowerAnimator::m_TriggerWalk)
        .Optional("m_TriggerStop", &TrackFollowerAnimator::m_TriggerStop)
        .Optional("m_TriggerEnd", &TrackFollowerAnimator::m_TriggerEnd)
        .Optional("enableLog", &TrackFollowerAnimator::enableLog);
  });
  // Registered without a field list: the type can be placed in content but has no keys of its own
  // to set.
  registry.RegisterComponent<ObjectFollower>("ObjectFollower");
  registry.RegisterComponent<TrackConditionHoldedObject>("TrackConditionHoldedObject");
  registry.RegisterComponent<TrackConditionStopAtPercentage>("TrackConditionStopAtPercentage",
                                                             &DeclareCondition<TrackConditionStopAtPercentage>);
  // Shared condition keys come first, then the layer's name and whether to enable it.
  registry.RegisterComponent<TrackConditionFollowerEnableAnimationLayer>(
      "TrackConditionFollowerEnableAnimationLayer", [](FieldSet<TrackConditionFollowerEnableAnimationLayer>& f) {
        DeclareCondition(f);
        f.Optional("layerName", &TrackConditionFollowerEnableAnimationLayer::layerName)
            .Optional("enableLayer", &TrackConditionFollowerEnableAnimationLayer::enableLayer);
      });
  // Adds the held object and its destination to the shared condition keys; both may be absent.
  registry.RegisterComponent<TrackConditionHoldAndRelease>("TrackConditionHoldAndRelease",
                                                           [](FieldSet<TrackConditionHoldAndRelease>& f) {
                                                             DeclareCondition(f);
                                                             f.Optional("m_HoldObject", &TrackConditionHoldAndRelease::m_HoldObject)
                                                                 .Optional("m_DestinationTransform",
                                                                           &TrackConditionHoldAndRelease::m_DestinationTransform);
                                                           });
  // The template is required because UpdateCarsCount instantiates it for every wagon it adds. The
  // looks are optional: powerup switching skips null effects and renderers, and the locomotive
  // leans only when bankVisual is set and bankAngle is above 0.
  registry.RegisterComponent<Train>("Train", [](FieldSet<Train>& f) {
    f.Field("m_WagonTemplate", &Train::m_WagonTemplate)
        .Optional("m_SizeWagon", &Train::m_SizeWagon)
        .Optional("renderers", &Train::renderers)
        .Optional("sparkleFx", &Train::sparkleFx)
        .Optional("trainSmoke", &Train::trainSmoke)
        .Optional("trainSmokePowerup", &Train::trainSmokePowerup)
        .Optional("baseColor", &Train::baseColor)
        .Optional("powerupColor", &Train::powerupColor)
        .Optional("bankVisual", &Train::bankVisual)
        .Optional("bankAngle", &Train::bankAngle);
  });
  // The wagon has its own colours and bankAngle, so it can lean and tint differently from the
  // locomotive; changing the train's keys doesn't affect it.
  registry.RegisterComponent<Wagon>("Wagon", [](FieldSet<Wagon>& f) {
    f.Optional("m_FillElements", &Wagon::m_FillElements)
        .Optional("trail", &Wagon::trail)
        .Optional("renderers", &Wagon::renderers)
        .Optional("sparkleFx", &Wagon::sparkleFx)
        .Optional("baseColor", &Wagon::baseColor)
        .Optional("powerupColor", &Wagon::powerupColor)
        .Optional("bankAngle", &Wagon::bankAngle);
  });
  // Keys are matched as spelled here, so content must write "powerupMulitplier" exactly this way.
  registry.RegisterComponent<HubStation>("HubStation", [](FieldSet<HubStation>& f) {
    f.Optional("powerupMulitplier", &HubStation::powerupMulitplier)
        .Optional("m_ResourceAnimation", &HubStation::m_ResourceAnimation)
        .Optional("m_ZoneUpgrade", &HubStation::m_ZoneUpgrade)
        .Optional("m_BumpAnim", &HubStation::m_BumpAnim);
  });
  registry.RegisterComponent<HubReservoir>("HubReservoir", [](FieldSet<HubReservoir>& f) {
    f.Optional("m_ResourceAnimation", &HubReservoir::m_ResourceAnimation);
  });
  registry.RegisterComponent<UpgradeStationZone>("UpgradeStationZone");
  registry.RegisterComponent<CircuitRails>("CircuitRails", [](FieldSet<CircuitRails>& f) {
    f.Optional("sleeperSpacing", &CircuitRails::sleeperSpacing)
        .Optional("height", &CircuitRails::height)
        .Optional("color", &CircuitRails::color);
  });
  // Registered as an asset, not a component. The reward is required, and with it the currency its
  // own reader demands; each of the three upgrades may be left out.
  registry.RegisterAsset<StationUpgradesSO>("StationUpgradesSO", [](FieldSet<StationUpgradesSO>& f) {
    f.Field("m_TrackTrainReward", &StationUpgradesSO::m_TrackTrainReward)
        .Optional("m_UpgradeWagons", &StationUpgradesSO::m_UpgradeWagons)
        .Optional("m_UpgradeTrainSpeed", &StationUpgradesSO::m_UpgradeTrainSpeed)
        .Optional("m_UpgradeLoadSpeed", &StationUpgradesSO::m_UpgradeLoadSpeed);
  });
}

}  // namespace pellora
