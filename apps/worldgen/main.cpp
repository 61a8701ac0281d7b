// worldgen: builds a world's map template from its description.
//   worldgen DESCRIPTION.txt OUTPUT.json   writes the content file
//   worldgen --check DESCRIPTION.txt OUTPUT.json   fails when OUTPUT.json is not what DESCRIPTION.txt gives
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "WorldGen.h"

namespace {

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

int Usage() {
  std::cerr << "usage: worldgen [--check] DESCRIPTION.txt OUTPUT.json\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  int first = 1;
  if (argc > 1 && std::string(argv[1]) == "--check") {
    check = true;
    first = 2;
  }
  if (argc - first != 2) return Usage();
  const std::string input = argv[first];
  const std::string output = argv[first + 1];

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
  const std::string generated = worldgen::Dump(*content);
  if (check) {
    std::string committed;
    if (!ReadFile(output, committed) || committed != generated) {
      std::cerr << "worldgen: " << output << " is not up to date with " << input << "\n";
      return 1;
    }
    return 0;
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << generated;
  if (!out) {
    std::cerr << "worldgen: cannot write " << output << "\n";
    return 1;
  }
  std::cout << "worldgen: " << output << " (" << world->cells.size() << " cells)\n";
  return 0;
}
