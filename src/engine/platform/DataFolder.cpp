/*
 * Picks and creates the data folder, and writes, appends to and removes files through POSIX calls.
 * The chosen folder is cached until SetPersistentDataPath clears it. An atomic write runs Begin,
 * Finish and Rename in that order, and a failure once the temporary file is open removes that
 * file. Replacing, appending and removing share one hook, called only after success.
 */
#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::platform {
namespace {

std::string& Override() {
  static std::string path;
  return path;
}

std::string& Resolved() {
  static std::string path;
  return path;
}

std::function<void(const std::string&)>& FileWrittenHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// The size check preserves the root: `/data//` becomes `/data`, but `/` stays `/`.
std::string StripTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string DataFolder::DefaultPath() {
  // A variable that is set but empty counts as unset. With neither variable usable, the result is
  // a relative path, which depends on the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return StripTrailingSeparators(xdg) + "/pellora";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return StripTrailingSeparators(home) + "/.local/share/pellora";
  }
  return "pellora-data";
}

const std::string& DataFolder::PersistentDataPath() {
  std::string& resolved = Resolved();
  if (resolved.empty()) {
    // An empty cache means not yet resolved. The path is cached even if creating the folder fails,
    // so the error is logged once and creation is not retried until the path is set again.
    resolved = Override().empty() ? DefaultPath() : Override();
    std::error_code ec;
    std::filesystem::create_directories(resolved, ec);
    if (ec) Log::Error("[DataFolder] Cannot create the data folder " + resolved + ": " + ec.message());
  }
  return resolved;
}

void DataFolder::SetPersistentDataPath(std::string path) {
  Override() = StripTrailingSeparators(std::move(path));
  // This empties the string behind references returned earlier, so a caller that needs the old
  // path must hold a copy. An empty override brings back the default folder.
  Resolved().clear();
}

namespace {

// Writes all of `contents` to `fd`, through interrupted and partial writes; `why` says what failed.
bool WriteAll(int fd, std::string_view contents, std::string& why) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      // The signal arrived before any byte was written, so the same range is tried again.
      if (errno == EINTR) continue;
      why = std::string("write failed: ") + std::strerror(errno);
      return false;
    }
    // A write may take only part of the data: with 10 bytes left and 4 written, the next pass
    // starts 4 bytes further on with 6 left.
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error) {
  return WriteFileAtomically(path, path + ".tmp", contents, error);
}

bool WriteFileAtomically(const std::string& path, const std::string& temp, std::string_view contents,
                         std::string* error) {
  int fd = -1;
  // The && chain stops at the first failure, so the target is replaced only by a file that was
  // fully written and flushed.
  return BeginTemporaryFile(temp, contents, fd, error) && FinishTemporaryFile(temp, fd, error) &&
         RenameTemporaryFile(temp, path, error);
}

bool BeginTemporaryFile(const std::string& temp, std::string_view contents, int& fd, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  // O_TRUNC discards what an interrupted run may have left under this name.
  fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot open " + temp + ": " + std::strerror(errno));
  if (std::string why; !WriteAll(fd, contents, why)) {
    ::close(fd);
    // The descriptor is closed by now, so the caller gets -1 rather than a number the system may
    // reuse.
    fd = -1;
    ::unlink(temp.c_str());
    return fail(why);
  }
#ifdef __linux__
  // Starts the flush now, so that the flushes of several files begin together and their waits overlap.
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
  return true;
}

bool FinishTemporaryFile(const std::string& temp, int fd, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  // Must come before the rename; otherwise a power cut could leave the new name pointing at data
  // that never reached the disk.
  if (::fsync(fd) != 0) {
    // The reason is built first because close and unlink may overwrite errno.
    std::string why = std::string("fsync failed: ") + std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(why);
  }
  // The descriptor is given up on each path through this function, so the caller must not close it
  // again.
  if (::close(fd) != 0) {
    std::string why = std::string("close failed: ") + std::strerror(errno);
    ::unlink(temp.c_str());
    return fail(why);
  }
  return true;
}

bool RenameTemporaryFile(const std::string& temp, const std::string& path, std::string* error) {
  // rename swaps the target in one step, so a reader finds either the old file or the new one.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    std::string why = std::string("rename failed: ") + std::strerror(errno);
    ::unlink(temp.c_str());
    if (error != nullptr) *error = why;
    return false;
  }
  if (FileWrittenHook()) FileWrittenHook()(path);
  return true;
}

bool AppendToFile(const std::string& path, std::string_view contents, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  // O_APPEND places each write at the file's current end.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot open " + path + ": " + std::strerror(errno));
  if (std::string why; !WriteAll(fd, contents, why)) {
    ::close(fd);
    return fail(why);
  }
  // fdatasync flushes the data and the new file size, but can skip metadata such as timestamps.
  if (::fdatasync(fd) != 0) {
    std::string why = std::string("fdatasync failed: ") + std::strerror(errno);
    ::close(fd);
    return fail(why);
  }
  if (::close(fd) != 0) return fail(std::string("close failed: ") + std::strerror(errno));
  if (FileWrittenHook()) FileWrittenHook()(path);
  return true;
}

bool RemoveFile(const std::string& path, std::string* error) {
  if (::unlink(path.c_str()) != 0) {
    // A file that is already missing counts as removed, but the hook is not called because nothing
    // changed.
    if (errno == ENOENT) return true;
    if (error != nullptr) *error = "cannot remove " + path + ": " + std::strerror(errno);
    return false;
  }
  if (FileWrittenHook()) FileWrittenHook()(path);
  return true;
}

// Passing an empty function turns the hook off, since callers test it first.
void SetFileWrittenHook(std::function<void(const std::string& path)> hook) {
  FileWrittenHook() = std::move(hook);
}

}  // namespace engine::platform
