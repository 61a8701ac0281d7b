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


// Under the writer's lock: the writer's thread, started on the first text handed over in the background.
//
// It takes every text waiting at once and writes them as one batch: first each whole text to its
// temporary file, all of their flushes to disk started before it waits for the first (so that the disk
// takes them together rather than one after the other), then, in the order they were handed over, each
// temporary file renamed over its file, each append made and each removal done. A process killed at any
// moment thus leaves the files a prefix of what was handed over, each one whole.
void FileSlot::StartWriterThread() {
  Writer& writer = TheWriter();
  if (writer.thread.joinable()) return;
  writer.thread = std::thread([&writer] {
    struct Job {
      FileSlot* slot;
      Operation operation;
      int fd;
      bool failed;
      std::string why;
    };
    std::vector<Job> batch;
    std::unique_lock threadLock(writer.mutex);
    for (;;) {
      writer.changed.wait(threadLock, [&writer] { return writer.count > 0; });
      batch.clear();
      while (writer.count > 0) {
        FileSlot* slot = writer.Take();
        // The waiting text becomes the one written; the slot takes the next text meanwhile.
        std::swap(slot->text_, slot->writing_);
        slot->queued_ = false;
        slot->busy_ = true;
        batch.push_back(Job{slot, slot->operation_, -1, false, {}});
      }
      threadLock.unlock();
      for (Job& job : batch) {
        if (job.operation != Operation::Replace) continue;
        job.failed = !BeginTemporaryFile(job.slot->tempPath_, job.slot->writing_, job.fd, &job.why);
      }
      for (Job& job : batch) {
        if (job.operation != Operation::Replace || job.failed) continue;
        job.failed = !FinishTemporaryFile(job.slot->tempPath_, job.fd, &job.why);
      }
      for (Job& job : batch) {
        FileSlot& slot = *job.slot;
        switch (job.operation) {
          case Operation::Replace:
            if (!job.failed) job.failed = !RenameTemporaryFile(slot.tempPath_, slot.path_, &job.why);
            break;
          case Operation::Append:
            job.failed = !AppendToFile(slot.path_, slot.writing_, &job.why);
            break;
          case Operation::Remove:
            job.failed = !RemoveFile(slot.path_, &job.why);
            break;
        }
        if (job.failed && slot.onFailure_) slot.onFailure_(job.why);
      }
      threadLock.lock();
      for (Job& job : batch) job.slot->busy_ = false;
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
  if (queued_ && (operation_ != Operation::Replace || replaceable_)) {
    // Appends and a removal still waiting (or the previous text of a file whose order does not matter):
    // the whole text takes their place.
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
  if (queued_ && operation_ == Operation::Replace && !replaceable_) {
    // A whole text of a file whose order matters is never dropped: the removal waits behind it.
    writer.changed.wait(lock, [this] { return !queued_; });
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

bool FileWriter::Waiting() {
  Writer& writer = TheWriter();
  std::lock_guard lock(writer.mutex);
  return writer.count > 0;
}

void FileWriter::Drain() {
  Writer& writer = TheWriter();
  std::unique_lock lock(writer.mutex);
  writer.changed.wait(lock, [&writer] { return writer.count == 0 && !writer.busy; });
}

}  // namespace engine::platform
