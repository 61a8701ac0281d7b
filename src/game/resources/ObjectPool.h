// A pool of reusable items made by a factory: items are handed out and taken back instead of being
// created and destroyed. The search for a free item goes round-robin from the last one handed out, so a
// mostly free pool answers at the first probe. PoolManager keeps one per object template.
#pragma once

#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace pellora {

template <class T>
class ObjectPoolContainer {
 public:
  explicit ObjectPoolContainer(T item) : Item(std::move(item)) {}

  T Item;
  bool Used = false;

  void Consume() { Used = true; }
  void Release() { Used = false; }
};

// How an item reads in log lines: its name when it has one, else what a stream makes of it.
template <class T>
std::string PoolItemText(const T& item) {
  if constexpr (std::is_pointer_v<T> && requires { item->name(); }) {
    return item != nullptr ? std::string(item->name()) : std::string("null");
  } else if constexpr (requires(std::ostream& os) { os << item; }) {
    std::ostringstream text;
    text << item;
    return text.str();
  } else {
    return "item";
  }
}

template <class T>
class ObjectPool {
 public:
  using Factory = std::function<T(ObjectPool&)>;

  ObjectPool(Factory factoryFunc, int initialSize) : _factoryFunc(std::move(factoryFunc)) { Warm(initialSize); }
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // Creates `capacity` more items at once.
  void Warm(int capacity) {
    if (capacity <= 0) return;
    _list.reserve(_list.size() + static_cast<std::size_t>(capacity));
    for (int i = 0; i < capacity; ++i) CreateContainer();
  }

  T GetItem() {
    std::size_t found = _list.size();
    const int count = Count();
    for (int probe = 0; probe < count; ++probe) {
      ++_lastIndex;
      if (_lastIndex > count - 1) _lastIndex = 0;
      if (!_list[static_cast<std::size_t>(_lastIndex)].Used) {
        found = static_cast<std::size_t>(_lastIndex);
        break;
      }
    }
    if (found == _list.size()) found = CreateContainer();
    ObjectPoolContainer<T>& container = _list[found];
    container.Consume();
    ++_usedItemsCount;
    return container.Item;
  }

  void ReleaseItem(const T& item) {
    auto it = _lookup.find(item);
    if (it == _lookup.end()) {
      engine::Log::Warning("This object pool does not contain the item provided: " + PoolItemText(item));
      return;
    }
    ObjectPoolContainer<T>& container = _list[it->second];
    // Releasing a free item again must not uncount a used one.
    if (!container.Used) return;
    container.Release();
    --_usedItemsCount;
  }

  void ReleaseAll() {
    for (auto& container : _list) container.Release();
    _usedItemsCount = 0;
  }

  int Count() const { return static_cast<int>(_list.size()); }
  int CountUsedItems() const { return _usedItemsCount; }
  // Index of the container handed out last (-1 before the first).
  int LastIndex() const { return _lastIndex; }
  bool Contains(const T& item) const { return _lookup.find(item) != _lookup.end(); }
  bool IsUsed(const T& item) const {
    auto it = _lookup.find(item);
    return it != _lookup.end() && _list[it->second].Used;
  }
  const std::vector<ObjectPoolContainer<T>>& Containers() const { return _list; }

 private:
  std::size_t CreateContainer() {
    _list.emplace_back(_factoryFunc(*this));
    const std::size_t index = _list.size() - 1;
    _lookup.emplace(_list[index].Item, index);
    return index;
  }

  std::vector<ObjectPoolContainer<T>> _list;
  std::unordered_map<T, std::size_t> _lookup;
  Factory _factoryFunc;
  int _lastIndex = -1;
  int _usedItemsCount = 0;
};

}  // namespace pellora
