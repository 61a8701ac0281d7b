// Runs the game program itself, as CI and the README commands do: its exit code and what it printed.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace play_test {

struct Result {
  int exitCode;
  std::string out;
};

// `args` go to the program after its path; its error stream is dropped.
inline Result RunGame(const std::string& args) {
  const std::string command = std::string(PELLORA_BINARY) + " " + args + " 2>/dev/null";
  Result result{-1, {}};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// `args` go to the program after its path; what it wrote on its error stream, its output dropped.
inline Result RunGameForErrors(const std::string& args) {
  const std::string command = std::string(PELLORA_BINARY) + " " + args + " 2>&1 >/dev/null";
  Result result{-1, {}};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace play_test
