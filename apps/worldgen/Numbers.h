// Reading the numbers of a world description's words, and rounding the positions written out.
#pragma once

#include <cmath>
#include <string>
#include <utility>

namespace worldgen {

// The whole of `s` as an int; false when anything is left over or it does not fit.
inline bool ToInt(const std::string& s, int& out) {
  try {
    std::size_t used = 0;
    out = std::stoi(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

// The whole of `s` as a finite double.
inline bool ToDouble(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// "X,Y" as a cell.
inline bool ToCell(const std::string& s, std::pair<int, int>& out) {
  const std::size_t comma = s.find(',');
  return comma != std::string::npos && ToInt(s.substr(0, comma), out.first) &&
         ToInt(s.substr(comma + 1), out.second);
}

// Positions rounded to 1/10000 (never -0), so that the committed files diff cleanly.
inline double Round4(double v) {
  const double r = std::round(v * 10000.0) / 10000.0;
  return r == 0 ? 0.0 : r;
}

}  // namespace worldgen
