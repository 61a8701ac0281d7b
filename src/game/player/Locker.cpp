/*
 * Keeps a list of distinct owner addresses; removing an owner that is not listed changes nothing.
 */
#include "game/player/Locker.h"

#include <algorithm>

namespace pellora {

void Locker::AddLock(const engine::Transform& owner) {
  if (std::find(_owners.begin(), _owners.end(), &owner) == _owners.end()) _owners.push_back(&owner);
}

void Locker::RemoveLock(const engine::Transform& owner) { std::erase(_owners, &owner); }

}  // namespace pellora
