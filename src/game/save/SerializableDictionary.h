// An editor-authored list of key-value items, read as a map.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/save/SerializableDictionaryErrors.h"

namespace pellora {

template <typename TValue>
class SerializableDictionary {
 public:
  struct Item {
    std::string Key;
    TValue Value;
  };

  SerializableDictionary() = default;
  explicit SerializableDictionary(std::vector<Item> items) : items_(std::move(items)) {}

  std::vector<Item>& Items() { return items_; }
  const std::vector<Item>& Items() const { return items_; }

  // The value of the first item whose key equals `key` (byte-wise comparison);
  // KeyNotFoundException when no item has it.
  const TValue& GetItem(const std::string& key) const {
    for (const Item& item : items_) {
      if (item.Key == key) return item.Value;
    }
    serializable_dictionary_detail::ThrowKeyNotFound(key);
  }

  // A new map of the items, added in list order; std::invalid_argument on a repeated key.
  std::unordered_map<std::string, TValue> GetDictionary() const {
    std::unordered_map<std::string, TValue> map;
    map.reserve(items_.size());
    for (const Item& item : items_) {
      if (!map.emplace(item.Key, item.Value).second) serializable_dictionary_detail::ThrowDuplicateKey(item.Key);
    }
    return map;
  }

 private:
  std::vector<Item> items_;
};

}  // namespace pellora
