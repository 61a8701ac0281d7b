// A lock held by any number of owners, each under its own transform: control (the player) or harvesting
// (the detection) comes back only when every owner has released it.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {
class Transform;
}

namespace pellora {

class Locker {
 public:
  // An owner already listed is not added twice.
  void AddLock(const engine::Transform& owner);
  void RemoveLock(const engine::Transform& owner);
  void RemoveAllLock() { _owners.clear(); }
  bool HasLock() const { return !_owners.empty(); }
  std::size_t OwnerCount() const { return _owners.size(); }

 private:
  // Compared, never dereferenced: an owner destroyed while holding the lock still counts until removed.
  std::vector<const engine::Transform*> _owners;
};

}  // namespace pellora
