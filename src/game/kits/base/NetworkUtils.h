// Small helpers of the kits' network layer: the JSON POST request and the error of a finished call.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/WebRequest.h"
#include "game/kits/base/IWebRequestRetryWrapper.h"
#include "game/kits/base/RequestError.h"

namespace pellora {

class NetworkUtils {
 public:
  // A POST of jsonBody (UTF-8) with content type "application/json" and no response buffer.
  static std::unique_ptr<engine::platform::WebRequest> CreateJsonPostRequest(const std::string& url,
                                                                             const std::string& jsonBody);

  // What went wrong with a finished call, by its status.
  static RequestError GetErrorFromFailedRequest(const IWebRequestRetryWrapper& wrapper);
};

}  // namespace pellora
