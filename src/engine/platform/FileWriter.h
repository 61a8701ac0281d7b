// Writes the files that a program saves again and again (its save files) through WriteFileAtomically,
// either at once on the calling thread or, once the background writer is switched on, on a thread of
// its own, so that the disk's flush never holds up a frame.
//
// Each such file has a FileSlot, which keeps the file's name, its temporary file's name and the text
// being written. Write hands the caller's text over by swapping buffers: the caller gets back the buffer
// of an earlier write to fill next time, so that saving allocates nothing once the buffers have grown.
//
// Order and atomicity: the writer writes the texts in the order they were handed over, across all files,
// each to its temporary file, flushed to disk and renamed over the file (the texts waiting together are
// written to their temporary files and flushed together, then renamed one by one in that order). A file handed over again while
// its previous text is still waiting makes the caller wait until the writer has taken that text (the
// writer never drops or reorders a save). A process killed at any moment leaves each file whole: its
// previous text, or the new one, and the files written so far are a prefix of what was handed over.
//
// A file kept as a log of records (the offline analytics events) is extended with Append and replaced
// whole with Write when it is compacted, or removed with Remove. Appends to a file whose earlier append
// still waits join it, and a Write or a Remove takes the place of the appends and removals still waiting
// for its file (the new text holds the whole file). A slot made replaceable (SetReplaceable) lets a new
// whole text take the place of a waiting one as well: such a file never makes the caller wait.
//
// The web build writes at once (src/engine/platform/web/FileWriter.cpp).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine::platform {

class FileSlot {
 public:
  // `onFailure` receives why a write failed (on the writer's thread when it writes in the background).
  explicit FileSlot(std::string path, std::function<void(const std::string& why)> onFailure = {});
  // A file whose order against the other files does not matter (the offline analytics log): a whole
  // text handed over while its previous one still waits takes that one's place instead of waiting for
  // the writer, so that writing it never holds up the caller. Each text is still written whole.
  void SetReplaceable(bool replaceable) { replaceable_ = replaceable; }
  // Waits for this file's write in progress, if any.
  ~FileSlot();
  FileSlot(const FileSlot&) = delete;
  FileSlot& operator=(const FileSlot&) = delete;

  const std::string& path() const { return path_; }

  // Writes `text` to the file (at once or in the background) and leaves in `text` a buffer to reuse,
  // whose contents are unspecified. At once: false, with `error`, when the write failed. In the
  // background: true (a failure is told to `onFailure`).
  bool Write(std::string& text, std::string* error = nullptr);
  // Appends `text` to the end of the file (made when missing), at once or in the background, and leaves
  // in `text` an empty buffer to reuse. A process killed in the middle of an append can leave its last
  // record cut short: the file's reader must skip such a record. At once: false, with `error`, on failure.
  bool Append(std::string& text, std::string* error = nullptr);
  // Removes the file, at once or in the background (in order with the slot's other writes).
  bool Remove(std::string* error = nullptr);
  // Waits until the text last handed over for this file is on disk (or failed).
  void Wait();

  enum class Operation { Replace, Append, Remove };

 private:
  friend class FileWriter;
  static void StartWriterThread();

  std::string path_;
  std::string tempPath_;
  std::string text_;     // the text handed over and waiting for the writer (guarded by the writer's lock)
  std::string writing_;  // the text the writer is writing, or wrote last (its buffer kept)
  std::function<void(const std::string&)> onFailure_;
  Operation operation_ = Operation::Replace;  // of the text waiting
  bool queued_ = false;  // a text waits for the writer; guarded by the writer's lock
  bool busy_ = false;    // the writer is writing this file; guarded by the writer's lock
  bool replaceable_ = false;
};

class FileWriter {
 public:
  // On: file slots write on the writer's thread. Off (the default, and always in the web build): at once.
  // Switching off waits for what was handed over.
  static void SetBackground(bool on);
  static bool Background();
  // Waits until everything handed over is on disk (call before reading a file of the data folder that
  // may have been handed over, and before the program ends).
  static void Drain();
  // Whether texts handed over wait for the writer to take them: a file handed over again now would make
  // its caller wait. Work that can come a little later (a periodic save) looks first.
  static bool Waiting();
};

// Background writing while it lives (the game's session holds one); holders may nest.
class BackgroundWriting {
 public:
  BackgroundWriting() { FileWriter::SetBackground(true); }
  ~BackgroundWriting() { FileWriter::SetBackground(false); }
  BackgroundWriting(const BackgroundWriting&) = delete;
  BackgroundWriting& operator=(const BackgroundWriting&) = delete;
};

}  // namespace engine::platform
