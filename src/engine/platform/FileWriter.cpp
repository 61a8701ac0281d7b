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

  void Run(std::unique_lock<std::mutex>& lock, FileSlot*& slot) {
    slot = ring[head];
    head = (head + 1) % ring.size();
    --count;
    busy = true;
    lock.unlock();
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
  // One text of a file waits at a time: the next one waits for it to be written.
  writer.changed.wait(lock, [this] { return !queued_; });
  std::swap(text_, text);
  queued_ = true;
  writer.Push(this);
  if (!writer.thread.joinable()) {
    writer.thread = std::thread([&writer] {
      std::unique_lock threadLock(writer.mutex);
      for (;;) {
        writer.changed.wait(threadLock, [&writer] { return writer.count > 0; });
        FileSlot* slot = nullptr;
        writer.Run(threadLock, slot);
        std::string why;
        const bool written = WriteFileAtomically(slot->path_, slot->tempPath_, slot->text_, &why);
        if (!written && slot->onFailure_) slot->onFailure_(why);
        threadLock.lock();
        slot->queued_ = false;
        writer.busy = false;
        writer.changed.notify_all();
      }
    });
  }
  writer.changed.notify_all();
  return true;
}

void FileSlot::Wait() {
  Writer& writer = TheWriter();
  std::unique_lock lock(writer.mutex);
  writer.changed.wait(lock, [this] { return !queued_; });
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
