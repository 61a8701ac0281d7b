#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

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

TEST(Preferences, ADamagedFileIsLoggedAndStartsEmpty) {
  testing_support::TempDir dir;
  dir.Write(Preferences::kFileName, "{broken");
  Preferences::Reload();
  engine::LogCapture capture;
  EXPECT_FALSE(Preferences::HasKey("x"));
  EXPECT_TRUE(capture.Contains(engine::LogType::Error, "[Preferences] Cannot read"));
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
