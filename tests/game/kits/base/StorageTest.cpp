/*
 * Exercises a file-backed string store on a real disk: write then read, a blocked folder, a bad
 * root value and the root paths. The disk tests create a TempDir before the Storage, and the
 * persistent root then resolves inside it.
 */
#include "game/kits/base/Storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "support/TempDir.h"

namespace pellora {
namespace {

TEST(Storage, RoundTripInANewFolderOfThePersistentDataFolder) {
  testing_support::TempDir dir;
  Storage storage("state.json", RootStoragePathEnum::Persistent, "kit");
  EXPECT_EQ(storage.folderPath(), dir.File("kit"));
  EXPECT_EQ(storage.filePath(), dir.File("kit/state.json"));

  // Before the first write a read gives nullopt and does not create the folder; the write creates
  // it.
  EXPECT_EQ(storage.ReadStorage(), std::nullopt);
  EXPECT_FALSE(dir.Exists("kit"));
  ASSERT_TRUE(storage.WriteContent("{\"name\":\"Zoë ✓\"}"));
  EXPECT_EQ(storage.ReadStorage(), std::optional<std::string>("{\"name\":\"Zoë ✓\"}"));

  ASSERT_TRUE(storage.WriteContent(""));  // replaces the whole file
  // An empty file reads back as an empty string, distinct from the nullopt of a missing one.
  EXPECT_EQ(storage.ReadStorage(), std::optional<std::string>(""));
  EXPECT_FALSE(dir.Exists("kit/state.json.tmp"));
}

TEST(Storage, AFolderInTheWayIsAnErrorNotACrash) {
  testing_support::TempDir dir;
  // A plain file holds the folder's name, so the folder cannot be made.
  dir.Write("blocked", "a file where the folder should be");
  Storage storage("state.json", RootStoragePathEnum::Persistent, "blocked");
  EXPECT_FALSE(storage.WriteContent("x"));
  EXPECT_EQ(storage.ReadStorage(), std::nullopt);
}

TEST(Storage, UnknownRootNamesTheArgument) {
  try {
    Storage storage("a", static_cast<RootStoragePathEnum>(7), "b");
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("storagePath"), std::string::npos);
  }
}

TEST(Storage, EveryRootIsAFolderPath) {
  for (auto root : {RootStoragePathEnum::DataPath, RootStoragePathEnum::Persistent,
                    RootStoragePathEnum::StreamingAsset, RootStoragePathEnum::Cache}) {
    EXPECT_TRUE(std::filesystem::path(Storage::RootFolder(root)).is_absolute()) << static_cast<int>(root);
  }
}

}  // namespace
}  // namespace pellora
