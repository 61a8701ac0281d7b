/*
 * Counts what happens in a run and, once OpenTrace has succeeded, writes it as JSON lines. The
 * constructor subscribes to the class-wide events, while the Watch calls attach to objects that
 * the session hands over. Handlers build their fields as a JSON object and pass its text to Write,
 * which adds the time and kind and drops everything while tracing is off; the counters run either
 * way. Follow sets the map that OnMap tests against, which limits hits and zone progress to the
 * current world. The destructor undoes the subscriptions, as their handlers hold the recorder's
 * address.
 */
#include "PlayRecorder.h"

#include <algorithm>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/kits/events/EventInterceptor.h"
#include "game/kits/events/IEventSender.h"
#include "game/resources/Resource.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/ui/CongratulationsView.h"
#include "game/unlock/UnlockZone.h"
#include "game/world/MapManager.h"

namespace pellora::app {

namespace {

using Json = nlohmann::ordered_json;

const char* EarnTypeName(EEARNTYPE type) {
  switch (type) {
    case EEARNTYPE::RESOURCES:
      return "RESOURCES";
    case EEARNTYPE::TRAIN:
      return "TRAIN";
    case EEARNTYPE::NONE:
      break;
  }
  return "NONE";
}

// A zone named by its tile and where it stands on it (stable from run to run, unlike object ids).
Json ZoneName(const UnlockZone& zone) {
  // A zone without a parent tile gets an empty tile name. The position is rounded to tenths, and
  // the height is left out.
  const Tile* tile = zone.ParentTile();
  const glm::vec3 p = zone.transform().position();
  return Json{{"tile", tile != nullptr ? tile->gameObject().name() : std::string()},
              {"x", std::round(p.x * 10.0f) / 10.0f},
              {"z", std::round(p.z * 10.0f) / 10.0f}};
}

}  // namespace

// Reads the type and value of every event as the sender builds it (its context columns are left out:
// they hold clocks and identifiers that differ from run to run).
class PlayRecorder::AnalyticsTap final : public EventInterceptor {
 public:
  explicit AnalyticsTap(PlayRecorder& owner) : recorder(&owner) {}
  void Intercept(Event::Builder& builder) override {
    // The pointer is null once the recorder is gone, as the sender may still hold the tap then.
    // Leaving before Build also spares the work when nothing is traced.
    if (recorder == nullptr || !recorder->tracing_) return;
    const Event event = builder.Build();
    Json fields = Json::object();
    for (const char* key : {"event_type", "value"}) {
      if (auto value = event.GetField(key)) fields[key] = ToJsonValue(*value);
    }
    recorder->Write("analytics", fields.dump());
  }
  PlayRecorder* recorder;
};

PlayRecorder::PlayRecorder() {
  // The trace gets a callback for the tracing state instead of its value, because the file is
  // opened only after construction.
  trains_ = std::make_unique<TrainTrace>([this](const std::string& kind, std::string fields) { Write(kind, std::move(fields)); },
                                         [this] { return tracing_; });
  tileActivatedToken_ = Tile::OnAnyTileActivated.Add([this](Tile& tile, bool isInitializing) {
    if (tracing_) {
      Write("tileActivated", Json{{"tile", tile.gameObject().name()}, {"isInitializing", isInitializing}}.dump());
    }
  });
  // Hits and zone progress on the followed map, through the events of all resources and zones: one
  // subscription each, rather than one per resource and zone of a world (tens of thousands).
  hitToken_ = Resource::OnAnyHitPart.Add([this](Resource& resource, const OnHitEvent& hit) {
    // Until Follow has seen a map, OnMap refuses everything and no hit is counted. The count comes
    // before the tracing test so that the summary has it without a trace.
    if (!OnMap(resource.gameObject())) return;
    ++hits_;
    if (!tracing_) return;
    const Tile* tile = resource.gameObject().GetComponentInParent<Tile>();
    Write("hit", Json{{"resource", resource.gameObject().name()},
                      {"tile", tile != nullptr ? tile->gameObject().name() : std::string()},
                      {"previousStep", hit.PreviousStep},
                      {"nextStep", hit.NextStep},
                      {"amount", hit.Amount}}
                     .dump());
  });
  zoneProgressToken_ = UnlockZone::OnAnyZoneProgression.Add([this](UnlockZone& zone, const UnlockZoneProgression& p) {
    if (!tracing_ || !OnMap(zone.gameObject())) return;
    Write("zoneProgress", Json{{"zone", ZoneName(zone)},
                               {"currency", p.Currency != nullptr ? p.Currency->CurrencyName() : std::string()},
                               {"current", p.CurrentAmount},
                               {"target", p.TargetAmount}}
                              .dump());
  });
  // Unlike hits, completed zones are counted without asking which map they belong to.
  zoneUnlockedToken_ = UnlockZone::OnAnyZoneUnlocked.Add([this](UnlockZone& zone) {
    ++zonesCompleted_;
    if (tracing_) Write("zoneCompleted", Json{{"zone", ZoneName(zone)}}.dump());
  });
  WatchRides();
  WatchTravellers();
  congratulationsToken_ =
      CongratulationsView::OnAnyCongratulations.Add([this](CongratulationsView&, const std::string& word) {
        ++congratulationsShown_;
        if (tracing_) Write("congratulations", Json{{"word", word}}.dump());
      });
}

PlayRecorder::~PlayRecorder() {
  UnlockZone::OnAnyZoneUnlocked.Remove(zoneUnlockedToken_);
  StopWatchingRides();
  StopWatchingTravellers();
  StopWatchingAds();
  Tile::OnAnyTileActivated.Remove(tileActivatedToken_);
  CongratulationsView::OnAnyCongratulations.Remove(congratulationsToken_);
  // The tap is shared with the sender and may outlive the recorder, so it is cut off here rather
  // than left with a dangling pointer.
  if (analytics_) analytics_->recorder = nullptr;
  if (currencyManager_ != nullptr) {
    // Tokens are matched to currencies by position, which relies on Currencies() keeping the order
    // it had in WatchCurrencies. A currency added at the end since then has no token and is passed
    // over.
    std::size_t i = 0;
    for (CurrencySOImpl* currency : currencyManager_->Currencies()) {
      if (i < currencyTokens_.size()) currency->OnChanged().Remove(currencyTokens_[i]);
      ++i;
    }
  }
  Resource::OnAnyHitPart.Remove(hitToken_);
  UnlockZone::OnAnyZoneProgression.Remove(zoneProgressToken_);
  Flush();
}

bool PlayRecorder::OpenTrace(const std::string& path, std::string& error) {
  trace_.open(path, std::ios::out | std::ios::trunc);
  if (!trace_) {
    error = "cannot write the trace file " + path;
    return false;
  }
  // Set only after a successful open, so after a failure Write and Flush stay without effect.
  tracing_ = true;
  return true;
}

void PlayRecorder::Write(const std::string& kind, std::string fields) {
  if (!tracing_) return;
  // {"t":..,"kind":..,<fields>}
  Json head{{"t", std::round(engine::Time::TimeSinceStart() * 1e4) / 1e4}, {"kind", kind}};
  std::string line = head.dump();
  // Joins two JSON objects as text: the head loses its closing brace, and the fields follow
  // without their opening one. {"t":1.5,"kind":"congratulations"} and {"word":"Wow"} become
  // {"t":1.5,"kind":"congratulations","word":"Wow"}. Empty fields, "{}", are two characters long
  // and leave the head as it is.
  if (fields.size() > 2) {
    line.pop_back();
    line += ",";
    line.append(fields, 1, std::string::npos);
  }
  trace_ << line << '\n';
}

void PlayRecorder::Flush() {
  if (tracing_) trace_.flush();
}

void PlayRecorder::WatchAnalytics(IEventSender& sender) {
  analytics_ = std::make_shared<AnalyticsTap>(*this);
  sender.AddInterceptor(analytics_);
}

void PlayRecorder::WatchCurrencies(CurrencyManager& currencyManager) {
  // Kept for the destructor, which goes through the currencies again to remove the handlers, so
  // the manager must still exist by then.
  currencyManager_ = &currencyManager;
  for (CurrencySOImpl* currency : currencyManager.Currencies()) {
    currencyTokens_.push_back(currency->OnChanged().Add([this](const CurrencySOImpl& c, float delta, EEARNTYPE type) {
      if (!tracing_) return;
      Write("currency", Json{{"currency", c.CurrencyName()},
                             {"delta", delta},
                             {"value", c.Value()},
                             {"earnType", EarnTypeName(type)}}
                            .dump());
    }));
  }
}

void PlayRecorder::Follow(MapManager& mapManager) {
  quests_.Follow(mapManager);
  Map* map = mapManager.CurrentMap();
  // The world's id is looked up only when the map changes. Worlds entered in the order 1, 2, 1 are
  // listed as 1, 2.
  if (map != map_.Get() && map != nullptr) {
    const int world = mapManager.GetCurrentWorldID();
    if (std::find(worldsVisited_.begin(), worldsVisited_.end(), world) == worldsVisited_.end())
      worldsVisited_.push_back(world);
  }
  // Also stored when null, so that between worlds OnMap matches nothing.
  map_ = map;
}

bool PlayRecorder::OnMap(const engine::GameObject& object) const {
  const Map* map = map_.Get();
  return map != nullptr && object.GetComponentInParent<Map>() == map;
}

}  // namespace pellora::app
