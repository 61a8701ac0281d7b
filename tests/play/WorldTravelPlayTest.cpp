// The bot and a world selector it meets before its world is finished: standing in the selector's circle
// opens it over the game, the bot looks at it for a moment, closes it with its X, as a player would, and
// plays on in the same world. A tiny fixture world of three tiles, the selector on the spawn tile.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "FixtureWorlds.h"
#include "GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ui/PopupChangeWorld.h"
#include "game/world/Map.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string WorldWithASelectorAtTheSpawn() {
  std::ostringstream d;
  d << "world 0\nname World0\ndistances 17.3205 15\ntile-radius 10\nbiome F Forest\n"
    << "map x0=2\n 0 |  F F F\nresource F ResourceTree 3\nzones TileUnlockZoneGroup\nspawn 0 0\n"
    << "price F 1 Wood:4\nprice F 2 Wood:6\n"
    << "place 0 0 WorldSelector at=0,0\n";
  return d.str();
}

int OpenTiles(const pellora::app::GameSession& session) {
  int open = 0;
  for (const pellora::Tile* tile : session.mapManager()->CurrentMap()->RegisteredTiles()) open += tile->IsUnlocked();
  return open;
}

TEST(WorldTravelPlay, TheBotClosesASelectorItMeetsBeforeItsWorldIsFinishedAndPlaysOn) {
  engine::Log::SetConsoleMinimum(engine::LogType::Error);
  testing_support::TempDir dir;  // the data folder, with the content copied beside the saves
  const fs::path content = fs::path(dir.Path()) / "content";
  play_test::CopyShippedContent(content);
  ASSERT_NO_FATAL_FAILURE(play_test::WriteWorld(content, 0, WorldWithASelectorAtTheSpawn()));

  pellora::app::Options options;
  options.headless = true;
  options.autoplay = true;
  options.seed = 1;
  options.contentDir = content.string();
  options.dataDir = dir.Path();
  pellora::app::GameSession session;
  std::string error;
  ASSERT_TRUE(session.Start(options, error)) << error;
  const double dt = session.runtime().FrameDuration();
  for (int frame = 0; !session.launched() && frame < 600; ++frame) ASSERT_TRUE(session.Frame(dt, error)) << error;
  ASSERT_TRUE(session.launched());
  const int openAtStart = OpenTiles(session);

  double openedAt = -1, closedAt = -1;
  for (double t = 0; t < 40 && closedAt < 0; t += dt) {
    ASSERT_TRUE(session.Frame(dt, error)) << error;
    const pellora::PopupChangeWorld* popup = pellora::PopupChangeWorld::Instance();
    const bool shown = popup != nullptr && popup->IsVisible();
    if (shown && openedAt < 0) openedAt = engine::Time::TimeSinceStart();
    if (!shown && openedAt >= 0) closedAt = engine::Time::TimeSinceStart();
  }
  ASSERT_GE(openedAt, 0) << "the spawn stands in the selector's circle";
  ASSERT_GE(closedAt, 0) << "the bot closes the selector of a world it has not finished";
  EXPECT_LT(closedAt - openedAt, 3.0) << "after a moment's look";
  EXPECT_EQ(session.mapManager()->GetCurrentWorldID(), 0);

  // And plays on: the zones of the spawn tile are paid.
  for (double t = 0; t < 90 && OpenTiles(session) == openAtStart; t += dt) ASSERT_TRUE(session.Frame(dt, error)) << error;
  EXPECT_GT(OpenTiles(session), openAtStart);
  EXPECT_EQ(session.mapManager()->GetCurrentWorldID(), 0);
  session.Quit();
}

}  // namespace
