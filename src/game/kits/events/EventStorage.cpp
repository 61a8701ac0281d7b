#include "game/kits/events/EventStorage.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace pellora {

EventStorage::EventStorage() : path_(engine::platform::DataFolder::PersistentDataPath() + FileName) {}

std::vector<Event> EventStorage::GetSavedEvents() {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return {};
  const std::uintmax_t bytes = std::filesystem::file_size(path_, ec);
  if (!ec && bytes > MaxFileBytes) {
    engine::Log::Error("[EventStorage] Discarded the event file " + path_ + ": " + std::to_string(bytes) +
                       " bytes, more than the " + std::to_string(MaxFileBytes) + " it can hold");
    ClearSavedEvents();
    return {};
  }
  std::ifstream in(path_, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    engine::Log::Error("[EventStorage] Cannot read " + path_ + "; its events are not sent");
    return {};
  }
  std::string error;
  std::optional<Event::EventList> list = Event::EventList::FromJson(text, &error);
  if (!list) {
    engine::Log::Error("[EventStorage] Discarded the unreadable event file " + path_ + ", reason=" + error);
    ClearSavedEvents();
    return {};
  }
  std::vector<Event>& events = list->events;
  if (events.size() > MaxEvents) {
    engine::Log::Warning("[EventStorage] " + path_ + " holds " + std::to_string(events.size()) +
                         " events; the newest " + std::to_string(MaxEvents) + " are kept");
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(events.size() - MaxEvents));
  }
  return std::move(events);
}

bool EventStorage::SaveEvents(const std::vector<Event>& events) {
  Event::EventList list;
  list.events = events;
  std::string error;
  if (!engine::platform::WriteFileAtomically(path_, list.ToJson(), &error)) {
    engine::Log::Error("[EventStorage] Cannot save " + std::to_string(events.size()) + " events to " + path_ +
                       ": " + error);
    return false;
  }
  return true;
}

void EventStorage::ClearSavedEvents() {
  std::error_code ec;
  std::filesystem::remove(path_, ec);
  if (ec) engine::Log::Error("[EventStorage] Cannot delete " + path_ + ": " + ec.message());
}

}  // namespace pellora
