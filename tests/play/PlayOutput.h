// What the game program leaves for the play tests to read: its summary line and its trace file.
#pragma once

#include <fstream>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"

namespace play_test {

// The lines of `in` that are JSON objects; anything else is skipped.
inline std::vector<nlohmann::json> JsonLines(std::istream& in) {
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object()) lines.push_back(j);
  }
  return lines;
}

// The JSON lines of a trace file (`--trace FILE`), each an object; anything else is skipped.
inline std::vector<nlohmann::json> ReadTrace(const std::string& path) {
  std::ifstream in(path);
  return JsonLines(in);
}

// The JSON object lines a run printed (a journey's lines per world, then its summary), in order.
inline std::vector<nlohmann::json> PrintedLines(const std::string& out) {
  std::istringstream in(out);
  return JsonLines(in);
}

// The summary the run printed last (from its first brace on), or null when there is none.
inline nlohmann::json SummaryAfterLog(const Result& r) {
  const std::size_t brace = r.out.find('{');
  nlohmann::json summary =
      brace == std::string::npos ? nlohmann::json() : nlohmann::json::parse(r.out.substr(brace), nullptr, false);
  return summary.is_object() ? summary : nlohmann::json();
}

}  // namespace play_test
