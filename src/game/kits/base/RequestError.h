// The failure a request sender hands to its failure callback: the outcome, the HTTP code, a detail and
// what the server answered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/kits/base/RequestErrorStatus.h"

namespace pellora {

struct RequestError {
  RequestErrorStatus errorStatus = RequestErrorStatus::None;
  std::int64_t httpError = 0;  // the response code, 0 when none
  std::string detail;
  std::optional<std::string> serverDetail;  // the response body; none without a response buffer

  // "Request error :\nstatus : <status>\nhttpError : <code>\ndetail : <detail>\nserver detail : <body>"
  std::string ToString() const;
};

}  // namespace pellora
