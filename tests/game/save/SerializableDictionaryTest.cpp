/*
 * Checks a list of key and value items that also serves as a lookup table. A key may occur twice:
 * a lookup by key takes the first match, while the conversion to a map refuses the repeat. Edits
 * made through Items() are seen by later lookups.
 */
#include "game/save/SerializableDictionary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/save/StoreErrors.h"

namespace pellora {
namespace {

using Dictionary = SerializableDictionary<int>;

TEST(SerializableDictionary, GetItemReturnsTheFirstItemWithTheKey) {
  // The key a is listed with 1 and then with 3, and the lookup must stop at 1. A repeat is no
  // error here, unlike in GetDictionary.
  Dictionary dictionary({{"a", 1}, {"b", 2}, {"a", 3}});
  EXPECT_EQ(dictionary.GetItem("a"), 1);
  EXPECT_EQ(dictionary.GetItem("b"), 2);
}

TEST(SerializableDictionary, GetItemComparesOrdinally) {
  Dictionary dictionary({{"Key", 1}, {"key", 2}, {"k\xC3\xA9y", 3}});
  EXPECT_EQ(dictionary.GetItem("key"), 2);
  EXPECT_EQ(dictionary.GetItem("Key"), 1);
  // The accented letter is the two UTF-8 bytes C3 A9, and the key matches with exactly those
  // bytes.
  EXPECT_EQ(dictionary.GetItem("k\xC3\xA9y"), 3);
  EXPECT_THROW(dictionary.GetItem("KEY"), KeyNotFoundException);
}

TEST(SerializableDictionary, AMissingKeyIsAnError) {
  Dictionary dictionary({{"a", 1}});
  try {
    dictionary.GetItem("missing");
    // Reached only if GetItem returns normally; without it a lookup that fails to throw would pass
    // unnoticed.
    FAIL() << "no exception";
  } catch (const KeyNotFoundException& e) {
    EXPECT_STREQ(e.what(), "Key not found, key='missing'");
  }
  EXPECT_THROW(Dictionary().GetItem(""), KeyNotFoundException);
}

TEST(SerializableDictionary, GetDictionaryBuildsANewMap) {
  SerializableDictionary<std::string> dictionary({{"a", "x"}, {"b", "y"}});
  auto map = dictionary.GetDictionary();
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(map.at("a"), "x");
  EXPECT_EQ(map.at("b"), "y");
  map["c"] = "z";  // a copy: the items do not change
  EXPECT_EQ(dictionary.Items().size(), 2u);
  EXPECT_TRUE(Dictionary().GetDictionary().empty());
}

TEST(SerializableDictionary, ARepeatedKeyIsAnErrorOfGetDictionary) {
  Dictionary dictionary({{"a", 1}, {"b", 2}, {"a", 3}});
  try {
    dictionary.GetDictionary();
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "An item with the same key has already been added. Key: a");
  }
}

TEST(SerializableDictionary, ItemsCanBeEditedInPlace) {
  Dictionary dictionary;
  dictionary.Items().push_back({"a", 1});
  dictionary.Items().front().Value = 5;
  EXPECT_EQ(dictionary.GetItem("a"), 5);
}

}  // namespace
}  // namespace pellora
