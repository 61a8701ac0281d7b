/*
 * Builds the kits' JSON POST request and translates the status of a finished call, together with
 * its platform request if there is one, into a RequestError.
 */
#include "game/kits/base/NetworkUtils.h"

namespace pellora {

std::unique_ptr<engine::platform::WebRequest> NetworkUtils::CreateJsonPostRequest(
    const std::string& url, const std::string& jsonBody) {
  auto request = engine::platform::WebRequest::Post(url, jsonBody, "application/json");
  request->SetDownloadBuffer(false);
  return request;
}

RequestError NetworkUtils::GetErrorFromFailedRequest(const IWebRequestRetryWrapper& wrapper) {
  const engine::platform::WebRequest* request = wrapper.Request();
  // The wrapper may have no request left, in which case the code is 0.
  const std::int64_t code = request != nullptr ? request->ResponseCode() : 0;
  RequestError error;
  error.errorStatus = wrapper.requestStatus();
  switch (wrapper.requestStatus()) {
    case RequestErrorStatus::TimeOut:
      error.httpError = code;
      error.detail = "the request has timed out";
      // An empty string still counts as a value, unlike the unset serverDetail that the default
      // case can leave.
      error.serverDetail = std::string();
      break;
    case RequestErrorStatus::Canceled:
      error.httpError = code;
      error.detail = "request has been cancel";
      error.serverDetail = std::string();
      break;
    case RequestErrorStatus::NoInternetConnection:
      error.httpError = 0;
      error.detail = "not internet connection";
      error.serverDetail = std::string();
      break;
    // Covers the remaining statuses; with no request, detail stays empty and serverDetail unset.
    default:
      error.httpError = code;
      if (request != nullptr) {
        error.detail = request->Error();
        if (request->HasDownloadBuffer()) error.serverDetail = request->ResponseText();
      }
      break;
  }
  return error;
}

}  // namespace pellora
