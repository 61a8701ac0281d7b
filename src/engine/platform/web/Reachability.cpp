// The browser build's reachability: what the browser knows (navigator.onLine, and the kind of
// connection where it tells), unless an override says otherwise as on the desktop.
#include "engine/platform/Reachability.h"

#include <emscripten/emscripten.h>

#include <atomic>

namespace engine::platform {
namespace {

// -1: no override; otherwise the NetworkReachability value.
std::atomic<int> g_override{-1};

// 0: offline, 1: a mobile network, 2: any other. Workers have a navigator too.
EM_JS(int, pellora_browser_reachability, (), {
  if (typeof navigator === "undefined") return 2;
  if (navigator.onLine === false) return 0;
  var connection = navigator.connection;
  return connection && connection.type === "cellular" ? 1 : 2;
});

}  // namespace

NetworkReachability Reachability::InternetReachability() {
  std::optional<NetworkReachability> forced = CurrentOverride();
  if (forced) return *forced;
  switch (pellora_browser_reachability()) {
    case 0:
      return NetworkReachability::NotReachable;
    case 1:
      return NetworkReachability::ReachableViaCarrierDataNetwork;
    default:
      return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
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
  int value = g_override.load(std::memory_order_acquire);
  if (value < 0) return std::nullopt;
  return static_cast<NetworkReachability>(value);
}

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
