// The offline event file as another program, an older version or a damaged disk may have left it.
#include "game/kits/events/EventStorage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileWriter.h"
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

std::string Line(const char* type, const char* value) {
  return std::string(R"({"event_type":")") + type + R"(","value":")" + value + "\"}\n";
}

std::vector<std::string> Values(const std::vector<Event>& events) {
  std::vector<std::string> values;
  for (const Event& event : events) values.push_back(std::get<std::string>(*event.GetField("value")));
  return values;
}

// The file is a log of one event per line; a line that does not read (the last one cut short when the
// game was killed while appending, a damaged sector) is skipped with a log line and the rest kept. A
// file of an earlier version holds the envelope on its first line, lines appended after it count too.
TEST(EventStorage, ReadsItsLogSkippingLinesThatDoNotRead) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> values;
    bool needsRewrite;
    const char* warning;  // logged, when not null
  };
  const std::vector<Case> cases = {
      {"a log", Line("a", "1") + Line("b", "2") + Line("c", "3"), {"1", "2", "3"}, false, nullptr},
      {"the last line cut short", Line("a", "1") + Line("b", "2") + R"({"event_type":"c","va)", {"1", "2"}, true,
       "Skipped 1 damaged lines"},
      {"the last line without its end", Line("a", "1") + R"({"event_type":"b","value":"2"})", {"1", "2"}, true,
       nullptr},
      {"a damaged line inside", Line("a", "1") + "\x01\x02garbage\n[1,2]\n" + Line("c", "3"), {"1", "3"}, true,
       "Skipped 2 damaged lines"},
      {"blank lines", "\n" + Line("a", "1") + "  \r\n" + Line("b", "2"), {"1", "2"}, false, nullptr},
      {"the envelope of an earlier version", R"({"events":[{"event_type":"a","value":"1"},{"event_type":"b","value":"2"}]})",
       {"1", "2"}, true, nullptr},
      {"the envelope with lines appended after it",
       R"({"events":[{"event_type":"a","value":"1"}]})" "\n" + Line("b", "2") + Line("c", "3"), {"1", "2", "3"}, true,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    dir.Write(kFile, c.text);
    engine::LogCapture log;
    EventStorage storage;
    EXPECT_EQ(Values(storage.GetSavedEvents()), c.values);
    EXPECT_EQ(storage.NeedsRewrite(), c.needsRewrite);
    if (c.warning != nullptr) {
      EXPECT_TRUE(log.Contains(engine::LogType::Warning, c.warning));
    }
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    EXPECT_TRUE(dir.Exists(kFile));
  }
}

TEST(EventStorage, AFileWithNoEventThatReadsIsRemovedWithALogLine) {
  for (const char* text : {"", "garbage\n", "{\"events\":[{\"event_type\":", "[1]\n\"text\"\n"}) {
    SCOPED_TRACE(text);
    testing_support::TempDir dir;
    dir.Write(kFile, text);
    engine::LogCapture log;
    EventStorage storage;
    EXPECT_TRUE(storage.GetSavedEvents().empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "[EventStorage] Discarded"));
    EXPECT_FALSE(dir.Exists(kFile));
  }
}

// Storing an event appends its line and leaves the lines before it as they were; a rewrite replaces
// the file with the list given, and an empty list removes it. In the background the same, in order.
TEST(EventStorage, AppendsOneLinePerEventAndRewritesOnlyWhenAsked) {
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background ? "in the background" : "at once");
    testing_support::TempDir dir;
    std::optional<engine::platform::BackgroundWriting> writing;
    if (background) writing.emplace();
    EventStorage storage;
    const Event a = Event::Builder("a", "1").Build();
    const Event b = Event::Builder("b", "2").Put("n", std::int32_t{3}).Build();
    ASSERT_TRUE(storage.AppendEvent(a));
    ASSERT_TRUE(storage.AppendEvent(b));
    engine::platform::FileWriter::Drain();
    EXPECT_EQ(dir.Read(kFile), Line("a", "1") + R"({"event_type":"b","value":"2","n":3})" "\n");
    EXPECT_EQ(storage.RecordCount(), 2u);

    ASSERT_TRUE(storage.SaveEvents({b}));
    ASSERT_TRUE(storage.AppendEvent(a));
    engine::platform::FileWriter::Drain();
    EXPECT_EQ(dir.Read(kFile), R"({"event_type":"b","value":"2","n":3})" "\n" + Line("a", "1"));
    EXPECT_EQ(Values(storage.GetSavedEvents()), (std::vector<std::string>{"2", "1"}));

    // Removed, then appended to, then removed again before the writer got to it.
    ASSERT_TRUE(storage.SaveEvents({}));
    ASSERT_TRUE(storage.AppendEvent(b));
    storage.ClearSavedEvents();
    ASSERT_TRUE(storage.AppendEvent(a));
    engine::platform::FileWriter::Drain();
    EXPECT_EQ(dir.Read(kFile), Line("a", "1"));
    storage.ClearSavedEvents();
    engine::platform::FileWriter::Drain();
    EXPECT_FALSE(dir.Exists(kFile));
  }
}

}  // namespace
}  // namespace pellora
