/*
 * Keeps the state of one HTTP request, from its set-up to its answer, while WebRequestSystem moves
 * the bytes. Send sets sent_ and hands the request to a system, which writes the answer into the
 * private fields as a friend. The request has ended once Finish or FinishWith sets done_ together
 * with the result, the kind and the text. Reset leads back to the state before Send with the
 * set-up kept, whereas nothing leads back from Dispose.
 */
#include "engine/platform/WebRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/WebRequestSystem.h"

namespace engine::platform {
namespace {

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts matter too: std::tolower is undefined for a negative char.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// The first match wins when a header is repeated. A header that is missing and one with an empty
// value both give an empty string.
std::string FindHeader(const WebRequest::Headers& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name)) return value;
  }
  return {};
}

}  // namespace

const char* ToString(WebRequestResult result) {
  switch (result) {
    case WebRequestResult::InProgress:
      return "InProgress";
    case WebRequestResult::Success:
      return "Success";
    case WebRequestResult::ConnectionError:
      return "ConnectionError";
    case WebRequestResult::ProtocolError:
      return "ProtocolError";
    case WebRequestResult::DataProcessingError:
      return "DataProcessingError";
  }
  return "Unknown";
}

const char* ToString(WebRequestError error) {
  switch (error) {
    case WebRequestError::None:
      return "None";
    case WebRequestError::Network:
      return "Network";
    case WebRequestError::Timeout:
      return "Timeout";
    case WebRequestError::Http:
      return "Http";
    case WebRequestError::DataProcessing:
      return "DataProcessing";
    case WebRequestError::Aborted:
      return "Aborted";
  }
  return "Unknown";
}

WebRequest::WebRequest(std::string url, std::string method)
    : url_(std::move(url)), method_(std::move(method)) {
  if (method_.empty()) method_ = "GET";
}

// The system's lists and curl hold raw pointers to this object, so it must leave them before its
// memory goes.
WebRequest::~WebRequest() {
  ReleaseTransfer();
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::make_unique<WebRequest>(std::move(url), "GET");
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
  auto request = std::make_unique<WebRequest>(std::move(url), "POST");
  request->SetUploadData(std::move(body), std::move(contentType));
  return request;
}

bool WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  // A colon in the name would move the point where the name ends and the value begins.
  if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string_view::npos) {
    Log::Error("[WebRequest] Refused a malformed request header \"" + std::string(name.substr(0, 64)) + "\"");
    return false;
  }
  for (auto& [key, current] : requestHeaders_) {
    if (EqualsIgnoreCase(key, name)) {
      // The entry keeps its place and first spelling: setting "accept" after "Accept" changes the
      // value alone.
      current.assign(value);
      return true;
    }
  }
  requestHeaders_.emplace_back(std::string(name), std::string(value));
  return true;
}

std::string WebRequest::GetRequestHeader(std::string_view name) const {
  return FindHeader(requestHeaders_, name);
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
  return FindHeader(responseHeaders_, name);
}

void WebRequest::SetUploadData(std::string body, std::string contentType) {
  uploadData_ = std::move(body);
  uploadContentType_ = std::move(contentType);
  // A flag rather than a size check, so that an empty body still counts as one, for a PUT for
  // example.
  hasUploadData_ = true;
}

void WebRequest::AssignUploadData(std::string_view body, std::string_view contentType) {
  uploadData_.assign(body);
  uploadContentType_.assign(contentType);
  hasUploadData_ = true;
}

bool WebRequest::SetUrl(std::string_view url) {
  // An ended request may take a new URL too, but Send ignores it until Reset clears sent_.
  if (disposed_ || (sent_ && !done_)) return false;
  url_.assign(url);
  return true;
}

void WebRequest::Send() {
  WebRequestSystem* system = WebRequestSystem::ForCurrentRuntime();
  if (system == nullptr) {
    if (sent_ || disposed_) return;
    sent_ = true;
    Log::Error("[WebRequest] No runtime runs web requests; the request to " + url_ + " fails");
    // With no system there is no later poll, so the request is already done when Send returns.
    Finish(WebRequestResult::ConnectionError, WebRequestError::Network, "No runtime to run the request");
    return;
  }
  Send(*system);
}

void WebRequest::Send(WebRequestSystem& system) {
  if (disposed_) {
    Log::Error("[WebRequest] Send on a disposed request to " + url_);
    return;
  }
  if (sent_) {
    Log::Error("[WebRequest] A request is sent once; ignored a second Send to " + url_);
    return;
  }
  sent_ = true;
  // Start does not finish the request, even when offline: that failure is queued and done_ turns
  // true in a poll.
  system.Start(*this);
}

void WebRequest::Abort() {
  if (!sent_ || done_) return;
  // The request leaves the system before it is finished, or a later poll would finish it a second
  // time.
  if (system_ != nullptr) system_->Remove(*this);
  Finish(WebRequestResult::ConnectionError, WebRequestError::Aborted, "Request aborted");
}

void WebRequest::Reset() {
  if (disposed_) return;
  // Abort records an aborted result, so it has to run before the fields below are cleared.
  Abort();
  ReleaseTransfer();
  sent_ = false;
  done_ = false;
  result_ = WebRequestResult::InProgress;
  errorKind_ = WebRequestError::None;
  error_.clear();
  responseCode_ = 0;
  responseText_.clear();
  responseHeaders_.clear();
  statusLine_.clear();
  redirects_ = 0;
}

void WebRequest::Dispose() {
  Abort();
  ReleaseTransfer();
  disposed_ = true;
  // Swapping with a temporary gives the memory back; clear() would keep the capacity.
  std::string().swap(responseText_);
  responseHeaders_.clear();
}

void WebRequest::ReleaseTransfer() {
  WebRequestSystem::ReleaseTransfer(*this);
}

void WebRequest::FinishWith(WebRequestResult result, WebRequestError kind, std::string_view prefix,
                            std::string_view text) {
  done_ = true;
  result_ = result;
  errorKind_ = kind;
  // Neither view may point into error_, since assign overwrites it before text is read.
  error_.assign(prefix).append(text);
}

void WebRequest::Finish(WebRequestResult result, WebRequestError kind, std::string error) {
  done_ = true;
  result_ = result;
  errorKind_ = kind;
  error_ = std::move(error);
}

}  // namespace engine::platform
