// The offline event file as another program, an older version or a damaged disk may have left it.
#include "game/kits/events/EventStorage.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "support/TempDir.h"

namespace pellora {
namespace {

constexpr const char* kFile = "event-storage-path-5.dat";

std::string ManyEvents(int count) {
  std::string text = R"({"events":[)";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += R"({"event_type":"e","value":")" + std::to_string(i) + R"("})";
  }
  return text + "]}";
}

TEST(EventStorage, AFileBeyondItsLimitsIsCutOrDiscardedWithALogLine) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t events;     // read back
    const char* firstValue;  // of the first event read, when any
    engine::LogType logged;
    const char* line;
    bool removed;
  };
  const std::vector<Case> cases = {
      {"more events than the file keeps", ManyEvents(1000), EventStorage::MaxEvents, "700",
       engine::LogType::Warning, "holds 1000 events; the newest 300 are kept", false},
      {"more bytes than it may hold",
       R"({"events":[{"event_type":"e","value":")" + std::string(EventStorage::MaxFileBytes, 'x') + R"("}]})", 0,
       "", engine::LogType::Error, "more than the 4194304 it can hold", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    dir.Write(kFile, c.text);
    engine::LogCapture log;
    EventStorage storage;
    const std::vector<Event> events = storage.GetSavedEvents();
    ASSERT_EQ(events.size(), c.events);
    if (!events.empty()) {
      EXPECT_EQ(std::get<std::string>(*events.front().GetField("value")), c.firstValue);
    }
    EXPECT_TRUE(log.Contains(c.logged, c.line));
    EXPECT_EQ(dir.Exists(kFile), !c.removed);
  }
}

// A number beyond the range of the field's type is left out rather than stored as infinity, which the
// file cannot hold (it would come back as null).
TEST(EventStorage, ANumberBeyondTheFloatRangeIsLeftOut) {
  testing_support::TempDir dir;
  dir.Write(kFile, R"({"events":[{"event_type":"e","value":"v","f":1.5,"huge":1e300,"big":-1e39}]})");
  EventStorage storage;
  const std::vector<Event> events = storage.GetSavedEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(std::get<float>(*events[0].GetField("f")), 1.5f);
  EXPECT_FALSE(events[0].GetField("huge").has_value());
  EXPECT_FALSE(events[0].GetField("big").has_value());
}

}  // namespace
}  // namespace pellora
