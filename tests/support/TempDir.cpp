/*
 * Makes a uniquely named folder on construction and deletes it with its contents on destruction,
 * with helpers that take file names relative to it.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/platform/DataFolder.h"

namespace testing_support {

TempDir::TempDir(bool asDataFolder) : asDataFolder_(asDataFolder) {
  std::string pattern = (std::filesystem::temp_directory_path() / "pellora-test-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so pattern holds the real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  if (asDataFolder_) engine::platform::DataFolder::SetPersistentDataPath(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
  if (asDataFolder_) engine::platform::DataFolder::SetPersistentDataPath("");
}

std::string TempDir::Read(const std::string& name) const {
  // A missing file reads as an empty string; Exists tells the two apart.
  std::ifstream in(File(name), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void TempDir::Write(const std::string& name, const std::string& contents) const {
  // Replaces earlier contents; subfolders in the name must already exist.
  std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
  out << contents;
}

bool TempDir::Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

std::string SourceDir() { return PELLORA_SOURCE_DIR; }

}  // namespace testing_support
