// How a web call of the kits ended. The values and their names are part of the error texts the kits log.
#pragma once

namespace pellora {

enum class RequestErrorStatus {
  None = 0,
  HttpError = 1,
  NetworkError = 2,
  TimeOut = 3,
  NoInternetConnection = 4,
  Canceled = 5
};

// "None", "HttpError", ... as written above.
const char* ToString(RequestErrorStatus status);

}  // namespace pellora
