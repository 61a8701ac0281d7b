#include "game/kits/events/InstallationIdProvider.h"

#include <fstream>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/RandomUuid.h"

namespace pellora {
namespace {

// An identifier is 36 characters; a file much longer than that is not one, and is never read whole.
constexpr std::size_t kLongestRead = 64;

// The file's first kLongestRead + 1 bytes (one more than an identifier may take, to tell a longer file).
bool ReadStart(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.resize(kLongestRead + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return false;
  text.resize(static_cast<std::size_t>(in.gcount()));
  return true;
}

// What a hand edit may leave after the identifier: a line end or spaces.
std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

// A short, printable description of what the file held, for the log line.
std::string Describe(const std::string& text) {
  if (text.size() > kLongestRead) return "more than " + std::to_string(kLongestRead) + " bytes";
  std::string shown;
  for (char c : text) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
  return "'" + shown + "'";
}

}  // namespace

InstallationIdProvider::InstallationIdProvider() {
  const std::string path = engine::platform::DataFolder::PersistentDataPath() + FileName;
  std::string stored;
  if (ReadStart(path, stored) && !stored.empty()) {
    const std::string_view id = TrimEnd(stored);
    if (stored.size() <= kLongestRead && engine::platform::IsCanonicalUuid(id)) {
      installationId_ = std::string(id);
      return;
    }
    // Whatever else the file holds is not an identifier to send with every event.
    engine::Log::Error("[InstallationIdProvider] " + path + " holds " + Describe(stored) +
                       ", not an installation id; a new one replaces it");
  }
  // Installs from before this file kept the identifier in a serialised object format that this build
  // cannot read; no such install exists on these platforms, so the legacy file is not consulted.
  installationId_ = engine::platform::RandomUuidV4();
  std::string error;
  if (!engine::platform::WriteFileAtomically(path, installationId_, &error)) {
    // The identifier still serves this run; the next launch will make another.
    engine::Log::Error("[InstallationIdProvider] Cannot write " + path + ": " + error);
  }
}

}  // namespace pellora
