// Readable names for the cases of parametrised tests, so that CTest and the test output say which case
// ran ("Files/KeyValueJsonStoreUnreadable.Logs.../5_a_1_x") rather than a bare index or an address:
// the case's index (names must be unique) and its text with everything but letters and digits folded
// into single underscores.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

inline std::string CaseName(std::size_t index, std::string_view text) {
  std::string name = std::to_string(index);
  bool gap = true;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      if (gap) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
    if (name.size() >= 48) break;
  }
  if (name == std::to_string(index)) name += "_blank";  // nothing but spaces and marks
  return name;
}

}  // namespace testing_support
