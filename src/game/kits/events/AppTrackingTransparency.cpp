/*
 * Maps each consent status to its fixed lower-case report name.
 */
#include "game/kits/events/AppTrackingTransparency.h"

#include <stdexcept>

namespace pellora {

std::string ToReportName(AuthorizationStatus status) {
  switch (status) {
    case AuthorizationStatus::NOT_DETERMINED:
      return "not_determined";
    case AuthorizationStatus::RESTRICTED:
      return "restricted";
    case AuthorizationStatus::DENIED:
      return "denied";
    case AuthorizationStatus::AUTHORIZED:
      return "authorized";
  }
  // Reached only by a number cast to the enum; for 7 the text ends in "status 7".
  throw std::invalid_argument("Unknown ATT status " + std::to_string(static_cast<int>(status)));
}

}  // namespace pellora
