/*
 * Implements the text and truth checks and the two throwing helpers that the header's templates
 * also call; a check that passes has no effect.
 */
#include "game/kits/base/Precondition.h"

#include <stdexcept>

namespace pellora {

void Precondition::CheckNeitherNullOrEmpty(const char* text, std::string_view errorMessage) {
  // The null test must come first, since the second test reads the first character.
  if (text == nullptr || *text == '\0') Fail(errorMessage);
}

void Precondition::CheckNeitherNullOrEmpty(std::string_view text, std::string_view errorMessage) {
  if (text.empty()) Fail(errorMessage);
}

void Precondition::CheckNeitherNullOrEmpty(const std::string& text, std::string_view errorMessage) {
  if (text.empty()) Fail(errorMessage);
}

void Precondition::CheckNeitherNullOrEmpty(const std::optional<std::string>& text, std::string_view errorMessage) {
  if (!text.has_value() || text->empty()) Fail(errorMessage);
}

void Precondition::CheckIsTrue(bool b) {
  if (!b) Fail("operation should be true");
}

void Precondition::CheckIsTrue(bool b, std::string_view errorMessage) {
  if (!b) Fail(errorMessage);
}

void Precondition::Fail(std::string_view message) { throw std::invalid_argument(std::string(message)); }

// Builds the message for CheckNotNull with an origin: if the second object is null and the origin
// is "Shop", it reads "object is null, index = 1, origin = Shop".
void Precondition::FailNullAt(std::size_t index, std::string_view origin) {
  std::string message = "object is null, index = ";
  message += std::to_string(index);
  message += ", origin = ";
  message += origin;
  throw std::invalid_argument(message);
}

}  // namespace pellora
