// The content types of the transport: track pieces and their splines, followers, conditions, trains and
// wagons, hubs, upgrade zones, station upgrade assets and the rails drawn along circuits.
#pragma once

#include <utility>

#include "engine/content/FieldReaders.h"
#include "engine/content/TypeRegistry.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineComputer.h"
#include "game/transport/TransportEnums.h"

namespace engine::content {

// These tables turn the names written in content into enum values. The strings are part of the
// content format: renaming an enumerator is free as long as its string stays. They specialise
// EnumNames, so they have to sit in its namespace and be visible wherever such a field is read.
template <>
struct EnumNames<pellora::ETrackStepType> {
  static constexpr std::pair<const char*, pellora::ETrackStepType> values[] = {
      {"NONE", pellora::ETrackStepType::NONE}, {"START", pellora::ETrackStepType::START}, {"END", pellora::ETrackStepType::END}};
};
template <>
struct EnumNames<pellora::ETrackType> {
  static constexpr std::pair<const char*, pellora::ETrackType> values[] = {{"TRAIN", pellora::ETrackType::TRAIN},
                                                                           {"PATH", pellora::ETrackType::PATH}};
};
// Spelled in mixed case, unlike the upper-case track names, so "PingPong" is the listed form and
// "PINGPONG" is not.
template <>
struct EnumNames<pellora::EFollowType> {
  static constexpr std::pair<const char*, pellora::EFollowType> values[] = {
      {"Loop", pellora::EFollowType::Loop}, {"Normal", pellora::EFollowType::Normal}, {"PingPong", pellora::EFollowType::PingPong}};
};
template <>
struct EnumNames<pellora::ETrackVerticality> {
  static constexpr std::pair<const char*, pellora::ETrackVerticality> values[] = {{"FLAT", pellora::ETrackVerticality::FLAT},
                                                                                  {"UP", pellora::ETrackVerticality::UP}};
};
// Used for a track piece's m_SpecialHubType. A new hub type needs an entry here before content can
// name it.
template <>
struct EnumNames<pellora::EHubType> {
  static constexpr std::pair<const char*, pellora::EHubType> values[] = {{"STATION", pellora::EHubType::STATION},
                                                                         {"RESERVOIR", pellora::EHubType::RESERVOIR}};
};
// Used by the "splineType" key of SplineComputer.
template <>
struct EnumNames<engine::SplineType> {
  static constexpr std::pair<const char*, engine::SplineType> values[] = {{"Bezier", engine::SplineType::Bezier},
                                                                          {"Linear", engine::SplineType::Linear}};
};
// Used by the "space" key of SplineComputer.
template <>
struct EnumNames<engine::SplineSpace> {
  static constexpr std::pair<const char*, engine::SplineSpace> values[] = {{"World", engine::SplineSpace::World},
                                                                           {"Local", engine::SplineSpace::Local}};
};

}  // namespace engine::content

namespace pellora {

// Adds the transport types to the given registry, which the caller owns.
void RegisterTransportContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
