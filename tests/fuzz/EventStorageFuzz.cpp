// libFuzzer target for the offline event file: arbitrary bytes as "event-storage-path-5.dat" in the
// persistent data folder. Built and run by scripts/fuzz, outside the CMake build.
//
// Each input is written as the file and read by the event storage (as the log of one event per line, or
// as the envelope of earlier versions). A file it cannot read must be logged and removed, never thrown or
// crashed on; what it reads holds at most the 300 events the file may keep. Those events are saved again
// and read back: the second save must write exactly the text of the first (nothing the storage writes
// changes when it is read again), and the same events appended one by one to an empty file must write
// that text too. A crash, a sanitizer report, an exception or a broken round trip is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/kits/events/Event.h"
#include "game/kits/events/EventStorage.h"

namespace {

using pellora::Event;
using pellora::EventStorage;

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "EventStorageFuzz finding: %s\n", what.c_str());
  std::abort();
}

std::string& DataDir() {
  static std::string dir;
  return dir;
}

// A fresh folder on a memory file system when there is one (the storage fsyncs every write).
std::string MakeDataDir() {
  std::string base;
  if (const char* env = std::getenv("PELLORA_FUZZ_DATA_DIR"); env != nullptr && *env != '\0') {
    base = env;
  } else if (std::filesystem::is_directory("/dev/shm")) {
    base = "/dev/shm";
  } else {
    base = std::filesystem::temp_directory_path().string();
  }
  std::string pattern = base + "/pellora-events-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) Finding("mkdtemp failed in " + base);
  return pattern;
}

void RemoveDataDir() {
  std::error_code ec;
  std::filesystem::remove_all(DataDir(), ec);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The log's text of `events`: one compact JSON object per line.
std::string Text(const std::vector<Event>& events) {
  std::string text;
  for (const Event& event : events) {
    event.AppendJson(text);
    text += '\n';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  DataDir() = MakeDataDir();
  engine::platform::DataFolder::SetPersistentDataPath(DataDir());
  engine::Log::SetConsoleEnabled(false);  // the storage logs every bad file
  std::atexit(RemoveDataDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EventStorage storage;
  {
    std::ofstream out(storage.Path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    std::vector<Event> events;
    {
      engine::LogCapture log;
      events = storage.GetSavedEvents();
      std::error_code ec;
      const bool removed = !std::filesystem::exists(storage.Path(), ec);
      if (removed && log.Count(engine::LogType::Error, "[EventStorage]") == 0) {
        Finding("the file was removed without a log line");
      }
      if (removed && !events.empty()) Finding("events read from a file that was then removed");
    }
    if (events.size() > EventStorage::MaxEvents) {
      Finding("read " + std::to_string(events.size()) + " events, more than the file may keep");
    }
    if (events.empty()) {
      storage.ClearSavedEvents();
      return 0;
    }
    if (!storage.SaveEvents(events)) Finding("could not save what was read");
    const std::string first = ReadFile(storage.Path());
    if (first != Text(events)) Finding("the file does not hold what was saved");
    const std::vector<Event> again = storage.GetSavedEvents();
    if (again.size() != events.size()) Finding("a saved event was lost when read back");
    if (!storage.SaveEvents(again)) Finding("could not save what was read back");
    const std::string second = ReadFile(storage.Path());
    if (second != first) Finding("reading changed the events:\n" + first + "\n" + second);
    storage.ClearSavedEvents();
    for (const Event& event : again) {
      if (!storage.AppendEvent(event)) Finding("could not append what was read back");
    }
    if (ReadFile(storage.Path()) != first) Finding("appending the events wrote another text than saving them");
  } catch (const std::exception& e) {
    Finding(std::string("exception: ") + e.what());
  }
  storage.ClearSavedEvents();
  return 0;
}
