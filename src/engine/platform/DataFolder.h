// The application's persistent data folder: where every save file lives.
// Set once at start from --data-dir; otherwise the user's data folder ($XDG_DATA_HOME/pellora or
// ~/.local/share/pellora). The folder is created on first use.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine::platform {

class DataFolder {
 public:
  // The folder, without a trailing separator.
  static const std::string& PersistentDataPath();
  static void SetPersistentDataPath(std::string path);
  // The default user folder, as PersistentDataPath would pick it without an override.
  static std::string DefaultPath();
};

// Writes `contents` to `path` through a temporary file in the same folder that is flushed to disk and
// renamed over the target, so that a crash or a full disk never leaves a truncated file. On failure the
// previous file is untouched and `error` (when given) says why.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error = nullptr);
// The same through the temporary file `tempPath` (beside `path`), for writers that keep its name and so
// write without allocating.
bool WriteFileAtomically(const std::string& path, const std::string& tempPath, std::string_view contents,
                         std::string* error = nullptr);

// WriteFileAtomically in three steps, for a writer that flushes several files at once: the text to the
// temporary file with its flush to disk started (the file left open in `fd`), the wait for that flush
// (closing the file), and the rename over `path`. On failure the temporary file is removed and `error`
// says why; the target is untouched until the rename.
bool BeginTemporaryFile(const std::string& tempPath, std::string_view contents, int& fd, std::string* error = nullptr);
bool FinishTemporaryFile(const std::string& tempPath, int fd, std::string* error = nullptr);
bool RenameTemporaryFile(const std::string& tempPath, const std::string& path, std::string* error = nullptr);

// Appends `contents` to the end of `path` (made when missing) and flushes it to disk: for files kept as a
// log of records. Not atomic: a process killed in the middle can leave the last record cut short, which
// the file's reader must skip. On failure `error` (when given) says why.
bool AppendToFile(const std::string& path, std::string_view contents, std::string* error = nullptr);
// Removes `path` if it exists; false, with `error`, when it exists and cannot be removed.
bool RemoveFile(const std::string& path, std::string* error = nullptr);

// Called after every file that WriteFileAtomically replaced, AppendToFile extended or RemoveFile removed, with its path (the browser build copies the
// data folder into the browser's storage after a write). Main thread only; none by default.
void SetFileWrittenHook(std::function<void(const std::string& path)> hook);

}  // namespace engine::platform
