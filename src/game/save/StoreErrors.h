// Errors raised by the typed reads of a key-value store and by SerializableDictionary.
// Both carry a fixed English message; callers avoid them with Contains or the defaulting reads.
#pragma once

#include <stdexcept>
#include <string>

namespace pellora {

// A key that the store or dictionary does not hold.
class KeyNotFoundException : public std::runtime_error {
 public:
  explicit KeyNotFoundException(const std::string& message) : std::runtime_error(message) {}
};

// A stored value of another kind than the one asked for.
class InvalidCastException : public std::runtime_error {
 public:
  explicit InvalidCastException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace pellora
