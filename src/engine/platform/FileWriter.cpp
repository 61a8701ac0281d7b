#include "engine/platform/FileWriter.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/DataFolder.h"

namespace engine::platform {
namespace {

// The writer's thread and its queue: a ring of the slots handed over, in order, each at most once.
struct Writer {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<FileSlot*> ring;
  std::size_t head = 0;
  std::size_t count = 0;
  bool busy = false;  // a slot taken off the ring is being written
  bool background = false;
  int backgroundHolders = 0;
  std::thread thread;

  // Under the lock. The ring grows only when more files wait than ever before.
  void Push(FileSlot* slot) {
    if (count == ring.size()) {
      std::vector<FileSlot*> grown(ring.empty() ? 16 : ring.size() * 2, nullptr);
      for (std::size_t i = 0; i < count; ++i) grown[i] = ring[(head + i) % ring.size()];
      ring = std::move(grown);
      head = 0;
    }
    ring[(head + count) % ring.size()] = slot;
    ++count;
  }

  // Under the lock: takes the next slot off the ring.
  FileSlot* Take() {
    FileSlot* slot = ring[head];
    head = (head + 1) % ring.size();
    --count;
    busy = true;
    return slot;
  }
};

// Never destroyed: file slots of other static objects (the preferences) may wait on it while the program
// ends. Its thread writes what it is given until the process ends; the game drains it when it quits.
Writer& TheWriter() {
  static Writer* writer = new Writer;
  return *writer;
}

}  // namespace

FileSlot::FileSlot(std::string path, std::function<void(const std::string& why)> onFailure)
    : path_(std::move(path)), tempPath_(path_ + ".tmp"), onFailure_(std::move(onFailure)) {}

FileSlot::~FileSlot() { Wait(); }

namespace {

bool Perform(FileSlot::Operation operation, const std::string& path, const std::string& tempPath,
             const std::string& text, std::string* why) {
  switch (operation) {
    case FileSlot::Operation::Replace:
      return WriteFileAtomically(path, tempPath, text, why);
    case FileSlot::Operation::Append:
      return AppendToFile(path, text, why);
    case FileSlot::Operation::Remove:
      return RemoveFile(path, why);
  }
  return false;
}

}  // namespace

// Under the writer's lock: the writer's thread, started on the first text handed over in the background.
void FileSlot::StartWriterThread() {
  Writer& writer = TheWriter();
  if (writer.thread.joinable()) return;
  writer.thread = std::thread([&writer] {
    std::unique_lock threadLock(writer.mutex);
    for (;;) {
      writer.changed.wait(threadLock, [&writer] { return writer.count > 0; });
      FileSlot* slot = writer.Take();
      // The waiting text becomes the one written; the slot takes the next text meanwhile.
      std::swap(slot->text_, slot->writing_);
      const Operation operation = slot->operation_;
      slot->queued_ = false;
      slot->busy_ = true;
      threadLock.unlock();
      std::string why;
      const bool written = Perform(operation, slot->path_, slot->tempPath_, slot->writing_, &why);
      if (!written && slot->onFailure_) slot->onFailure_(why);
      threadLock.lock();
      slot->busy_ = false;
      writer.busy = false;
      writer.changed.notify_all();
    }
  });
}

bool FileSlot::Write(std::string& text, std::string* error) {
  Writer& writer = TheWriter();
  std::unique_lock lock(writer.mutex);
  if (!writer.background) {
    lock.unlock();
    std::string why;
    if (WriteFileAtomically(path_, tempPath_, text, &why)) return true;
    if (error != nullptr) *error = why;
    return false;
  }
  if (queued_ && operation_ != Operation::Replace) {
    // Appends and a removal still waiting: the whole text takes their place.
    std::swap(text_, text);
    operation_ = Operation::Replace;
    return true;
  }
  // One text of a file waits at a time: the next one waits until the writer has taken it.
  writer.changed.wait(lock, [this] { return !queued_; });
  std::swap(text_, text);
  operation_ = Operation::Replace;
  queued_ = true;
  writer.Push(this);
  StartWriterThread();
  writer.changed.notify_all();
  return true;
}

bool FileSlot::Append(std::string& text, std::string* error) {
  Writer& writer = TheWriter();
  std::unique_lock lock(writer.mutex);
  if (!writer.background) {
    lock.unlock();
    std::string why;
    const bool appended = AppendToFile(path_, text, &why);
    text.clear();
    if (appended) return true;
    if (error != nullptr) *error = why;
    return false;
  }
  if (queued_) {
    if (operation_ == Operation::Remove) {
      // The file goes, then gets this text: the same as writing the text whole.
      std::swap(text_, text);
      operation_ = Operation::Replace;
    } else {
      text_ += text;  // joins the waiting append or the waiting whole text
    }
    text.clear();
    return true;
  }
  std::swap(text_, text);
  text.clear();
  operation_ = Operation::Append;
  queued_ = true;
  writer.Push(this);
  StartWriterThread();
  writer.changed.notify_all();
  return true;
}

bool FileSlot::Remove(std::string* error) {
  Writer& writer = TheWriter();
  std::unique_lock lock(writer.mutex);
  if (!writer.background) {
    lock.unlock();
    return RemoveFile(path_, error);
  }
  operation_ = Operation::Remove;
  text_.clear();
  if (queued_) return true;  // what waited for this file is replaced by its removal
  queued_ = true;
  writer.Push(this);
  StartWriterThread();
  writer.changed.notify_all();
  return true;
}

void FileSlot::Wait() {
  Writer& writer = TheWriter();
  std::unique_lock lock(writer.mutex);
  writer.changed.wait(lock, [this] { return !queued_ && !busy_; });
}

void FileWriter::SetBackground(bool on) {
  Writer& writer = TheWriter();
  {
    std::lock_guard lock(writer.mutex);
    writer.backgroundHolders += on ? 1 : -1;
    if (writer.backgroundHolders < 0) writer.backgroundHolders = 0;
    if (writer.backgroundHolders > 0) {
      writer.background = true;
      return;
    }
  }
  Drain();
  std::lock_guard lock(writer.mutex);
  if (writer.backgroundHolders == 0) writer.background = false;
}

bool FileWriter::Background() {
  Writer& writer = TheWriter();
  std::lock_guard lock(writer.mutex);
  return writer.background;
}

void FileWriter::Drain() {
  Writer& writer = TheWriter();
  std::unique_lock lock(writer.mutex);
  writer.changed.wait(lock, [&writer] { return writer.count == 0 && !writer.busy; });
}

}  // namespace engine::platform
