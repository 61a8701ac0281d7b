/*
 * Turns a failed lookup or a repeated key into an exception quoting the key; neither function
 * returns, so GetItem needs no return after its call.
 */
#include "game/save/SerializableDictionary.h"

#include <stdexcept>

#include "game/save/StoreErrors.h"

namespace pellora::serializable_dictionary_detail {

void ThrowKeyNotFound(const std::string& key) { throw KeyNotFoundException("Key not found, key='" + key + "'"); }

void ThrowDuplicateKey(const std::string& key) {
  throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
}

}  // namespace pellora::serializable_dictionary_detail
