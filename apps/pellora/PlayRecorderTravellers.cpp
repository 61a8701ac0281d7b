// Travellers in the trace: "travelLegStarted" and "travelLegEnded" for each leg of a journey (its
// number and kind, whether the world was being restored, and on ending where the traveller stands),
// "travelComplete" when the last leg has ended.
#include <cmath>

#include <nlohmann/json.hpp>

#include "PlayRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/transport/Traveller.h"

namespace pellora::app {

namespace {

using Json = nlohmann::ordered_json;

// Rounds to a tenth, with halves going away from zero: -3.25 is scaled to -32.5, rounded to -33
// and written as -3.3.
Json Where(const engine::Transform& t) {
  const glm::vec3 p = t.position();
  return Json::array(
      {std::round(p.x * 10.0) / 10.0, std::round(p.y * 10.0) / 10.0, std::round(p.z * 10.0) / 10.0});
}

}  // namespace

// Unlike the rides, nothing is filtered here: every traveller that raises an event gets a line,
// and its object name tells them apart. The callbacks hold this, so StopWatchingTravellers has to
// run before the recorder is destroyed, and before this is called again, or the old tokens are
// lost.
void PlayRecorder::WatchTravellers() {
  travelTokens_[0] = Traveller::OnAnyLegStarted.Add(
      [this](Traveller& traveller, int leg, const TravelPartData& part, bool isInitializing) {
        Write("travelLegStarted", Json{{"traveller", traveller.gameObject().name()},
                                       {"leg", leg},
                                       {"type", TravelPartData::TypeName(part.type)},
                                       {"isInitializing", isInitializing}}
                                      .dump());
      });
  // The position is read while the event is being raised, so it is where the traveller stands at
  // that moment, not at the end of the frame.
  travelTokens_[1] = Traveller::OnAnyLegEnded.Add(
      [this](Traveller& traveller, int leg, const TravelPartData& part, bool isInitializing) {
        Write("travelLegEnded", Json{{"traveller", traveller.gameObject().name()},
                                     {"leg", leg},
                                     {"type", TravelPartData::TypeName(part.type)},
                                     {"isInitializing", isInitializing},
                                     {"position", Where(traveller.transform())}}
                                    .dump());
      });
  travelTokens_[2] = Traveller::OnAnyTravelComplete.Add([this](Traveller& traveller, bool isInitializing) {
    // Only journeys that end in play are remembered by name. A restored one still gets its line
    // below, marked by isInitializing.
    if (!isInitializing) travelsCompleted_.insert(traveller.gameObject().name());
    Write("travelComplete", Json{{"traveller", traveller.gameObject().name()},
                                 {"isInitializing", isInitializing},
                                 {"position", Where(traveller.transform())}}
                                .dump());
  });
}

// The slots match the order in WatchTravellers; a token is only meaningful to the event that
// issued it.
void PlayRecorder::StopWatchingTravellers() {
  Traveller::OnAnyLegStarted.Remove(travelTokens_[0]);
  Traveller::OnAnyLegEnded.Remove(travelTokens_[1]);
  Traveller::OnAnyTravelComplete.Remove(travelTokens_[2]);
}

}  // namespace pellora::app
