/*
 * Damages a save repeatedly in a temporary folder and checks the names and contents of the copies
 * set aside, then checks that a failed copy yields an empty path and an error.
 */
#include "engine/platform/DamagedFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempDir.h"

using engine::platform::DamagedFiles;

// Each damage is kept once, the newest copy under ".damaged", and only the last kKept copies stay.
TEST(DamagedFiles, KeepsTheLastCopiesNewestFirstAndTheSameDamageOnce) {
  testing_support::TempDir dir;
  // The record is static, so copies kept by an earlier test in this process could upset the exact
  // KeptThisRun checks.
  DamagedFiles::ForgetForTests();
  const std::string save = dir.File("World_0.data");
  for (const char* damage : {"one", "one", "two", "three", "four"}) {
    dir.Write("World_0.data", damage);
    EXPECT_EQ(DamagedFiles::KeepAside(save), save + ".damaged");
  }
  // Four different texts compete for three places, so "one" has dropped out.
  EXPECT_EQ(dir.Read("World_0.data.damaged"), "four");
  EXPECT_EQ(dir.Read("World_0.data.damaged.1"), "three");
  EXPECT_EQ(dir.Read("World_0.data.damaged.2"), "two");
  EXPECT_FALSE(dir.Exists("World_0.data.damaged.3"));
  EXPECT_EQ(dir.Read("World_0.data"), "four") << "the damaged file itself is left as it was";
  // Five calls returned this same path, yet it is listed once, without the numbered names.
  EXPECT_EQ(DamagedFiles::KeptThisRun(), std::vector<std::string>{save + ".damaged"});
}

TEST(DamagedFiles, AFileThatCannotBeReadIsNotCopied) {
  testing_support::TempDir dir;
  DamagedFiles::ForgetForTests();
  std::string error;
  EXPECT_EQ(DamagedFiles::KeepAside(dir.File("missing.data"), &error), "");
  EXPECT_NE(error.find("missing.data"), std::string::npos);
  EXPECT_TRUE(DamagedFiles::KeptThisRun().empty());
}
