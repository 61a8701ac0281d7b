// The offline event file: events that could not be sent yet wait in "event-storage-path-5.dat" in the
// persistent data folder until a later batch takes them.
//
// The file is a log: one line per event, its fields as a compact JSON object, appended as each event
// comes (AppendEvent), so that storing an event costs that event's line and not the whole list. It is
// rewritten whole (through a temporary file and a rename, so that a crash keeps the previous file) only
// when events leave it: delivered, dropped beyond the cap, or when more lines have gathered than
// MaxRecords. Its reader keeps the newest MaxEvents lines and skips a line that does not read (the last
// one cut short by a crash, say) with a log line.
//
// Files of earlier versions hold the whole list as one envelope, {"events":[...]}: they are read as such,
// and NeedsRewrite() then asks the owner to write the file again in the log's form.
//
// The writes go through a slot of the file writer: in the background while the game runs, in the order
// they were made, and without allocating once the buffers have grown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/FileWriter.h"
#include "game/kits/events/Event.h"

namespace pellora {

class EventStorage {
 public:
  static constexpr const char* FileName = "/event-storage-path-5.dat";
  static constexpr std::size_t MaxEvents = 300;
  // Lines the log may gather before it is compacted back to the events it keeps.
  static constexpr std::size_t MaxRecords = 2 * MaxEvents;
  // A file this large was not written by the kit (600 lines are a few hundred kilobytes): it is
  // discarded unread rather than loaded into memory.
  static constexpr std::uintmax_t MaxFileBytes = 4u << 20;

  // What a file's text holds.
  struct Contents {
    std::vector<Event> events;  // the newest MaxEvents
    std::size_t records = 0;    // event lines read (or events of an envelope)
    std::size_t damaged = 0;    // lines skipped
    bool envelope = false;      // the whole-list form of earlier versions
    bool unreadable = false;    // an envelope that does not parse; `error` says why
    std::string error;
  };
  // Reads either form of the file's text.
  static Contents Parse(std::string_view text);

  EventStorage();
  ~EventStorage();
  EventStorage(const EventStorage&) = delete;
  EventStorage& operator=(const EventStorage&) = delete;

  // The events of the file, the newest MaxEvents of them; empty when there is none. A file that does not
  // parse, or is larger than MaxFileBytes, is logged and removed; damaged lines are logged and skipped.
  std::vector<Event> GetSavedEvents();
  // The file last read should be written again whole: it was in the envelope form, had damaged lines or
  // more lines than it keeps, or did not end with a whole line.
  bool NeedsRewrite() const { return needsRewrite_; }

  // Appends one event's line; false (logged) when it could not be written at once.
  bool AppendEvent(const Event& event);
  // Replaces the file by the given list (removes it when the list is empty); false (logged) on failure.
  bool SaveEvents(const std::vector<Event>& events);
  // The same, built up event by event: BeginRewrite, AddToRewrite for each event in order, CommitRewrite.
  void BeginRewrite();
  void AddToRewrite(const Event& event);
  bool CommitRewrite();
  void ClearSavedEvents();

  // Event lines in the file as written by this storage (read, appended, rewritten).
  std::size_t RecordCount() const { return records_; }
  const std::string& Path() const { return path_; }

 private:
  void LogFailure(const char* what, const std::string& why) const;

  std::string path_;
  engine::platform::FileSlot slot_;
  std::string buffer_;  // the text being handed to the slot (its capacity kept)
  std::size_t rewriteCount_ = 0;
  std::size_t records_ = 0;
  bool needsRewrite_ = false;
};

}  // namespace pellora
