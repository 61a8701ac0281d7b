#include "game/kits/events/InstallationIdProvider.h"

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/RandomUuid.h"

namespace pellora {
namespace {

bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

InstallationIdProvider::InstallationIdProvider() {
  const std::string path = engine::platform::DataFolder::PersistentDataPath() + FileName;
  std::string stored;
  if (ReadWholeFile(path, stored) && !stored.empty()) {
    installationId_ = stored;
    return;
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
