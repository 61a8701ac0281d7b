// The errors of SerializableDictionary, out of line so that the template stays small.
#pragma once

#include <string>

namespace pellora::serializable_dictionary_detail {

// KeyNotFoundException "Key not found, key='<key>'".
[[noreturn]] void ThrowKeyNotFound(const std::string& key);
// std::invalid_argument "An item with the same key has already been added. Key: <key>".
[[noreturn]] void ThrowDuplicateKey(const std::string& key);

}  // namespace pellora::serializable_dictionary_detail
