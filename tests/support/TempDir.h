// A fresh temporary folder for a test, removed when the test ends. Optionally made the persistent data
// folder, so that save files of the code under test land in it.
#pragma once

#include <string>

namespace testing_support {

class TempDir {
 public:
  explicit TempDir(bool asDataFolder = true);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& contents) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
  bool asDataFolder_;
};

// The repository's root, for tests that read shipped content.
std::string SourceDir();

}  // namespace testing_support
