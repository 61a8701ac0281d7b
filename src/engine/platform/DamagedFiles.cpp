/*
 * Copies a damaged file's bytes to numbered siblings and lists those copies in memory. KeepAside
 * reads the source and compares it with the newest copy before it shifts anything, so an
 * unreadable source leaves the older copies alone.
 */
#include "engine/platform/DamagedFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/platform/DataFolder.h"

namespace engine::platform {

namespace {

std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::string>& Kept() {
  static std::vector<std::string> kept;
  return kept;
}

// Generation 0 is the newest and has no number; generation 2 of `a` is `a.damaged.2`.
std::string CopyName(const std::string& path, int generation) {
  return generation == 0 ? path + ".damaged" : path + ".damaged." + std::to_string(generation);
}

bool ReadWhole(const std::string& path, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file is no failure: inserting its buffer sets failbit on `text`, not on `in`, and the
  // contents end up empty.
  if (in.bad()) return false;
  contents = std::move(text).str();
  return true;
}

void Remember(const std::string& copy) {
  auto& kept = Kept();
  if (std::find(kept.begin(), kept.end(), copy) == kept.end()) kept.push_back(copy);
}

}  // namespace

std::string DamagedFiles::KeepAside(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  // Held through WriteFileAtomically as well, so a file-written hook must not call this class:
  // std::mutex is not recursive.
  std::lock_guard lock(Mutex());
  auto fail = [error](const std::string& why) {
    if (error != nullptr) *error = why;
    return std::string();
  };
  std::string contents;
  if (!ReadWhole(path, contents)) return fail("cannot read " + path);
  const std::string newest = CopyName(path, 0);
  std::string previous;
  std::error_code ec;
  if (fs::is_regular_file(newest, ec) && ReadWhole(newest, previous) && previous == contents) {
    Remember(newest);
    return newest;
  }
  // The older copies move one place down; the oldest is dropped.
  fs::remove(CopyName(path, kKept - 1), ec);
  // Goes from old to new so that each name is vacated before it is filled: with kKept at 3,
  // `.damaged.1` becomes `.damaged.2`, then `.damaged` becomes `.damaged.1`.
  for (int generation = kKept - 2; generation >= 0; --generation) {
    const std::string from = CopyName(path, generation);
    if (fs::exists(from, ec)) fs::rename(from, CopyName(path, generation + 1), ec);
  }
  std::string why;
  if (!WriteFileAtomically(newest, contents, &why)) return fail(why);
  Remember(newest);
  return newest;
}

std::vector<std::string> DamagedFiles::KeptThisRun() {
  std::lock_guard lock(Mutex());
  return Kept();
}

void DamagedFiles::ForgetForTests() {
  std::lock_guard lock(Mutex());
  Kept().clear();
}

}  // namespace engine::platform
