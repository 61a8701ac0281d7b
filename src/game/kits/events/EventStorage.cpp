/*
 * Turns events into lines of the offline log and back again. Reading waits for pending writes,
 * checks the file's size, parses the text and records how many lines it held and whether it needs
 * rewriting. Appends and rewrites build their text in one shared buffer before handing it to the
 * file slot, so no append may come between the start of a rewrite and its commit: it would clear
 * the lines gathered so far.
 */
#include "game/kits/events/EventStorage.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace pellora {
namespace {

using Json = nlohmann::ordered_json;

// Whether the text opens as the envelope of earlier versions: {"events": ...
bool OpensAsEnvelope(std::string_view text) {
  std::size_t i = text.find_first_not_of(" \t\r\n");
  if (i == std::string_view::npos || text[i] != '{') return false;
  i = text.find_first_not_of(" \t\r\n", i + 1);
  // The closing quote is part of the match, so a log line whose first key merely begins with the
  // same letters is not taken for an envelope.
  return i != std::string_view::npos && text.substr(i).starts_with("\"events\"");
}

void KeepNewest(std::vector<Event>& events) {
  if (events.size() <= EventStorage::MaxEvents) return;
  // The oldest events stand first, so with 305 events the first 5 go and the order of the rest is
  // unchanged.
  events.erase(events.begin(),
               events.begin() + static_cast<std::ptrdiff_t>(events.size() - EventStorage::MaxEvents));
}

}  // namespace

EventStorage::Contents EventStorage::Parse(std::string_view text) {
  Contents contents;
  std::size_t start = 0;
  if (OpensAsEnvelope(text)) {
    // Earlier versions wrote the envelope on one line; lines after it were appended since.
    contents.envelope = true;
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos) end = text.size();
    std::optional<Event::EventList> list = Event::EventList::FromJson(text.substr(0, end), &contents.error);
    if (!list) {
      contents.unreadable = true;
      return contents;
    }
    contents.records = list->events.size();
    contents.events = std::move(list->events);
    // Without a line feed, end is the text's size and start passes it, so the loop below does not
    // run.
    start = end + 1;
  }
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    Json object;
    try {
      // The false argument makes bad syntax come back as a discarded value instead of an
      // exception; the catch brings whatever is still thrown to the same result, so one bad line
      // costs only itself.
      object = Json::parse(line, nullptr, false);
    } catch (const Json::exception&) {
      object = Json(Json::value_t::discarded);
    }
    if (object.is_discarded() || !object.is_object()) {
      ++contents.damaged;
      continue;
    }
    // Counted before the trim below, so that the caller can tell that events were dropped: 310
    // good lines give 310 records and 300 events.
    ++contents.records;
    contents.events.push_back(Event::FromJson(object));
  }
  KeepNewest(contents.events);
  return contents;
}

// The slot is built from path_, which must therefore stay declared before slot_ in the class. The
// failure callback holds its own copy of the path and does not refer to this object.
EventStorage::EventStorage()
    : path_(engine::platform::DataFolder::PersistentDataPath() + FileName),
      slot_(path_, [path = path_](const std::string& why) {
        engine::Log::Error("[EventStorage] Cannot save the events to " + path + ": " + why);
      }) {
  // Only the newest state of the log matters, and its order against the save files does not.
  slot_.SetReplaceable(true);
}

EventStorage::~EventStorage() = default;

std::vector<Event> EventStorage::GetSavedEvents() {
  slot_.Wait();  // what was handed over for the file is on disk
  needsRewrite_ = false;
  records_ = 0;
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
  // Unlike the discards around it, this return leaves the file in place.
  if (!in && !in.eof()) {
    engine::Log::Error("[EventStorage] Cannot read " + path_ + "; its events are not sent");
    return {};
  }
  Contents contents = Parse(text);
  if (contents.unreadable) {
    engine::Log::Error("[EventStorage] Discarded the unreadable event file " + path_ + ", reason=" +
                       contents.error);
    ClearSavedEvents();
    return {};
  }
  if (contents.damaged > 0) {
    engine::Log::Warning("[EventStorage] Skipped " + std::to_string(contents.damaged) +
                         " damaged lines of " + path_ + "; its " + std::to_string(contents.records) +
                         " other events are kept");
  }
  if (contents.records > MaxEvents) {
    engine::Log::Warning("[EventStorage] " + path_ + " holds " + std::to_string(contents.records) +
                         " events; the newest " + std::to_string(MaxEvents) + " are kept");
  }
  // An empty file ends here too, so the text.back() below always has a character to read.
  if (contents.events.empty()) {
    engine::Log::Error("[EventStorage] Discarded the event file " + path_ + ": no event in it reads");
    ClearSavedEvents();
    return {};
  }
  records_ = contents.records;
  // A last line without its line feed also asks for a rewrite, because the next append would join
  // that line and spoil both events.
  needsRewrite_ = contents.envelope || contents.damaged > 0 || contents.records > MaxEvents ||
                  text.back() != '\n';
  return std::move(contents.events);
}

void EventStorage::LogFailure(const char* what, const std::string& why) const {
  engine::Log::Error(std::string("[EventStorage] Cannot ") + what + " " + path_ + ": " + why);
}

bool EventStorage::AppendEvent(const Event& event) {
  buffer_.clear();
  event.AppendJson(buffer_);
  buffer_ += '\n';
  ++records_;
  std::string error;
  if (slot_.Append(buffer_, &error)) return true;
  LogFailure("append an event to", error);
  return false;
}

void EventStorage::BeginRewrite() {
  buffer_.clear();
  rewriteCount_ = 0;
}

void EventStorage::AddToRewrite(const Event& event) {
  event.AppendJson(buffer_);
  buffer_ += '\n';
  ++rewriteCount_;
}

bool EventStorage::CommitRewrite() {
  records_ = rewriteCount_;
  needsRewrite_ = false;
  // An empty list leaves no file at all, rather than an empty one that the next read would report
  // as an error.
  if (rewriteCount_ == 0) {
    ClearSavedEvents();
    return true;
  }
  std::string error;
  if (slot_.Write(buffer_, &error)) return true;
  LogFailure(("save " + std::to_string(rewriteCount_) + " events to").c_str(), error);
  return false;
}

bool EventStorage::SaveEvents(const std::vector<Event>& events) {
  BeginRewrite();
  for (const Event& event : events) AddToRewrite(event);
  return CommitRewrite();
}

void EventStorage::ClearSavedEvents() {
  records_ = 0;
  std::string error;
  if (!slot_.Remove(&error)) LogFailure("delete", error);
}

}  // namespace pellora
