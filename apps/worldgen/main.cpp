// worldgen: builds a world's map template from its description.
//   worldgen DESCRIPTION.txt OUTPUT.json   writes the content file
//   worldgen --check DESCRIPTION.txt OUTPUT.json   fails when OUTPUT.json is not what DESCRIPTION.txt gives
//   --content DIR   the content folder whose templates say what the world's things yield (default: the
//                   folder above the description's, as for content/worlds/world0.txt)
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Earnings.h"
#include "WorldGen.h"

namespace {

// Reads raw bytes, so the --check comparison sees line endings just as they are on disk. When the
// file cannot be opened, `out` keeps its old value.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Gives exit code 2, where later failures give 1, so a script can tell a wrong command line from a
// failed build.
int Usage() {
  std::cerr << "usage: worldgen [--check] [--content DIR] DESCRIPTION.txt OUTPUT.json\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::string contentDir;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      // Options may also stand after or between the two file names, since the loop sorts arguments
      // by form and not by place.
      check = true;
    } else if (arg == "--content" && i + 1 < argc) {
      // Takes the next argument as the folder. A last --content with nothing after it falls
      // through to the next branch and prints the usage.
      contentDir = argv[++i];
    } else if (arg.rfind("--", 0) == 0) {
      return Usage();
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) return Usage();
  const std::string input = files[0];
  const std::string output = files[1];
  if (contentDir.empty()) {
    // The path is made absolute first because a bare file name such as world0.txt has no parent
    // folders to climb.
    contentDir = std::filesystem::absolute(input).parent_path().parent_path().string();
  }

  std::string text;
  if (!ReadFile(input, text)) {
    std::cerr << "worldgen: cannot read " << input << "\n";
    return 1;
  }
  std::string error;
  auto world = worldgen::Parse(text, error);
  if (!world) {
    std::cerr << "worldgen: " << input << ": " << error << "\n";
    return 1;
  }
  auto content = worldgen::Build(*world, error);
  if (!content) {
    std::cerr << "worldgen: " << input << ": " << error << "\n";
    return 1;
  }
  const auto catalog = worldgen::LoadCatalog(contentDir, error);
  if (!catalog) {
    std::cerr << "worldgen: " << error << " (--content DIR names the content folder)\n";
    return 1;
  }
  // Runs before the two modes part, so a world that fails here is neither written nor accepted by
  // --check.
  if (!worldgen::CheckEarnings(*world, *catalog, error)) {
    std::cerr << "worldgen: " << input << ": " << error << "\n";
    return 1;
  }
  const std::string generated = worldgen::Dump(*content);
  if (check) {
    std::string committed;
    // An output file that cannot be read counts as out of date.
    if (!ReadFile(output, committed) || committed != generated) {
      std::cerr << "worldgen: " << output << " is not up to date with " << input << "\n";
      return 1;
    }
    return 0;
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << generated;
  // One test covers both a file that did not open and a write that failed.
  if (!out) {
    std::cerr << "worldgen: cannot write " << output << "\n";
    return 1;
  }
  std::cout << "worldgen: " << output << " (" << world->cells.size() << " cells)\n";
  return 0;
}
