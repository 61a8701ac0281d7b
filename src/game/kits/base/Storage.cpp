/*
 * Turns a root folder, a subfolder and a file name into paths once, in the constructor; writing
 * and reading then use those stored paths. A write makes sure the folder exists before handing the
 * content to the atomic file writer. Folder, write and open failures are logged and come back as
 * false or nullopt rather than as exceptions.
 */
#include "game/kits/base/Storage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// On Linux /proc/self/exe links to the running program, so the result does not depend on the
// working directory; that directory is only the fallback for an unreadable link.
std::string ProgramFolder() {
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty()) return fs::current_path(ec).string();
  return program.parent_path().string();
}

// An empty variable counts as unset. With no XDG_CACHE_HOME and HOME=/home/u the result is
// /home/u/.cache/pellora.
std::string CacheFolder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg != '\0') {
    return (fs::path(xdg) / "pellora").string();
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return (fs::path(home) / ".cache" / "pellora").string();
  }
  std::error_code ec;
  return (fs::temp_directory_path(ec) / "pellora-cache").string();
}

std::string Combine(const std::string& folder, const std::string& name) {
  // Joining an empty name would leave a trailing separator on the folder.
  if (name.empty()) return folder;
  return (fs::path(folder) / name).string();
}

}  // namespace

std::string Storage::RootFolder(RootStoragePathEnum rootStoragePath) {
  switch (rootStoragePath) {
    case RootStoragePathEnum::DataPath:
      return ProgramFolder();
    case RootStoragePathEnum::Persistent:
      return engine::platform::DataFolder::PersistentDataPath();
    case RootStoragePathEnum::StreamingAsset:
      return Combine(ProgramFolder(), "content");
    case RootStoragePathEnum::Cache:
      return CacheFolder();
  }
  throw std::out_of_range(
      "Specified argument was out of the range of valid values. (Parameter 'storagePath')");
}

// Members initialise in declaration order, so filePath_ can build on the two before it; it must
// read filename_, as the parameter has been moved from.
Storage::Storage(std::string filename, RootStoragePathEnum rootStoragePath, const std::string& foldername)
    : filename_(std::move(filename)),
      folderPath_(Combine(RootFolder(rootStoragePath), foldername)),
      filePath_(Combine(folderPath_, filename_)) {}

bool Storage::WriteContent(std::string_view content) const {
  std::error_code ec;
  fs::create_directories(folderPath_, ec);
  if (ec) {
    engine::Log::Error("[Storage] Cannot create the folder " + folderPath_ + ": " + ec.message());
    return false;
  }
  std::string error;
  if (!engine::platform::WriteFileAtomically(filePath_, content, &error)) {
    engine::Log::Error("[Storage] Cannot write " + filePath_ + ": " + error);
    return false;
  }
  return true;
}

std::optional<std::string> Storage::ReadStorage() const {
  std::error_code ec;
  // A missing file is a normal answer and is not logged, unlike one that exists but cannot be
  // opened.
  if (!fs::is_regular_file(filePath_, ec)) return std::nullopt;
  std::ifstream in(filePath_, std::ios::binary);
  if (!in) {
    engine::Log::Error("[Storage] Cannot read " + filePath_ + ": " + std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace pellora
