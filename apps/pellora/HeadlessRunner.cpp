/*
 * Plays a GameSession in fixed steps until the requested time is up, a quit signal arrives or the
 * journey leg says it has seen enough, then prints the outcome as one line of JSON or a few lines
 * of text. World figures are copied into a WorldSummary before the session quits, and the printing
 * works from those copies together with the session's recorder and bot. Errors go to the error
 * stream, so the output stream carries nothing but the summary. The return value is the process's
 * exit code: 0 for a full run, 128 plus the number for a signal, and otherwise a failure.
 */
#include "HeadlessRunner.h"

#include "GameSession.h"
#include "Journey.h"
#include "game/player/PlayerSkinManager.h"
#include "engine/ui/Screen.h"
#include "QuitSignal.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DamagedFiles.h"
#include "engine/platform/DataFolder.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "engine/core/Transform.h"
#include "game/player/Player.h"
#include "game/save/CurrencyObjective.h"
#include "game/unlock/UnlockZone.h"
#include "game/world/MapManager.h"
#include "game/kits/events/EventSender.h"

namespace pellora::app {

namespace {

// A zone that has taken part of its price and is not yet open.
struct PartlyPaidZone {
  // Name of the object the tile sits on, or empty for a zone without a parent tile; such zones
  // sort to the front.
  std::string tile;
  // Currency name and amount paid so far, in the order of the zone's objectives; the amounts are
  // above zero.
  std::vector<std::pair<std::string, float>> paid;
};

struct WorldSummary {
  int world = -1;
  int tilesTotal = 0;
  int tilesUnlocked = 0;
  std::vector<std::string> biomesReached;
  std::vector<std::pair<std::string, float>> currencies;
  std::vector<PartlyPaidZone> partlyPaid;
};

// The result is made of strings and numbers with no pointers into the world, so it can still be
// read after the session has quit. Without a current map the tile counts stay 0 and no zones are
// listed, while biomes and currencies are filled all the same.
WorldSummary Summarise(const MapManager& mapManager, const CurrencyManager& currencyManager) {
  WorldSummary summary;
  summary.world = mapManager.GetCurrentWorldID();
  if (const Map* map = mapManager.CurrentMap()) {
    for (const Tile* tile : map->RegisteredTiles()) {
      ++summary.tilesTotal;
      if (tile->IsUnlocked()) ++summary.tilesUnlocked;
    }
  }
  if (const Map* map = mapManager.CurrentMap()) {
    std::vector<UnlockZone*> zones;
    map->gameObject().GetComponentsInChildren(zones, true);
    for (const UnlockZone* zone : zones) {
      if (zone->IsUnlocked()) continue;
      PartlyPaidZone entry;
      const Tile* tile = zone->ParentTile();
      entry.tile = tile != nullptr ? tile->gameObject().name() : std::string();
      for (const CurrencyObjective& objective : zone->CurrencyObjectives()) {
        // A price nothing has been paid towards is left out: a zone that has taken 5 of one
        // currency and 0 of another lists just the first.
        if (objective.currentAmount > 0 && objective.currency != nullptr)
          entry.paid.emplace_back(objective.currency->CurrencyName(), objective.currentAmount);
      }
      // A zone nobody has paid into ends up with an empty list and makes no entry.
      if (!entry.paid.empty()) summary.partlyPaid.push_back(std::move(entry));
    }
    // Sorting by tile name keeps the list from depending on the order in which the zones were
    // found.
    std::sort(summary.partlyPaid.begin(), summary.partlyPaid.end(),
              [](const PartlyPaidZone& a, const PartlyPaidZone& b) { return a.tile < b.tile; });
  }
  for (BiomeType biome : mapManager.BiomeTypesOrderedByUnlock())
    summary.biomesReached.push_back(BiomeTypeName(biome));
  for (const CurrencySOImpl* currency : currencyManager.Currencies()) {
    summary.currencies.emplace_back(currency->CurrencyName(), currency->Value());
  }
  return summary;
}

}  // namespace

int RunHeadless(const Options& options, std::ostream& out) {
  using Clock = std::chrono::steady_clock;
  // Taken before the session starts and compared after it quits, so the wall time covers loading
  // and shutdown as well as the frames.
  const auto started = Clock::now();

  // The interface is laid out on the window's screen, so that a script's presses land where they do there.
  engine::Screen::SetSize(static_cast<int>(InputScript::kScreenWidth), static_cast<int>(InputScript::kScreenHeight));
  GameSession session;
  std::string error;
  if (!session.Start(options, error)) {
    std::cerr << "pellora: " << error << "\n";
    // The session tells its kinds of start failure apart, and its code is passed on as the exit
    // code.
    return session.StartFailureCode();
  }
  const double frameDuration = session.runtime().FrameDuration();
  // Rounded to the nearest frame, because the division may land just under a whole number: 10 s at
  // 1/60 s a frame must give 600 frames even if the quotient comes out as 599.9999.
  const auto frames = static_cast<long long>(std::llround(options.seconds / frameDuration));
  std::optional<JourneyLeg> leg;
  if (options.journeyLeg) leg.emplace(options.pacing);
  // The signal is looked at between frames, so a frame is never cut short, and an interrupted run
  // goes on to the same summary as a full one.
  for (long long i = 0; i < frames && QuitSignal() == 0; ++i) {
    if (!session.Frame(frameDuration, error)) {
      std::cerr << "pellora: " << error << "\n";
      return 1;
    }
    // The leg looks at the state the frame has just left behind, so it has to come after the
    // session's frame.
    if (leg && leg->Frame(session, engine::Time::TimeSinceStart())) break;
  }
  MapManager* mapManager = session.mapManager();
  CurrencyManager* currencyManager = session.currencyManager();
  if (mapManager == nullptr || currencyManager == nullptr) {
    // A run stopped while still loading has not failed to load, so the signal is reported instead
    // of the message below. By the shell's convention SIGINT, number 2, gives 130.
    if (const int signal = QuitSignal(); signal != 0) {
      session.Quit();
      return 128 + signal;
    }
    std::cerr << "pellora: the game did not get past the loading screen in " << options.seconds
              << " simulated seconds\n";
    return 1;
  }

  // The world, the tool level and the player's position are read here, ahead of Quit; keep new
  // figures that need the live world on this side of it.
  const WorldSummary world = Summarise(*mapManager, *currencyManager);
  const int toolLevel = session.ToolLevel();
  // Where the character stands at the end, to the centimetre.
  nlohmann::ordered_json playerPosition = nullptr;
  // The position stays a JSON null when there is no player or the player has no pivot.
  if (const Player* player = Player::Instance(); player != nullptr && player->Pivot() != nullptr) {
    const glm::vec3 p = player->Pivot()->position();
    // Scaled, rounded and scaled back: 1.23456 becomes 123.456, then 123, then 1.23.
    playerPosition = {std::round(p.x * 100.0) / 100.0, std::round(p.y * 100.0) / 100.0, std::round(p.z * 100.0) / 100.0};
  }
  session.Quit();
  const int runs = session.runs();
  const int unlockedByHook = session.unlockedByHook();
  const double wall = std::chrono::duration<double>(Clock::now() - started).count();
  // Rounded to the microsecond: the clock adds up frame durations.
  const double simulated = std::round(engine::Time::TimeSinceStart() * 1e6) / 1e6;

  if (options.json) {
    // The ordered type writes keys in the order they are assigned, so moving a line below moves
    // its key in the output.
    nlohmann::ordered_json summary;
    summary["simulatedSeconds"] = simulated;
    summary["frames"] = engine::Time::FrameCount();
    summary["wallSeconds"] = wall;
    summary["framesPerWallSecond"] = wall > 0 ? static_cast<double>(engine::Time::FrameCount()) / wall : 0.0;
    summary["dataDir"] = engine::platform::DataFolder::PersistentDataPath();
    summary["runs"] = runs;
    summary["world"] = world.world;
    summary["tilesTotal"] = world.tilesTotal;
    summary["tilesUnlocked"] = world.tilesUnlocked;
    summary["tilesUnlockedByHook"] = unlockedByHook;
    summary["biomesReached"] = world.biomesReached;
    // Begun as an explicit object because a default value that nothing is added to would print as
    // null instead of {}. The other objects and the array below are begun the same way.
    nlohmann::ordered_json currencies = nlohmann::ordered_json::object();
    for (const auto& [name, value] : world.currencies) currencies[name] = value;
    summary["currencies"] = currencies;
    nlohmann::ordered_json partlyPaid = nlohmann::ordered_json::array();
    for (const PartlyPaidZone& zone : world.partlyPaid) {
      nlohmann::ordered_json paid = nlohmann::ordered_json::object();
      for (const auto& [name, amount] : zone.paid) paid[name] = amount;
      // Each inner pair starts with a string, which the JSON library reads as a key and its value,
      // so this adds an object with "tile" and "paid" and not an array of arrays.
      partlyPaid.push_back({{"tile", zone.tile}, {"paid", paid}});
    }
    summary["zonesPartlyPaid"] = partlyPaid;
    summary["zonesCompleted"] = session.recorder().zonesCompleted();
    summary["hits"] = session.recorder().hits();
    summary["ziplineRides"] = session.recorder().ziplineRides();
    summary["slingshotShots"] = session.recorder().slingshotShots();
    summary["travelsCompleted"] = session.recorder().travelsCompleted();
    nlohmann::ordered_json adsShown = nlohmann::ordered_json::object();
    // The three formats are listed even when none was shown, with a count of 0, so a reader can
    // rely on the keys.
    for (const char* format : {"interstitial", "rewarded", "banner"}) {
      auto found = session.recorder().adsShown().find(format);
      adsShown[format] = found != session.recorder().adsShown().end() ? found->second : 0;
    }
    summary["adsShown"] = adsShown;
    session.recorder().trains().AddSummary(summary, session.mapManager());
    summary["worldsVisited"] = session.recorder().worldsVisited();
    summary["congratulationsShown"] = session.recorder().congratulationsShown();
    const PlayerSkinManager* skins = PlayerSkinManager::Find();
    // Both the manager and its current skin may be absent, and each is checked before the ID is
    // asked for.
    summary["skin"] = skins != nullptr && skins->CurrentSkin() != nullptr ? skins->CurrentSkin()->GetSkinID() : "";
    nlohmann::ordered_json powerupsTaken = nlohmann::ordered_json::object();
    for (const auto& [kind, count] : session.recorder().powerupsTaken()) powerupsTaken[kind] = count;
    summary["powerupsTaken"] = powerupsTaken;
    summary["powerupsSpawned"] = session.recorder().powerupsSpawned();
    summary["powerupsExpired"] = session.recorder().powerupsExpired();
    summary["toolLevel"] = toolLevel;
    summary["conversions"] = session.recorder().facilities().conversions();
    summary["bagsOpened"] = session.recorder().facilities().bagsOpened();
    summary["objectsDelivered"] = session.recorder().facilities().objectsDelivered();
    summary["scenariosPlayed"] = session.recorder().scenarios().scenariosPlayed();
    summary["eventZonesPaid"] = session.recorder().scenarios().eventZonesPaid();
    // The quests: goals completed in play, the quests done per world (in play or restored), and whether the
    // world the run began in was finished (its end goal reached, now or before).
    const QuestRecorder& quests = session.recorder().quests();
    summary["goalsCompleted"] = quests.goalsCompleted();
    nlohmann::ordered_json questsCompleted = nlohmann::ordered_json::object();
    // JSON keys are text, so world 2 is filed under "2".
    for (const auto& [id, names] : quests.questsCompleted()) questsCompleted[std::to_string(id)] = names;
    summary["questsCompleted"] = questsCompleted;
    summary["worldsFinished"] = quests.worldsFinished();
    // The world asked for with --world, else the first laid out.
    const std::vector<int>& visited = session.recorder().worldsVisited();
    // Without --world, and with worlds 2 and 3 visited in that order, this is 2. It holds nothing
    // when no world was asked for and none was visited.
    const std::optional<int> begun = options.world ? std::optional<int>(*options.world)
                                     : visited.empty() ? std::nullopt : std::optional<int>(visited.front());
    // The has_value test must stay first: it keeps an empty `begun` from being dereferenced and
    // makes the answer false.
    summary["worldFinished"] = begun.has_value() && std::find(quests.worldsFinished().begin(),
                                                              quests.worldsFinished().end(),
                                                              *begun) != quests.worldsFinished().end();
    summary["playerPosition"] = playerPosition;
    // Analytics events made this run, and those left in the offline file for a later run.
    if (const EventSender* sender = session.eventSender()) {
      // These two keys are missing, not zero, when the session has no event sender; the bot's
      // figures below likewise appear only when a bot is there.
      summary["analyticsEvents"] = sender->EventsCreated();
      summary["analyticsEventsWaiting"] = sender->PersistedEventCount();
    }
    // Save files that could not be read whole, by the path of the copy kept beside them.
    summary["damagedFiles"] = engine::platform::DamagedFiles::KeptThisRun();
    if (const AutoPlayer* bot = session.autoPlayer()) {
      summary["stuckSeconds"] = std::round(bot->StuckSeconds() * 100.0) / 100.0;
      summary["longestStuckSeconds"] = std::round(bot->LongestStuckSeconds() * 100.0) / 100.0;
      // The part of wallSeconds the bot spent deciding, so that the game's own pace can be told from it.
      summary["botWallSeconds"] = session.botSeconds();
    }
    if (leg) leg->AddSummary(summary);
    // Dumped without indentation, so the whole summary is a single line that a tool can read by
    // itself.
    out << summary.dump() << '\n';
  } else {
    out << "Pellora (headless): " << simulated << " s simulated in " << engine::Time::FrameCount()
        << " frames, " << wall << " s of wall time\n"
        << "World " << world.world << ": " << world.tilesUnlocked << " of " << world.tilesTotal
        << " tiles open, " << session.recorder().zonesCompleted() << " zones completed, "
        << session.recorder().hits() << " hits\n"
        << "Data folder " << engine::platform::DataFolder::PersistentDataPath() << " (run " << runs << ")\n";
    for (const std::string& copy : engine::platform::DamagedFiles::KeptThisRun())
      out << "A damaged save file was kept as " << copy << "\n";
  }
  // Checked once the summary is out, so a stopped run still reports what it played; only the exit
  // code and the extra message differ.
  if (const int signal = QuitSignal(); signal != 0) {
    std::cerr << "pellora: stopped by " << QuitSignalName(signal) << " after " << simulated
              << " simulated seconds; the game was saved\n";
    return 128 + signal;
  }
  return 0;
}

}  // namespace pellora::app
