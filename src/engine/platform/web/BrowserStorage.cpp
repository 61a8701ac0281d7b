/*
 * Keeps one folder of the page's file system in step with IndexedDB through a small state machine.
 * Open mounts the folder and starts an asynchronous load, whose outcome moves the state from
 * Loading to Ready or MemoryOnly. From Ready on, file writes reach StartSync, which hands the copy
 * to JavaScript; the exported callback then ends it, starts another or arms a retry timer. All
 * functions share the single Storage record, so Open has to come first.
 */
#include "engine/platform/web/BrowserStorage.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine::platform::web {
namespace {

constexpr int kFirstRetryMs = 2000;
constexpr int kLongestRetryMs = 60000;

struct Storage {
  BrowserStorage::State state = BrowserStorage::State::Closed;
  std::string folder;
  std::function<void(BrowserStorage::State)> ready;
  bool inFlight = false;
  bool wanted = false;        // a write came after the running copy started
  bool retryArmed = false;    // a retry timer is set
  int retryMs = kFirstRetryMs;
  int done = 0;
  int failed = 0;
};

Storage& Get() {
  static Storage storage;
  return storage;
}

// The JavaScript side: emscripten's IndexedDB file system, mounted on the folder. Outcomes come back
// through the two exported functions below; the reason of a failure waits in Module.pelloraStorageError.
EM_JS(void, pellora_storage_mount, (const char* folder), {
  var path = UTF8ToString(folder);
  Module['pelloraStorageError'] = "";
  try {
    if (typeof indexedDB === 'undefined' || indexedDB === null) throw new Error('this browser has no IndexedDB');
    // An error here is ignored, since the folder may already exist; if the path is unusable, the
    // mount below throws into the outer catch.
    try { FS.mkdirTree(path); } catch (e) {}
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    Module['pelloraStorageError'] = String((e && e.message) || e);
    // Called directly, so on this path the ready callback runs before Open has returned.
    _pellora_storage_loaded(0);
    return;
  }
  FS.syncfs(true, function(err) {
    Module['pelloraStorageError'] = err ? String((err && err.message) || err) : "";
    _pellora_storage_loaded(err ? 0 : 1);
  });
});

EM_JS(void, pellora_storage_sync, (), {
  try {
    FS.syncfs(false, function(err) {
      Module['pelloraStorageError'] = err ? String((err && err.message) || err) : "";
      _pellora_storage_synced(err ? 0 : 1);
    });
  } catch (e) {
    Module['pelloraStorageError'] = String((e && e.message) || e);
    // Deferred to a later turn, so the failure is handled after StartSync has returned, as with a
    // real asynchronous outcome.
    setTimeout(function() { _pellora_storage_synced(0); }, 0);
  }
});

// The text is allocated with room for its terminating zero, and the caller must free it.
EM_JS(char*, pellora_storage_error, (), {
  var text = Module['pelloraStorageError'] || 'unknown error';
  var bytes = lengthBytesUTF8(text) + 1;
  var out = _malloc(bytes);
  stringToUTF8(text, out, bytes);
  return out;
});

std::string LastError() {
  char* text = pellora_storage_error();
  std::string error = text != nullptr ? text : "unknown error";
  std::free(text);
  return error;
}

void StartSync() {
  Storage& s = Get();
  // An armed retry also blocks new copies, so writes during the pause only set the wanted flag and
  // cannot cut the pause short.
  if (s.state != BrowserStorage::State::Ready || s.inFlight || s.retryArmed) return;
  s.inFlight = true;
  // Cleared before the copy starts, so a write arriving during it sets the flag again and is
  // noticed when the copy ends.
  s.wanted = false;
  pellora_storage_sync();
}

void Retry(void*) {
  // The flag must drop first, or StartSync would return at once.
  Get().retryArmed = false;
  StartSync();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void pellora_storage_loaded(int ok) {
  Storage& s = Get();
  if (ok != 0) {
    s.state = BrowserStorage::State::Ready;
    Log::Info("[BrowserStorage] The data folder " + s.folder + " is kept in the browser's storage");
  } else {
    s.state = BrowserStorage::State::MemoryOnly;
    Log::Error("[BrowserStorage] Cannot read the browser's storage (" + LastError() +
               "); the game runs on files in memory and this visit's progress is not kept");
  }
  if (s.ready) {
    // Moved out and cleared before the call, so the callback fires once and can safely call back
    // into this class; the state is already final.
    auto ready = std::move(s.ready);
    s.ready = nullptr;
    ready(s.state);
  }
}

EMSCRIPTEN_KEEPALIVE void pellora_storage_synced(int ok) {
  Storage& s = Get();
  s.inFlight = false;
  if (ok != 0) {
    ++s.done;
    // The pause differs from its first value only after a failure, so this logs a recovery, not
    // every copy.
    if (s.retryMs != kFirstRetryMs) Log::Info("[BrowserStorage] The saves are kept in the browser's storage again");
    s.retryMs = kFirstRetryMs;
    if (s.wanted) StartSync();
    return;
  }
  ++s.failed;
  Log::Error("[BrowserStorage] Cannot keep the saves in the browser's storage (" + LastError() + "); retrying in " +
             std::to_string(s.retryMs / 1000) + " s");
  // Keeps syncPending true during the pause, when no copy is in flight.
  s.wanted = true;
  s.retryArmed = true;
  emscripten_async_call(Retry, nullptr, s.retryMs);
  // Doubles after the timer is set, giving pauses of 2, 4, 8, 16, 32 and then 60 seconds until a
  // copy succeeds.
  s.retryMs = std::min(s.retryMs * 2, kLongestRetryMs);
}

}  // extern "C"

void BrowserStorage::Open(const std::string& folder, std::function<void(State)> ready) {
  Storage& s = Get();
  if (s.state != State::Closed) {
    Log::Error("[BrowserStorage] The data folder is already open");
    if (ready) ready(s.state);
    return;
  }
  // State, folder and callback are stored before the mount because its outcome may arrive during
  // that call.
  s.state = State::Loading;
  s.folder = folder;
  s.ready = std::move(ready);
  SetFileWrittenHook([](const std::string&) { RequestSync(); });
  pellora_storage_mount(folder.c_str());
}

BrowserStorage::State BrowserStorage::state() {
  return Get().state;
}

void BrowserStorage::RequestSync() {
  Storage& s = Get();
  // Requests outside Ready are dropped, not remembered, so MemoryOnly never shows a pending copy.
  if (s.state != State::Ready) return;
  s.wanted = true;
  StartSync();
}

int BrowserStorage::syncsDone() {
  return Get().done;
}

int BrowserStorage::syncsFailed() {
  return Get().failed;
}

bool BrowserStorage::syncPending() {
  const Storage& s = Get();
  return s.inFlight || s.wanted;
}

}  // namespace engine::platform::web
