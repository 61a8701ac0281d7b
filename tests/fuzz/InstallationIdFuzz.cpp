// libFuzzer target for the installation id file: arbitrary bytes as "installation_id.dat". Built and run
// by scripts/fuzz, outside the CMake build.
//
// Whatever the file holds, the provider must come out with a well-formed identifier: the one in the file
// when the file holds one (a line end after it allowed), otherwise a new one, written to the file. A
// crash, a sanitizer report, an exception or another identifier is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/RandomUuid.h"
#include "game/kits/events/InstallationIdProvider.h"

namespace {

std::string& DataDir() {
  static std::string dir;
  return dir;
}

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "InstallationIdFuzz finding: %s\n", what.c_str());
  std::abort();
}

std::string MakeDataDir() {
  const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
  std::string pattern = base + "/pellora-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) Finding("mkdtemp failed in " + base);
  return pattern;
}

void RemoveDataDir() {
  std::error_code ec;
  std::filesystem::remove_all(DataDir(), ec);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  engine::Log::SetConsoleEnabled(false);
  DataDir() = MakeDataDir();
  engine::platform::DataFolder::SetPersistentDataPath(DataDir());
  std::atexit(RemoveDataDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string path = DataDir() + pellora::InstallationIdProvider::FileName;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) Finding("cannot write the input file");
  }
  const std::string id = pellora::InstallationIdProvider().GetInstallationId();
  if (!engine::platform::IsCanonicalUuid(id)) Finding("the identifier is not well formed: " + id.substr(0, 80));
  std::string trimmed = text;
  while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r' || trimmed.back() == ' ' || trimmed.back() == '\t'))
    trimmed.pop_back();
  const bool heldOne = text.size() <= 64 && engine::platform::IsCanonicalUuid(trimmed);
  if (heldOne && id != trimmed) Finding("the identifier in the file was not kept");
  if (!heldOne && ReadFile(path) != id) Finding("a replaced identifier was not written");
  if (pellora::InstallationIdProvider().GetInstallationId() != id) Finding("a second provider disagrees");
  return 0;
}
