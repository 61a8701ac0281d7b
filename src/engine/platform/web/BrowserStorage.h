// The browser build's persistent data folder: a folder of the page's file system kept in the browser's
// IndexedDB. Open mounts it and loads what an earlier visit kept; after that every file written through
// WriteFileAtomically is copied back into IndexedDB shortly after (one copy at a time: a write during a
// copy asks for another), so that a reload or a closed tab keeps the progress. A copy that fails (storage
// full, refused) is logged and retried, with a growing pause. When the kept files cannot be read at all
// (no IndexedDB, private mode), the game runs on the files in memory and nothing is copied back, so that
// a passing failure never replaces a player's progress with a fresh game's.
#pragma once

#include <functional>
#include <string>

namespace engine::platform::web {

class BrowserStorage {
 public:
  enum class State { Closed, Loading, Ready, MemoryOnly };

  // Mounts `folder`, loads it and calls `ready` (once, on the main thread) when loading has ended; the
  // folder then holds what was kept. Installs the write hook of WriteFileAtomically.
  static void Open(const std::string& folder, std::function<void(State)> ready);
  static State state();
  // Asks for a copy of the folder into IndexedDB (the write hook does it after every write).
  static void RequestSync();
  // Copies finished, and failed, since the page opened.
  static int syncsDone();
  static int syncsFailed();
  // Whether a copy is running or asked for.
  static bool syncPending();
};

}  // namespace engine::platform::web
