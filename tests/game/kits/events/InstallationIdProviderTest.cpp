/*
 * Checks how the installation id is created, kept and replaced across launches. A new provider
 * object stands for a new launch, and the temporary folder made first in a test carries the id
 * file between them. An id that reads well is returned and its file left alone; otherwise a new id
 * is returned and written in its place.
 */
#include "game/kits/events/InstallationIdProvider.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/RandomUuid.h"
#include "support/TempDir.h"

using pellora::InstallationIdProvider;

TEST(InstallationIdProvider, FirstLaunchWritesAnIdThatLaterLaunchesReuse) {
  testing_support::TempDir dir;
  std::string first = InstallationIdProvider().GetInstallationId();
  EXPECT_TRUE(engine::platform::IsCanonicalUuid(first)) << first;
  // Index 14 opens the third group: eight digits, a hyphen, four digits and another hyphen come
  // before it.
  EXPECT_EQ(first[14], '4');                          // version 4
  EXPECT_EQ(dir.Read("installation_id.dat"), first);  // plain text, no line end

  InstallationIdProvider second;
  EXPECT_EQ(second.GetInstallationId(), first);
  EXPECT_FALSE(second.InstallationIdFromLegacy());
}

// Only a well-formed identifier is sent with every event; anything else in the file is replaced (with a
// line), and a huge file is never read whole.
TEST(InstallationIdProvider, AnythingButAWellFormedIdIsReplacedWithALine) {
  const std::string good = "01234567-89ab-4def-8123-456789abcdef";
  struct Case {
    const char* name;
    std::string contents;
    bool kept;
  };
  // The contents starting with a nul give their length, 3, or the string would be empty. 5u << 20
  // is 5242880 letters.
  for (const Case& c : {Case{"well formed", good, true}, Case{"with a line end", good + "\n", true},
                        Case{"empty", "", false}, Case{"another kind of id", "an-older-identifier", false},
                        Case{"upper case", "01234567-89AB-4DEF-8123-456789ABCDEF", false},
                        Case{"an id and more", good + good, false}, Case{"bytes", std::string("\0\x01\xff", 3), false},
                        Case{"5 MB", std::string(5u << 20, 'a'), false}}) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    dir.Write("installation_id.dat", c.contents);
    engine::LogCapture log;
    const std::string id = InstallationIdProvider().GetInstallationId();
    if (c.kept) {
      EXPECT_EQ(id, good);
      EXPECT_TRUE(log.Entries().empty());
      EXPECT_EQ(dir.Read("installation_id.dat"), c.contents) << "a kept id is not rewritten";
    } else {
      EXPECT_TRUE(engine::platform::IsCanonicalUuid(id)) << id;
      EXPECT_EQ(dir.Read("installation_id.dat"), id);
      // An empty file is replaced without this line; the other rejected contents are reported
      // once.
      EXPECT_EQ(log.Count(engine::LogType::Error, "not an installation id; a new one replaces it"),
                c.contents.empty() ? 0u : 1u);
      // The bound keeps the 5 MB contents from being quoted whole in the message.
      EXPECT_LT(log.Entries().empty() ? 0 : log.Entries()[0].message.size(), 300u) << "the line stays short";
    }
  }
}

TEST(InstallationIdProvider, LegacyFileIsNotRead) {
  testing_support::TempDir dir;
  dir.Write("game_event_iid.dat", "legacy-serialised-bytes");
  InstallationIdProvider provider;
  EXPECT_FALSE(provider.InstallationIdFromLegacy());
  EXPECT_TRUE(engine::platform::IsCanonicalUuid(provider.GetInstallationId()));
  // The old file is neither taken over nor removed or rewritten.
  EXPECT_EQ(dir.Read("game_event_iid.dat"), "legacy-serialised-bytes");
}

TEST(RandomUuid, IdsDiffer) {
  EXPECT_NE(engine::platform::RandomUuidV4(), engine::platform::RandomUuidV4());
  // These 36 characters have the right length but no hyphens; the next id fails on a single
  // upper-case A.
  EXPECT_FALSE(engine::platform::IsCanonicalUuid("0123456789abcdef0123456789abcdef0123"));
  EXPECT_FALSE(engine::platform::IsCanonicalUuid("0123456A-89ab-4def-8123-456789abcdef"));
  EXPECT_TRUE(engine::platform::IsCanonicalUuid("01234567-89ab-4def-8123-456789abcdef"));
}
