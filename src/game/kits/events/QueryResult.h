// The outcome of one event POST.
#pragma once

#include <string>

namespace pellora {

struct QueryResult {
  bool IsSuccess = false;
  std::string ResponseString;  // the response body, on success
  std::string ErrorString;     // the transport's error text, on failure
};

}  // namespace pellora
