// One text file of the kits under a chosen root folder: written whole, read whole. Writes go through a
// temporary file renamed over the old one, so that a crash never leaves half a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/kits/base/RootStoragePathEnum.h"

namespace pellora {

class Storage {
 public:
  // An unknown root is std::out_of_range naming "storagePath".
  Storage(std::string filename, RootStoragePathEnum rootStoragePath, const std::string& foldername);

  // Creates the folder when missing, then replaces the file. False (and an error line) on failure.
  bool WriteContent(std::string_view content) const;
  // The whole file, or none when it does not exist or cannot be read.
  std::optional<std::string> ReadStorage() const;

  const std::string& filename() const { return filename_; }
  const std::string& folderPath() const { return folderPath_; }
  const std::string& filePath() const { return filePath_; }

  static std::string RootFolder(RootStoragePathEnum rootStoragePath);

 private:
  std::string filename_;
  std::string folderPath_;
  std::string filePath_;
};

}  // namespace pellora
