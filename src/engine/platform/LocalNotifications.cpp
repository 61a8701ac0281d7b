/*
 * Keeps the list of scheduled reminders in memory and mirrors it to a JSON file. Load runs before
 * the list is used and reads the file once; each change then rewrites the whole file and raises
 * onChanged afterwards, so a listener finds the list and the write already dealt with. Channels
 * and the opening notification live in memory only.
 */
#include "engine/platform/LocalNotifications.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine::platform {

namespace {

std::string FilePath() {
  return DataFolder::PersistentDataPath() + "/" + LocalNotifications::kFileName;
}

}  // namespace

LocalNotifications::LocalNotifications(Runtime& /*runtime*/) {}

void LocalNotifications::Load() const {
  if (loaded_) return;
  // Set before reading, so a missing or damaged file is not tried again and the list simply starts
  // empty.
  loaded_ = true;
  std::ifstream in(FilePath(), std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, a text that does not parse comes back as a discarded value, tested below.
  const nlohmann::json file = nlohmann::json::parse(text.str(), nullptr, false);
  if (file.is_discarded() || !file.is_object() || !file.contains("scheduled") || !file["scheduled"].is_array()) {
    Log::Error("[LocalNotifications] " + FilePath() + " is damaged; the reminders it held are forgotten");
    return;
  }
  if (file.contains("nextId") && file["nextId"].is_number_integer()) nextId_ = file["nextId"].get<int>();
  for (const nlohmann::json& entry : file["scheduled"]) {
    // An entry without a whole-number id could not be cancelled, so it is skipped while the others
    // are kept.
    if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer()) continue;
    Notification n;
    n.id = entry["id"].get<int>();
    n.channel = entry.value("channel", "");
    n.title = entry.value("title", "");
    n.text = entry.value("text", "");
    n.smallIcon = entry.value("smallIcon", "");
    n.largeIcon = entry.value("largeIcon", "");
    n.fireTimeUnix = entry.value("fireTimeUnix", std::int64_t{0});
    scheduled_.push_back(std::move(n));
    // Keeps new ids clear of the loaded ones: with nextId 3 in the file and an entry of id 7, the
    // next id is 8.
    if (scheduled_.back().id >= nextId_) nextId_ = scheduled_.back().id + 1;
  }
}

void LocalNotifications::Write() const {
  nlohmann::ordered_json file;
  file["nextId"] = nextId_;
  file["scheduled"] = nlohmann::ordered_json::array();
  for (const Notification& n : scheduled_) {
    file["scheduled"].push_back({{"id", n.id},
                                 {"channel", n.channel},
                                 {"title", n.title},
                                 {"text", n.text},
                                 {"smallIcon", n.smallIcon},
                                 {"largeIcon", n.largeIcon},
                                 {"fireTimeUnix", n.fireTimeUnix}});
  }
  // Written aside, then renamed over the old file: a crash never leaves half a file.
  const std::string path = FilePath();
  // In the same folder as the target, so the rename stays within one file system.
  const std::string temporary = path + ".tmp";
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    // Invalid UTF-8 in a title or text is written as the replacement character; the default
    // handler would throw.
    out << file.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    if (!out) {
      Log::Error("[LocalNotifications] Cannot write " + temporary);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) Log::Error("[LocalNotifications] Cannot replace " + path + ": " + ec.message());
}

void LocalNotifications::RegisterChannel(const Channel& channel) {
  for (Channel& existing : channels_) {
    if (existing.id == channel.id) {
      existing = channel;
      return;
    }
  }
  channels_.push_back(channel);
}

int LocalNotifications::Schedule(Notification notification) {
  Load();
  // Overwrites whatever id the caller filled in.
  notification.id = nextId_++;
  scheduled_.push_back(notification);
  Write();
  onChanged.Invoke("scheduled", notification);
  return notification.id;
}

void LocalNotifications::Cancel(int id) {
  Load();
  for (auto it = scheduled_.begin(); it != scheduled_.end(); ++it) {
    if (it->id != id) continue;
    // Copied because erase invalidates the iterator, and listeners still need the contents. An id
    // that is not in the list writes nothing and raises nothing.
    const Notification cancelled = *it;
    scheduled_.erase(it);
    Write();
    onChanged.Invoke("cancelled", cancelled);
    return;
  }
}

void LocalNotifications::CancelAllScheduled() {
  Load();
  // The loop below walks this copy, so a listener may schedule or cancel without disturbing it.
  const std::vector<Notification> cancelled = scheduled_;
  scheduled_.clear();
  Write();
  for (const Notification& n : cancelled) onChanged.Invoke("cancelled", n);
}

void LocalNotifications::CancelAllDisplayed() {
  // A desktop shows none: the shown ones are those a tap opened the game with, gone with the tap.
}

const std::vector<LocalNotifications::Notification>& LocalNotifications::Scheduled() const {
  Load();
  return scheduled_;
}

void LocalNotifications::SetOpenedWith(int id) {
  Load();
  for (const Notification& n : scheduled_) {
    if (n.id == id) {
      // A copy: the reminder stays scheduled, and cancelling it later leaves the intent as it is.
      intent_ = n;
      return;
    }
  }
  Log::Warning("[LocalNotifications] No reminder " + std::to_string(id) + " was scheduled; the launch is a plain one");
}

}  // namespace engine::platform
