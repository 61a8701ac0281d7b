/*
 * Keeps one process-wide override in an atomic and answers from it, or with a local-area
 * connection when none is set. ScopedOverride saves the override in force, sets its own and puts
 * the old one back.
 */
#include "engine/platform/Reachability.h"

#include <atomic>

namespace engine::platform {
namespace {

// -1: no override; otherwise the NetworkReachability value.
std::atomic<int> g_override{-1};

}  // namespace

NetworkReachability Reachability::InternetReachability() {
  std::optional<NetworkReachability> forced = CurrentOverride();
  return forced ? *forced : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Reachability::SetOverride(NetworkReachability reachability) {
  g_override.store(static_cast<int>(reachability), std::memory_order_release);
}

void Reachability::SetOverride(bool reachable) {
  SetOverride(reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                        : NetworkReachability::NotReachable);
}

void Reachability::ClearOverride() {
  g_override.store(-1, std::memory_order_release);
}

std::optional<NetworkReachability> Reachability::CurrentOverride() {
  // Read once, so a concurrent ClearOverride cannot slip -1 in between the test and the cast.
  int value = g_override.load(std::memory_order_acquire);
  if (value < 0) return std::nullopt;
  return static_cast<NetworkReachability>(value);
}

// `previous_` is initialised before the body replaces the override. Nested scopes must end in
// reverse order, or an outer value is restored too early.
Reachability::ScopedOverride::ScopedOverride(bool reachable) : previous_(CurrentOverride()) {
  SetOverride(reachable);
}

Reachability::ScopedOverride::~ScopedOverride() {
  if (previous_) {
    SetOverride(*previous_);
  } else {
    ClearOverride();
  }
}

}  // namespace engine::platform
