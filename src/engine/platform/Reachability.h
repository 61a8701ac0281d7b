// Internet reachability as the phone reports it. The desktop build has no radio to ask, so it reports a
// local-area connection unless something overrides it: tests and the headless runner switch the device
// "offline" with SetOverride, and web requests sent while offline fail as they would on a phone.
#pragma once

#include <optional>

namespace engine::platform {

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2
};

class Reachability {
 public:
  // Safe to read from any thread.
  static NetworkReachability InternetReachability();
  static bool IsInternetReachable() { return InternetReachability() != NetworkReachability::NotReachable; }

  static void SetOverride(NetworkReachability reachability);
  // true: reachable through a local-area network; false: not reachable.
  static void SetOverride(bool reachable);
  static void ClearOverride();

  // Sets an override for its own lifetime and restores the previous state afterwards.
  class ScopedOverride {
   public:
    explicit ScopedOverride(bool reachable);
    ~ScopedOverride();
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

   private:
    std::optional<NetworkReachability> previous_;
  };

 private:
  static std::optional<NetworkReachability> CurrentOverride();
};

}  // namespace engine::platform
