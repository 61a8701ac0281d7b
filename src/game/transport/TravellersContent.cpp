/*
 * Turns authored JSON into travellers, their legs and their waypoint carriers. Two kinds of fault
 * are kept apart: a malformed structure, such as an unknown key or a missing type, fails the read
 * through the context, while a link that cannot be followed is logged and becomes an empty value.
 * The empty value travels on into the component, where Traveller::Awake finds it and refuses the
 * journey.
 */
#include "game/transport/TravellersContent.h"

#include "engine/anim/Animator.h"
#include "engine/content/FieldSet.h"
#include "engine/core/Log.h"
#include "game/transport/Slingshot.h"
#include "game/transport/SlingshotUser.h"
#include "game/transport/Track.h"
#include "game/transport/TrackFollower.h"
#include "game/transport/Traveller.h"
#include "game/transport/WaypointsFollower.h"
#include "game/transport/WaypointsFollowerAnimator.h"
#include "game/transport/Zipline.h"
#include "game/transport/ZiplineUser.h"

namespace pellora {

using engine::content::FieldSet;
using engine::content::Json;
using engine::content::ReadContext;

namespace {

// Reads a link; one that cannot be followed is logged and left empty, and reading goes on.
template <class V>
bool ReadLenient(const Json& j, V& out, ReadContext& ctx) {
  // An error already in the context belongs to an earlier read. Without this test the clear below
  // would wipe it out and the failure would pass unnoticed.
  if (!ctx.error.empty()) return false;
  if (engine::content::ReadValue(j, out, ctx)) return true;
  engine::Log::Error("[Traveller] " + ctx.error + " (the link is left empty)");
  ctx.error.clear();
  // Reset, because the failed read may have written part of a value.
  out = V{};
  return true;
}

// C and V are deduced from the member pointer, so the same helper serves carriers of different
// types.
template <class C, class V>
void Lenient(FieldSet<C>& f, const char* name, V C::*member) {
  f.Custom(name, false,
           [member](const Json& j, C& c, ReadContext& ctx) { return ReadLenient(j, c.*member, ctx); });
}

bool ReadWait(const Json& j, TravelPartData::WaitData& out, ReadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("a wait is an object: {\"duration\": seconds, \"action\": [...]}");
  // Unknown keys are refused so that a misspelt "duration" is reported instead of silently leaving
  // the default. "$comment" is let through for authors' notes.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() != "duration" && it.key() != "action" && it.key() != "$comment")
      return ctx.Fail("a wait has no field '" + it.key() + "'");
  }
  // A bad duration fails the read, but a broken action is only left empty, and the wait still
  // takes its time.
  if (j.contains("duration") && !engine::content::ReadValue(j["duration"], out.duration, ctx)) return false;
  if (j.contains("action") && !ReadLenient(j["action"], out.action, ctx)) return false;
  return true;
}

}  // namespace

// Only "type" is required. Whether the other fields suit that type is not checked here: a Track
// leg without a track reads successfully and is judged later by Traveller::CheckPart.
bool ReadValue(const Json& j, TravelPartData& out, ReadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected an object (TravelPartData)");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key != "type" && key != "wait" && key != "waypoints" && key != "track" && key != "zipline" &&
        key != "slingshot" && key != "$comment") {
      return ctx.Fail("TravelPartData has no field '" + key + "'");
    }
  }
  if (!j.contains("type")) return ctx.Fail("TravelPartData is missing its field 'type'");
  if (!engine::content::ReadValue(j["type"], out.type, ctx)) return false;
  if (j.contains("wait") && !ReadWait(j["wait"], out.wait, ctx)) return false;
  if (j.contains("waypoints")) {
    if (!j["waypoints"].is_array()) return ctx.Fail("a leg's waypoints are an array of links");
    // Entries are appended below, so anything already in the target must go first.
    out.waypoints.clear();
    for (const Json& item : j["waypoints"]) {
      engine::Transform* waypoint = nullptr;
      if (!ReadLenient(item, waypoint, ctx)) return false;
      // An empty entry is kept, so that the traveller can name the fault when it wakes.
      out.waypoints.push_back(waypoint);
    }
  }
  if (j.contains("track") && !ReadLenient(j["track"], out.track, ctx)) return false;
  if (j.contains("zipline") && !ReadLenient(j["zipline"], out.zipline, ctx)) return false;
  if (j.contains("slingshot") && !ReadLenient(j["slingshot"], out.slingshot, ctx)) return false;
  return true;
}

void RegisterTravellersContent(engine::content::TypeRegistry& registry) {
  registry.RegisterComponent<WaypointsFollower>("WaypointsFollower", [](FieldSet<WaypointsFollower>& f) {
    f.Optional("speed", &WaypointsFollower::speed)
        .Optional("pivot", &WaypointsFollower::pivot)
        .Optional("adjustHeight", &WaypointsFollower::adjustHeight);
  });
  registry.RegisterComponent<WaypointsFollowerAnimator>(
      "WaypointsFollowerAnimator", [](FieldSet<WaypointsFollowerAnimator>& f) {
        f.Field("waypointsFollower", &WaypointsFollowerAnimator::waypointsFollower)
            .Field("animator", &WaypointsFollowerAnimator::animator)
            .Optional("triggerIdle", &WaypointsFollowerAnimator::triggerIdle)
            .Optional("triggerWalk", &WaypointsFollowerAnimator::triggerWalk);
      });
  registry.RegisterComponent<Traveller>("Traveller", [](FieldSet<Traveller>& f) {
    // An empty carrier matters only to legs that need it: a traveller with nothing but Wait legs
    // still travels when its zipline user link is broken.
    Lenient(f, "trackFollower", &Traveller::trackFollower);
    Lenient(f, "ziplineUser", &Traveller::ziplineUser);
    Lenient(f, "slingshotUser", &Traveller::slingshotUser);
    Lenient(f, "waypointsFollower", &Traveller::waypointsFollower);
    f.Optional("travelParts", &Traveller::travelParts);
  });
}

}  // namespace pellora
