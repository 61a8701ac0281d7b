/*
 * Subscribes to three static events for as long as the recorder lives and passes a JSON line to
 * the writer for each one raised. Live scenarios and paid event zones are also counted, while
 * steps are only traced. There is no tracing switch here, so the lines are built every time.
 */
#include "ScenarioRecorder.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/progression/Scenario.h"
#include "game/progression/ScenarioEvent.h"
#include "game/progression/UnlockEventZone.h"
#include "game/world/Tile.h"

namespace pellora::app {

namespace {

using Json = nlohmann::ordered_json;

// Gives an empty string for an object that has no tile above it.
std::string TileOf(const engine::Component& component) {
  const Tile* tile = component.gameObject().GetComponentInParent<Tile>();
  return tile != nullptr ? tile->gameObject().name() : std::string();
}

}  // namespace

// The handlers use this and write_, so the object must stay at one address until its destructor
// has removed them.
ScenarioRecorder::ScenarioRecorder(Writer writer) : write_(std::move(writer)) {
  scenarioToken_ = Scenario::OnAnyScenarioPlayed.Add([this](Scenario& scenario, bool isInitializing) {
    // A restored scenario skips the count but is still written, with the flag set.
    if (!isInitializing) ++scenariosPlayed_;
    write_("scenario", Json{{"scenario", scenario.gameObject().name()},
                            {"tile", TileOf(scenario)},
                            {"steps", scenario.ScenarioEvents().size()},
                            {"isInitializing", isInitializing}}
                           .dump());
  });
  stepToken_ = ScenarioEvent::OnAnyStepPlayed.Add([this](ScenarioEvent& step, bool isInitializing) {
    write_("scenarioStep", Json{{"step", step.StepKind()},
                                {"object", step.gameObject().name()},
                                {"tile", TileOf(step)},
                                {"isInitializing", isInitializing}}
                               .dump());
  });
  eventZoneToken_ = UnlockEventZone::OnAnyEventZoneUnlocked.Add([this](UnlockEventZone& zone) {
    ++eventZonesPaid_;
    write_("eventZonePaid", Json{{"tag", zone.m_Tag}, {"tile", TileOf(zone)}}.dump());
  });
}

// Without these removals the static events would go on calling into a destroyed recorder.
ScenarioRecorder::~ScenarioRecorder() {
  Scenario::OnAnyScenarioPlayed.Remove(scenarioToken_);
  ScenarioEvent::OnAnyStepPlayed.Remove(stepToken_);
  UnlockEventZone::OnAnyEventZoneUnlocked.Remove(eventZoneToken_);
}

}  // namespace pellora::app
