// The play tests' own small worlds: a copy of the shipped content in the test's folder, with some of its
// worlds replaced by ones written in the world description language and compiled by worldgen, so that
// the game program plays a scenario in minutes of its time instead of a whole shipped world.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "WorldGen.h"
#include "support/TempDir.h"

namespace play_test {

// The shipped content, copied to `content` (a folder that does not exist yet).
inline void CopyShippedContent(const std::filesystem::path& content) {
  std::filesystem::copy(testing_support::SourceDir() + "/content", content,
                        std::filesystem::copy_options::recursive);
}

// Compiles `description` over the world file of world `id` in `content`; a description worldgen refuses
// fails the test (callers wrap the call in ASSERT_NO_FATAL_FAILURE).
inline void WriteWorld(const std::filesystem::path& content, int id, const std::string& description) {
  std::string error;
  auto parsed = worldgen::Parse(description, error);
  ASSERT_TRUE(parsed.has_value()) << error;
  auto built = worldgen::Build(*parsed, error);
  ASSERT_TRUE(built.has_value()) << error;
  std::ofstream(content / "worlds" / ("World_" + std::to_string(id) + ".json")) << worldgen::Dump(*built);
}

}  // namespace play_test
