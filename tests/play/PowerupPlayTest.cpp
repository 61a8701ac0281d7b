// Powerups as a player meets them: drops after harvesting once unlocked, taken for a rewarded ad at their
// panel, switched on and off in the trace, and the speed boost felt in how far the character walks.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "PlayOutput.h"
#include "GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/player/Player.h"
#include "game/powerups/PowerupManager.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

using play_test::ReadTrace;

}  // namespace

TEST(Powerups, TheBotTakesDroppedPowerupsAndEachEndsAfterItsTime) {
  testing_support::TempDir dir(false);
  const std::string trace = dir.Path() + "/trace.jsonl";
  play_test::Result r = play_test::RunGame("--headless --autoplay --seed 3 --seconds 300 --json --data-dir " + dir.Path() +
                                           " --trace " + trace);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const Json summary = Json::parse(r.out, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << r.out;
  int taken = 0;
  for (const auto& [kind, count] : summary["powerupsTaken"].items()) taken += count.get<int>();
  EXPECT_GE(summary["powerupsSpawned"].get<int>(), 1);
  EXPECT_GE(taken, 1);

  // Each kind switches on when first taken and off once its minutes have run, in that order.
  std::map<std::string, double> onSince;
  int takenLines = 0;
  for (const Json& line : ReadTrace(trace)) {
    const std::string kind = line["kind"];
    if (kind == "powerupActivated") {
      EXPECT_EQ(onSince.count(line["powerup"]), 0u) << "activated twice without an end: " << line.dump();
      onSince[line["powerup"]] = line["t"].get<double>();
    } else if (kind == "powerupEnded") {
      ASSERT_EQ(onSince.count(line["powerup"]), 1u) << "ended without being on: " << line.dump();
      EXPECT_GE(line["t"].get<double>() - onSince[line["powerup"]], 59.9);
      onSince.erase(line["powerup"]);
    } else if (kind == "powerupTaken") {
      ++takenLines;
      EXPECT_EQ(onSince.count(line["powerup"]), 1u) << "taken but not on: " << line.dump();
    }
  }
  EXPECT_EQ(takenLines, taken);
}

TEST(Powerups, TheSpeedBoostLetsTheCharacterWalkFarther) {
  engine::Log::SetConsoleMinimum(engine::LogType::Error);
  testing_support::TempDir data;
  pellora::app::GameSession session;
  pellora::app::Options options;
  options.headless = true;
  options.contentDir = testing_support::SourceDir() + "/content";
  std::string error;
  ASSERT_TRUE(session.Start(options, error)) << error;
  const double dt = session.runtime().FrameDuration();
  for (int frame = 0; frame < 600 && !session.launched(); ++frame) ASSERT_TRUE(session.Frame(dt, error)) << error;
  ASSERT_TRUE(session.launched());
  pellora::Player* player = pellora::Player::Instance();
  ASSERT_NE(player, nullptr);

  // Half a second of walking from where the character stands at the start, the same way each time.
  const glm::vec3 origin = player->Pivot()->position();
  auto walk = [&](glm::vec2 direction) {
    player->Teleport(origin);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(session.Frame(dt, error));
    const glm::vec3 start = player->Pivot()->position();
    player->OnTouchDown();
    for (double t = 0; t < 0.5; t += dt) {
      player->OnTouch(direction);
      EXPECT_TRUE(session.Frame(dt, error)) << error;
    }
    player->OnTouchUp();
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(session.Frame(dt, error));
    const glm::vec3 end = player->Pivot()->position();
    return glm::length(glm::vec2(end.x - start.x, end.z - start.z));
  };
  const float normal = walk({0.6f, 0.8f});
  session.gameContainer()->Resolve<pellora::PowerupManager>().ActivatePowerup(pellora::PowerupType::PLAYER_SPEED_UP, 1);
  const float boosted = walk({0.6f, 0.8f});
  ASSERT_GT(normal, 0.5f);
  EXPECT_NEAR(boosted / normal, player->m_SpeedPowerup / player->m_Speed, 0.15);
  session.Quit();
}
