// The tracking-consent prompt of the phone's privacy framework. It only exists on iOS: on Android (and
// the desktop, which plays the Android build) the status is always NOT_DETERMINED and requests do nothing.
#pragma once

#include <functional>
#include <string>

namespace pellora {

enum class AuthorizationStatus { NOT_DETERMINED = 0, RESTRICTED = 1, DENIED = 2, AUTHORIZED = 3 };

// "not_determined", "restricted", "denied", "authorized"; any other value throws std::invalid_argument
// "Unknown ATT status " + the value.
std::string ToReportName(AuthorizationStatus status);

class AppTrackingTransparency {
 public:
  using Callback = std::function<void(AuthorizationStatus)>;

  static AuthorizationStatus GetAuthorizationStatus() { return AuthorizationStatus::NOT_DETERMINED; }
  // Whether the system is recent enough to ask (iOS 14.5 or later).
  static bool IsOsVersionAtLeast14_5() { return false; }
  static void RequestAuthorization(const Callback& /*callback*/) {}
};

}  // namespace pellora
