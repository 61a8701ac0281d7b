// The browser build writes its files at once: its data folder lives in memory and is copied into the
// browser's storage after each write (DataFolder's written hook), on the page's own thread.
#include "engine/platform/FileWriter.h"

#include <utility>

#include "engine/platform/DataFolder.h"

namespace engine::platform {

FileSlot::FileSlot(std::string path, std::function<void(const std::string& why)> onFailure)
    : path_(std::move(path)), tempPath_(path_ + ".tmp"), onFailure_(std::move(onFailure)) {}

FileSlot::~FileSlot() = default;

bool FileSlot::Write(std::string& text, std::string* error) {
  std::string why;
  if (WriteFileAtomically(path_, tempPath_, text, &why)) return true;
  if (error != nullptr) *error = why;
  return false;
}

bool FileSlot::Append(std::string& text, std::string* error) {
  std::string why;
  const bool appended = AppendToFile(path_, text, &why);
  text.clear();
  if (appended) return true;
  if (error != nullptr) *error = why;
  return false;
}

bool FileSlot::Remove(std::string* error) { return RemoveFile(path_, error); }

void FileSlot::Wait() {}

void FileSlot::StartWriterThread() {}

void FileWriter::SetBackground(bool) {}
bool FileWriter::Background() { return false; }
void FileWriter::Drain() {}
bool FileWriter::Waiting() { return false; }

}  // namespace engine::platform
