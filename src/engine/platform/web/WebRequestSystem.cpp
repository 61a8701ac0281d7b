// The browser's side of the web request system: every transfer goes through emscripten's Fetch API (the
// page's own XMLHttpRequest, so the browser's rules hold: same-origin or CORS, its own cookies and user
// agent). The browser answers between frames; what it answered is kept with the transfer and completed at
// the next Poll, after Update, exactly where the desktop build completes its libcurl transfers. Timeouts
// are measured here on the wall clock, as libcurl measures them.
#include "engine/platform/WebRequestSystem.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Reachability.h"

namespace engine::platform {
namespace {

// What the browser answered for one request, kept until the next poll completes it.
struct Transfer {
  emscripten_fetch_t* fetch = nullptr;
  double startedMs = 0;
  bool ended = false;
  bool closing = false;  // we close it ourselves: the error callback that follows is ours, not the network's
  unsigned short status = 0;
  std::string statusText;
  std::string body;
  WebRequest::Headers headers;
  // Storage the browser reads while the request is in flight.
  std::vector<std::string> headerStrings;
  std::vector<const char*> headerPointers;
};

Transfer* TransferOf(void* easy) {
  return static_cast<Transfer*>(easy);
}

WebRequestResult ResultOf(WebRequestError kind) {
  switch (kind) {
    case WebRequestError::None:
      return WebRequestResult::Success;
    case WebRequestError::Http:
      return WebRequestResult::ProtocolError;
    case WebRequestError::DataProcessing:
      return WebRequestResult::DataProcessingError;
    case WebRequestError::Network:
    case WebRequestError::Timeout:
    case WebRequestError::Aborted:
      break;
  }
  return WebRequestResult::ConnectionError;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// Headers a page may not set: the browser refuses them with an error in the console, and sets its own.
bool IsForbiddenHeader(std::string_view name) {
  static constexpr std::array<std::string_view, 20> kForbidden = {
      "Accept-Charset", "Accept-Encoding", "Access-Control-Request-Headers", "Access-Control-Request-Method",
      "Connection",     "Content-Length",  "Cookie",                         "Cookie2",
      "Date",           "DNT",             "Expect",                         "Host",
      "Keep-Alive",     "Origin",          "Referer",                        "TE",
      "Trailer",        "Transfer-Encoding", "Upgrade",                      "User-Agent"};
  for (std::string_view forbidden : kForbidden) {
    if (EqualsIgnoreCase(name, forbidden)) return true;
  }
  return StartsWithIgnoreCase(name, "Proxy-") || StartsWithIgnoreCase(name, "Sec-") || EqualsIgnoreCase(name, "Via");
}

std::string Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

// "Name: value\r\n" lines, as the browser gives them.
WebRequest::Headers ParseHeaders(std::string_view block) {
  WebRequest::Headers headers;
  while (!block.empty()) {
    std::size_t end = block.find('\n');
    std::string_view line = block.substr(0, end);
    block = end == std::string_view::npos ? std::string_view() : block.substr(end + 1);
    if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
      headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
  }
  return headers;
}

// Both callbacks run on the main thread, between frames.
void Keep(emscripten_fetch_t* fetch) {
  auto* transfer = static_cast<Transfer*>(fetch->userData);
  if (transfer == nullptr || transfer->closing) return;
  transfer->ended = true;
  transfer->status = fetch->status;
  transfer->statusText = fetch->statusText;
  if (fetch->data != nullptr && fetch->numBytes > 0) {
    transfer->body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
  }
  if (const std::size_t length = emscripten_fetch_get_response_headers_length(fetch); length > 0) {
    std::string block(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, block.data(), block.size());
    block.resize(std::strlen(block.c_str()));
    transfer->headers = ParseHeaders(block);
  }
}

void OnFetchEnded(emscripten_fetch_t* fetch) {
  Keep(fetch);
}

}  // namespace

WebRequestSystem::WebRequestSystem(Runtime& runtime) : runtime_(runtime) {
  pollHook_ = runtime_.onAfterUpdate.Add([this] { Poll(); });
}

WebRequestSystem::~WebRequestSystem() {
  runtime_.onAfterUpdate.Remove(pollHook_);
  // Requests may outlive the runtime (their owners are plain objects): end them and cut the link.
  std::vector<WebRequest*> transfers = std::move(transfers_);
  std::vector<Queued> queued = std::move(queued_);
  for (WebRequest* request : transfers) {
    ReleaseTransfer(*request);
    request->Finish(WebRequestResult::ConnectionError, WebRequestError::Aborted, "Request aborted");
  }
  for (Queued& entry : queued) {
    entry.request->system_ = nullptr;
    entry.request->Finish(WebRequestResult::ConnectionError, WebRequestError::Aborted, "Request aborted");
  }
}

WebRequestSystem* WebRequestSystem::ForCurrentRuntime() {
  Runtime* runtime = Runtime::Current();
  return runtime != nullptr ? &runtime->System<WebRequestSystem>() : nullptr;
}

void WebRequestSystem::Start(WebRequest& request) {
  request.system_ = this;
  if (responder_) {
    queued_.push_back({&request, WebRequestError::None, {}});
    return;
  }
  if (!Reachability::IsInternetReachable()) {
    queued_.push_back({&request, WebRequestError::Network, "Cannot connect to destination host: no network"});
    return;
  }

  auto* transfer = new Transfer();
  transfer->startedMs = emscripten_get_now();
  for (const auto& [name, value] : request.requestHeaders_) {
    if (IsForbiddenHeader(name)) continue;  // the browser sends its own
    transfer->headerStrings.push_back(name);
    transfer->headerStrings.push_back(value);
  }
  bool hasContentType = false;
  for (const auto& [name, value] : request.requestHeaders_) hasContentType |= EqualsIgnoreCase(name, "Content-Type");
  if (!hasContentType && !request.uploadContentType_.empty()) {
    transfer->headerStrings.push_back("Content-Type");
    transfer->headerStrings.push_back(request.uploadContentType_);
  }
  for (const std::string& text : transfer->headerStrings) transfer->headerPointers.push_back(text.c_str());
  transfer->headerPointers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  const std::string& method = request.method_;
  std::strncpy(attr.requestMethod, method.c_str(), sizeof(attr.requestMethod) - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.userData = transfer;
  attr.onsuccess = OnFetchEnded;
  attr.onerror = OnFetchEnded;
  attr.requestHeaders = transfer->headerPointers.data();
  if (method != "GET" && method != "HEAD" && (method == "POST" || request.hasUploadData_)) {
    attr.requestData = request.uploadData_.data();
    attr.requestDataSize = request.uploadData_.size();
  }
  request.easy_ = transfer;
  transfers_.push_back(&request);
  // The fetch may end at once (a refused URL): its callback then finds the transfer ready.
  transfer->fetch = emscripten_fetch(&attr, request.url_.c_str());
  if (transfer->fetch == nullptr) {
    transfer->ended = true;
    transfer->status = 0;
    transfer->statusText = "Cannot start the transfer";
  }
}

void WebRequestSystem::Remove(WebRequest& request) {
  auto found = std::find(transfers_.begin(), transfers_.end(), &request);
  if (found != transfers_.end()) {
    transfers_.erase(found);
    if (Transfer* transfer = TransferOf(request.easy_); transfer != nullptr && transfer->fetch != nullptr) {
      // Closing a fetch in flight aborts it and calls its error callback now, which this flag ignores.
      transfer->closing = true;
      emscripten_fetch_close(transfer->fetch);
      transfer->fetch = nullptr;
    }
  }
  std::erase_if(queued_, [&](const Queued& entry) { return entry.request == &request; });
  request.system_ = nullptr;
}

void WebRequestSystem::ReleaseTransfer(WebRequest& request) {
  if (request.system_ != nullptr) request.system_->Remove(request);
  if (Transfer* transfer = TransferOf(request.easy_)) {
    if (transfer->fetch != nullptr) {
      transfer->closing = true;
      emscripten_fetch_close(transfer->fetch);
    }
    delete transfer;
    request.easy_ = nullptr;
  }
  request.errorBuffer_.reset();
}

void WebRequestSystem::Poll() {
  for (std::size_t due = queued_.size(); due > 0 && !queued_.empty(); --due) {
    Queued entry = std::move(queued_.front());
    queued_.erase(queued_.begin());
    WebRequest& request = *entry.request;
    request.system_ = nullptr;
    if (entry.error != WebRequestError::None) {
      request.Finish(ResultOf(entry.error), entry.error, std::move(entry.errorText));
    } else if (responder_) {
      Answer(request);
    } else {
      Start(request);
    }
  }

  if (transfers_.empty()) return;
  const double now = emscripten_get_now();
  // Completing a request may let its owner send or destroy others: work on a copy, checking each is
  // still ours.
  std::vector<WebRequest*> current = transfers_;
  for (WebRequest* request : current) {
    if (std::find(transfers_.begin(), transfers_.end(), request) == transfers_.end()) continue;
    Transfer* transfer = TransferOf(request->easy_);
    if (transfer == nullptr) continue;
    if (transfer->ended) {
      CompleteTransfer(*request, 0);
    } else if (request->timeoutSeconds_ > 0 && now - transfer->startedMs >= request->timeoutSeconds_ * 1000.0) {
      CompleteTransfer(*request, 1);
    }
  }
}

// `timedOut` 1: the request ran out of time and is aborted; 0: the browser answered.
void WebRequestSystem::CompleteTransfer(WebRequest& request, int timedOut) {
  Transfer* transfer = TransferOf(request.easy_);
  const unsigned short status = transfer->status;
  std::string statusText = transfer->statusText;
  WebRequest::Headers headers = std::move(transfer->headers);
  std::string body = std::move(transfer->body);
  const double elapsedMs = emscripten_get_now() - transfer->startedMs;
  // Frees the browser's side now; the transfer record lives as long as the request.
  Remove(request);
  if (timedOut != 0) {
    request.Finish(WebRequestResult::ConnectionError, WebRequestError::Timeout,
                   "Request timeout: no answer after " + std::to_string(static_cast<long>(elapsedMs)) + " ms");
    return;
  }
  if (status == 0) {
    // The browser gives no reason for a network failure (offline, refused, blocked by its rules).
    request.Finish(WebRequestResult::ConnectionError, WebRequestError::Network,
                   statusText.empty() ? "Cannot connect to destination host" : statusText);
    return;
  }
  request.responseCode_ = status;
  request.responseHeaders_ = std::move(headers);
  if (request.downloadBuffer_) request.responseText_ = std::move(body);
  if (status >= 400) {
    std::string line = "HTTP/1.1 " + std::to_string(status);
    if (!statusText.empty()) line += " " + statusText;
    request.Finish(WebRequestResult::ProtocolError, WebRequestError::Http, std::move(line));
  } else {
    request.Finish(WebRequestResult::Success, WebRequestError::None, {});
  }
}

void WebRequestSystem::Answer(WebRequest& request) {
  WebResponse response = responder_(request);
  request.responseCode_ = response.error == WebRequestError::None ? response.responseCode : 0;
  request.responseHeaders_ = std::move(response.headers);
  if (request.downloadBuffer_) request.responseText_ = std::move(response.body);
  if (response.error != WebRequestError::None) {
    request.Finish(ResultOf(response.error), response.error, std::move(response.errorText));
  } else if (response.responseCode >= 400) {
    request.Finish(WebRequestResult::ProtocolError, WebRequestError::Http,
                   "HTTP/1.1 " + std::to_string(response.responseCode));
  } else {
    request.Finish(WebRequestResult::Success, WebRequestError::None, {});
  }
}

}  // namespace engine::platform
