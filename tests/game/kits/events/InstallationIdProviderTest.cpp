#include "game/kits/events/InstallationIdProvider.h"

#include <gtest/gtest.h>

#include "engine/platform/RandomUuid.h"
#include "support/TempDir.h"

using pellora::InstallationIdProvider;

TEST(InstallationIdProvider, FirstLaunchWritesAnIdThatLaterLaunchesReuse) {
  testing_support::TempDir dir;
  std::string first = InstallationIdProvider().GetInstallationId();
  EXPECT_TRUE(engine::platform::IsCanonicalUuid(first)) << first;
  EXPECT_EQ(first[14], '4');                          // version 4
  EXPECT_EQ(dir.Read("installation_id.dat"), first);  // plain text, no line end

  InstallationIdProvider second;
  EXPECT_EQ(second.GetInstallationId(), first);
  EXPECT_FALSE(second.InstallationIdFromLegacy());
}

TEST(InstallationIdProvider, StoredTextIsTakenAsItIsAndAnEmptyFileIsReplaced) {
  testing_support::TempDir dir;
  dir.Write("installation_id.dat", "an-older-identifier");
  EXPECT_EQ(InstallationIdProvider().GetInstallationId(), "an-older-identifier");

  dir.Write("installation_id.dat", "");
  std::string fresh = InstallationIdProvider().GetInstallationId();
  EXPECT_TRUE(engine::platform::IsCanonicalUuid(fresh));
  EXPECT_EQ(dir.Read("installation_id.dat"), fresh);
}

TEST(InstallationIdProvider, LegacyFileIsNotRead) {
  testing_support::TempDir dir;
  dir.Write("game_event_iid.dat", "legacy-serialised-bytes");
  InstallationIdProvider provider;
  EXPECT_FALSE(provider.InstallationIdFromLegacy());
  EXPECT_TRUE(engine::platform::IsCanonicalUuid(provider.GetInstallationId()));
  EXPECT_EQ(dir.Read("game_event_iid.dat"), "legacy-serialised-bytes");
}

TEST(RandomUuid, IdsDiffer) {
  EXPECT_NE(engine::platform::RandomUuidV4(), engine::platform::RandomUuidV4());
  EXPECT_FALSE(engine::platform::IsCanonicalUuid("0123456789abcdef0123456789abcdef0123"));
  EXPECT_FALSE(engine::platform::IsCanonicalUuid("0123456A-89ab-4def-8123-456789abcdef"));
  EXPECT_TRUE(engine::platform::IsCanonicalUuid("01234567-89ab-4def-8123-456789abcdef"));
}
