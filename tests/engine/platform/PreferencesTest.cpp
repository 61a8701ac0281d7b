#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "support/TempDir.h"

using engine::platform::Preferences;

TEST(Preferences, SurviveAReloadOnlyAfterSave) {
  testing_support::TempDir dir;
  Preferences::SetInt("Hit_First_Resource", 1);
  Preferences::SetFloat("volume", 0.5f);
  Preferences::SetString("lastSysDate", "2026-12-23");
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("Hit_First_Resource"));  // nothing is written without Save

  Preferences::SetInt("Hit_First_Resource", 1);
  Preferences::SetFloat("volume", 0.5f);
  Preferences::SetString("lastSysDate", "2026-12-23");
  ASSERT_TRUE(Preferences::Save());
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("Hit_First_Resource"), 1);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.5f);
  EXPECT_EQ(Preferences::GetString("lastSysDate"), "2026-12-23");
  // Kinds never convert into each other.
  EXPECT_EQ(Preferences::GetInt("volume", -1), -1);
  EXPECT_EQ(Preferences::GetString("Hit_First_Resource", "none"), "none");
}

TEST(Preferences, ADamagedFileIsLoggedKeptAsideAndStartsEmpty) {
  testing_support::TempDir dir;
  dir.Write(Preferences::kFileName, "{broken");
  Preferences::Reload();
  engine::LogCapture capture;
  EXPECT_FALSE(Preferences::HasKey("x"));
  EXPECT_TRUE(capture.Contains(engine::LogType::Error, "[Preferences] Cannot read"));
  EXPECT_TRUE(capture.Contains(engine::LogType::Error, std::string("the file is kept as ") + dir.File(Preferences::kFileName) + ".damaged"));
  EXPECT_EQ(dir.Read(std::string(Preferences::kFileName) + ".damaged"), "{broken");
  Preferences::SetInt("x", 2);
  ASSERT_TRUE(Preferences::Save());
  EXPECT_EQ(dir.Read(Preferences::kFileName), R"({"x":2})");
}

TEST(Preferences, FollowTheDataFolder) {
  {
    testing_support::TempDir a;
    Preferences::SetInt("k", 1);
    Preferences::Save();
  }
  testing_support::TempDir b;
  EXPECT_FALSE(Preferences::HasKey("k"));
}

// A number beyond the type read (a counter at the largest int written by another build, a hand edit) is
// refused with a line, not wrapped round.
TEST(Preferences, NumbersBeyondTheTypeReadGiveTheDefaultWithALine) {
  testing_support::TempDir dir;
  dir.Write(Preferences::kFileName, R"({"max":2147483647,"over":2147483648,"under":-2147483649,"huge":1e39})");
  Preferences::Reload();
  engine::LogCapture capture;
  EXPECT_EQ(Preferences::GetInt("max"), 2147483647);
  EXPECT_EQ(Preferences::GetInt("over", 5), 5);
  EXPECT_EQ(Preferences::GetInt("under", 5), 5);
  EXPECT_EQ(Preferences::GetFloat("huge", 1.5f), 1.5f);
  EXPECT_EQ(capture.Count(engine::LogType::Error, "beyond the range"), 3u);
}

// The file keeps the JSON writer's compact form (keys in order, floats with a point, text escaped), and a
// save after one that held more keeps nothing of it.
TEST(Preferences, SavesTheCompactFormAndNothingOfTheSaveBefore) {
  testing_support::TempDir dir;
  Preferences::Reload();
  Preferences::SetString("long", std::string(300, 'x'));
  Preferences::SetFloat("volume", 2.0f);
  Preferences::SetInt("count", -3);
  Preferences::SetString("name", "\"Zo\xC3\xA9\"\n");
  ASSERT_TRUE(Preferences::Save());
  EXPECT_EQ(dir.Read(Preferences::kFileName),
            std::string(R"({"count":-3,"long":")") + std::string(300, 'x') + R"(","name":"\"Zoé\"\n","volume":2.0})");
  Preferences::DeleteKey("long");
  ASSERT_TRUE(Preferences::Save());
  EXPECT_EQ(dir.Read(Preferences::kFileName), R"({"count":-3,"name":"\"Zoé\"\n","volume":2.0})");
}
