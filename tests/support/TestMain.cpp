// Test entry point: the engine log stays off the console unless PELLORA_TEST_LOG is set, so that the
// expected error lines of failure tests do not bury real failures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (std::getenv("PELLORA_TEST_LOG") == nullptr) engine::Log::SetConsoleEnabled(false);
  return RUN_ALL_TESTS();
}
