#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/TempDir.h"

using engine::platform::DataFolder;
using engine::platform::WriteFileAtomically;

TEST(DataFolder, OverrideWinsAndTrailingSlashIsDropped) {
  testing_support::TempDir dir(false);
  DataFolder::SetPersistentDataPath(dir.Path() + "/nested/");
  EXPECT_EQ(DataFolder::PersistentDataPath(), dir.Path() + "/nested");
  EXPECT_TRUE(dir.Exists("nested"));
  DataFolder::SetPersistentDataPath("");
}

TEST(WriteFileAtomically, ReplacesContentsAndLeavesNoTemporaryFile) {
  testing_support::TempDir dir;
  dir.Write("a.data", "old");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(dir.File("a.data"), "new", &error)) << error;
  EXPECT_EQ(dir.Read("a.data"), "new");
  EXPECT_FALSE(dir.Exists("a.data.tmp"));
}

TEST(WriteFileAtomically, FailureKeepsThePreviousFile) {
  if (::geteuid() == 0) {
    // Root ignores folder permissions; make the temporary name a folder so that opening it fails.
    testing_support::TempDir dir;
    dir.Write("a.data", "old");
    ASSERT_EQ(::mkdir(dir.File("a.data.tmp").c_str(), 0755), 0);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir.File("a.data"), "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(dir.Read("a.data"), "old");
    return;
  }
  testing_support::TempDir dir;
  dir.Write("a.data", "old");
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir.File("a.data"), "new", &error));
  ::chmod(dir.Path().c_str(), 0755);
  EXPECT_EQ(dir.Read("a.data"), "old");
}

// The browser build copies the data folder into the browser's storage from this hook: it must hear of
// every replaced file, and only of files that were really written.
TEST(WriteFileAtomically, TellsTheHookOfWrittenFilesOnly) {
  testing_support::TempDir dir;
  std::vector<std::string> written;
  engine::platform::SetFileWrittenHook([&](const std::string& path) { written.push_back(path); });
  EXPECT_TRUE(WriteFileAtomically(dir.File("a.data"), "one"));
  ASSERT_EQ(::mkdir(dir.File("b.data.tmp").c_str(), 0755), 0);  // the temporary name cannot be opened
  EXPECT_FALSE(WriteFileAtomically(dir.File("b.data"), "two"));
  engine::platform::SetFileWrittenHook(nullptr);
  EXPECT_TRUE(WriteFileAtomically(dir.File("c.data"), "three"));
  EXPECT_EQ(written, std::vector<std::string>{dir.File("a.data")});
}
