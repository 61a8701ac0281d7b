// The offline event file: events that could not be sent wait in "event-storage-path-5.dat" in the
// persistent data folder, as the batch envelope JSON, until a later batch takes them. The file is
// replaced through a temporary file and a rename, so a crash while saving keeps the previous list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/kits/events/Event.h"

namespace pellora {

class EventStorage {
 public:
  static constexpr const char* FileName = "/event-storage-path-5.dat";
  static constexpr std::size_t MaxEvents = 300;
  // A file this large was not written by the kit (300 events are a few hundred kilobytes): it is
  // discarded unread rather than loaded into memory.
  static constexpr std::uintmax_t MaxFileBytes = 4u << 20;

  EventStorage();

  // The events of the file, the newest MaxEvents of them; empty when there is none. A file that does not
  // parse, or is larger than MaxFileBytes, is logged and removed.
  std::vector<Event> GetSavedEvents();
  // Replaces the file by the given list; false (logged) when it could not be written.
  bool SaveEvents(const std::vector<Event>& events);
  void ClearSavedEvents();

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace pellora
