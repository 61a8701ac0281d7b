/*
 * Carries requests through libcurl's multi socket interface, a little in each frame. Start puts a
 * request on queued_, to be ended without a transfer, or gives it to curl and lists it in
 * transfers_. Poll settles the queue first, then lets Drive hand curl its ready sockets and due
 * timer, and last reads which transfers ended. CompleteTransfer turns such an ending into a
 * result, or starts another transfer when FollowRedirect accepts a redirect. Both lists hold raw
 * pointers, and the request's system_ is the way back by which Abort and the destructor take it
 * off them.
 */
#include "engine/platform/WebRequestSystem.h"

#include <curl/curl.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/RedirectPolicy.h"

namespace engine::platform {
namespace {

// libcurl's global set-up has to come before its other calls. The once flag covers the whole
// process, so a second system does not repeat it.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Header lines arrive with their line ending, which isspace covers: " text/html\r\n" becomes
// "text/html". Text that is all blanks gives an empty string.
std::string Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

// A header set to an empty value counts as present, which its value alone could not tell.
bool HasHeader(const WebRequest::Headers& headers, std::string_view name) {
  for (const auto& entry : headers) {
    const std::string& key = entry.first;
    if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char x, char y) {
          return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        })) {
      return true;
    }
  }
  return false;
}

// Whatever is not listed, such as a failed lookup, a refused connection or a TLS error, counts as
// Network.
WebRequestError ErrorKindOf(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return WebRequestError::Timeout;
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
      return WebRequestError::DataProcessing;
    default:
      return WebRequestError::Network;
  }
}

// The steady clock does not jump when the device's time is changed. OnTimer and Drive must both
// use it, as they compare its values.
long long SteadyNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Network, Timeout and Aborted share ConnectionError; the kind kept beside the result tells them
// apart.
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

}  // namespace

WebRequestSystem::WebRequestSystem(Runtime& runtime) : runtime_(runtime) {
  InitCurlOnce();
  multi_ = curl_multi_init();
  if (multi_ == nullptr) {
    Log::Error("[WebRequestSystem] curl_multi_init failed; web requests will fail");
  } else {
    CURLM* multi = static_cast<CURLM*>(multi_);
    // The unary plus turns the lambda into a plain function pointer. curl_multi_setopt takes
    // variable arguments, so no conversion would happen by itself.
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, +[](CURL* easy, curl_socket_t socket, int what, void* system,
                                                          void* socketData) {
      return OnSocket(easy, static_cast<int>(socket), what, system, socketData);
    });
    // curl keeps this pointer and passes it back to OnSocket and OnTimer, so the system must stay
    // at one address; its deleted copy operations see to that.
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION,
                      +[](CURLM* multiHandle, long timeoutMs, void* system) { return OnTimer(multiHandle, timeoutMs, system); });
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    sockets_.reserve(8);
    pollList_.reserve(8);
  }
  // Hooked up even when curl_multi_init failed, because Poll is also what ends the queued
  // requests.
  pollHook_ = runtime_.onAfterUpdate.Add([this] { Poll(); });
}

WebRequestSystem::~WebRequestSystem() {
  runtime_.onAfterUpdate.Remove(pollHook_);
  // Requests may outlive the runtime (their owners are plain objects): end them and cut the link.
  std::vector<WebRequest*> transfers = std::move(transfers_);
  std::vector<Queued> queued = std::move(queued_);
  for (WebRequest* request : transfers) {
    // The easy handle is only detached here. It still belongs to the request, which frees it in
    // its own ReleaseTransfer, possibly long after the multi handle is gone.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->easy_));
    // Left set, this pointer would lead the request's destructor into Remove on a system that no
    // longer exists.
    request->system_ = nullptr;
    request->Finish(WebRequestResult::ConnectionError, WebRequestError::Aborted, "Request aborted");
  }
  for (Queued& entry : queued) {
    entry.request->system_ = nullptr;
    entry.request->Finish(WebRequestResult::ConnectionError, WebRequestError::Aborted, "Request aborted");
  }
  if (multi_ != nullptr) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

WebRequestSystem* WebRequestSystem::ForCurrentRuntime() {
  Runtime* runtime = Runtime::Current();
  return runtime != nullptr ? &runtime->System<WebRequestSystem>() : nullptr;
}

void WebRequestSystem::Start(WebRequest& request) {
  // Set before either way is chosen, so that Abort and the destructor can find the request on the
  // queue as well as in a transfer.
  request.system_ = this;
  // Checked before reachability, so that scripted requests are answered without a network too.
  if (responder_) {
    queued_.push_back({&request, WebRequestError::None, {}});
    return;
  }
  // A phone without network fails at once, before any byte leaves it.
  if (!Reachability::IsInternetReachable()) {
    queued_.push_back({&request, WebRequestError::Network, "Cannot connect to destination host: no network"});
    return;
  }

  // Redirects rewrite these copies and leave the set-up as the caller made it, ready for a Reset
  // and another Send.
  request.transferUrl_ = request.url_;
  request.transferMethod_ = request.method_;
  request.transferHeaders_ = request.requestHeaders_;
  // A POST has a body even when none was set; it is then sent with a length of zero.
  request.transferHasBody_ = request.method_ == "POST" || request.hasUploadData_;
  request.redirects_ = 0;
  StartTransfer(request);
}

void WebRequestSystem::StartTransfer(WebRequest& request) {
  // Needed again after a redirect, since FollowRedirect has called Remove, which clears it.
  request.system_ = this;
  CURL* easy = curl_easy_init();
  if (easy == nullptr || multi_ == nullptr) {
    if (easy != nullptr) curl_easy_cleanup(easy);
    queued_.push_back({&request, WebRequestError::Network, "Cannot start the transfer"});
    return;
  }
  request.easy_ = easy;
  // Kept by the request from one transfer to the next.
  if (!request.errorBuffer_) request.errorBuffer_ = std::make_unique<char[]>(CURL_ERROR_SIZE);
  // CompleteTransfer takes a non-empty buffer as curl's message, so text from an earlier transfer
  // must not remain.
  request.errorBuffer_[0] = '\0';

  curl_easy_setopt(easy, CURLOPT_URL, request.transferUrl_.c_str());
  // Poll gets only the easy handle back from curl and finds the request through this pointer.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &request);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request.errorBuffer_.get());
  // Timeouts are ours; curl must never raise SIGALRM in the game's process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
  // Otherwise freeing the handle may wait for a name lookup still running in its thread, and stall
  // the frame.
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
#if LIBCURL_VERSION_NUM >= 0x075500
  // Keeps curl from opening other schemes it may support, such as file.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#endif
  // Redirects are ours (FollowRedirect): curl would carry every header to any host, over plain http too.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 makes curl check that the certificate was issued for the host in the URL.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (request.timeoutSeconds_ > 0) {
    // Rounded to the nearest millisecond: 1.2346 s gives 1234.6 + 0.5, cut to 1235. With no limit
    // set, the option is left at curl's default of none.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds_ * 1000.0 + 0.5));
  }

  const std::string& method = request.transferMethod_;
  if (method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    // This replaces only the method's word. A PUT with a body therefore goes through the POST
    // options below under its own name, and a DELETE without one is shaped like a GET.
    if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (request.transferHasBody_) {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      // With the size given, curl does not look for a terminating zero, so a body may contain zero
      // bytes.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.uploadData_.size()));
      // curl keeps this pointer and does not copy the body, so uploadData_ must not change while
      // the transfer runs.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.uploadData_.data());
    }
  }

  curl_slist* headers = nullptr;
  // Each line is built in one buffer kept between transfers (curl copies it).
  static std::string line;
  for (const auto& [name, value] : request.transferHeaders_) {
    // "Name;" is curl's way to send a header with an empty value.
    line.assign(name);
    if (value.empty()) {
      line += ';';
    } else {
      line += ": ";
      line += value;
    }
    headers = curl_slist_append(headers, line.c_str());
  }
  if (request.transferHasBody_ && !HasHeader(request.transferHeaders_, "Content-Type")) {
    // Without this curl would label every POST as a form.
    line.assign("Content-Type:");
    // With no type known, the line stays "Content-Type:", which tells curl to leave the header
    // out.
    if (!request.uploadContentType_.empty()) {
      line += ' ';
      line += request.uploadContentType_;
    }
    headers = curl_slist_append(headers, line.c_str());
  }
  // An empty "Expect:" stops curl from asking for a 100 Continue before larger bodies, which can
  // cost a wait. A value set by the caller is kept.
  if (!HasHeader(request.transferHeaders_, "Expect")) headers = curl_slist_append(headers, "Expect:");
  // curl reads the list during the transfer without copying it; the request holds it until
  // ReleaseTransfer.
  request.headerList_ = headers;
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequestSystem::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequestSystem::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &request);

  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    ReleaseTransfer(request);
    // ReleaseTransfer has just cleared the link through Remove. The queue entry needs it, or
    // destroying the request before the next poll would leave a dangling pointer there.
    request.system_ = this;
    queued_.push_back({&request, WebRequestError::Network, "Cannot start the transfer"});
    return;
  }
  transfers_.push_back(&request);
}

// Takes the request off whichever list holds it, and does nothing to a list that does not. The
// easy handle, its header list and the error buffer survive, so CompleteTransfer can still read
// curl's message afterwards.
void WebRequestSystem::Remove(WebRequest& request) {
  auto transfer = std::find(transfers_.begin(), transfers_.end(), &request);
  if (transfer != transfers_.end()) {
    transfers_.erase(transfer);
    if (request.easy_ != nullptr) {
      curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request.easy_));
    }
  }
  std::erase_if(queued_, [&](const Queued& entry) { return entry.request == &request; });
  request.system_ = nullptr;
}

// The order is fixed: out of the multi handle, then the easy handle, then the header list that the
// easy handle refers to. Cleared pointers make a second call harmless, and the answer's fields are
// not touched.
void WebRequestSystem::ReleaseTransfer(WebRequest& request) {
  if (request.system_ != nullptr) request.system_->Remove(request);
  if (request.easy_ != nullptr) {
    curl_easy_cleanup(static_cast<CURL*>(request.easy_));
    request.easy_ = nullptr;
  }
  if (request.headerList_ != nullptr) {
    curl_slist_free_all(static_cast<curl_slist*>(request.headerList_));
    request.headerList_ = nullptr;
  }
}

void WebRequestSystem::Poll() {
  // Answers first. One at a time, so that a responder may send or destroy requests; what it sends
  // waits for the next poll.
  for (std::size_t due = queued_.size(); due > 0 && !queued_.empty(); --due) {
    // Moved out of the vector, because a responder that sends requests may make queued_ grow and
    // move its elements.
    Queued entry = std::move(queued_.front());
    queued_.erase(queued_.begin());
    WebRequest& request = *entry.request;
    request.system_ = nullptr;
    if (entry.error != WebRequestError::None) {
      request.Finish(ResultOf(entry.error), entry.error, std::move(entry.errorText));
    } else if (responder_) {
      Answer(request);
    } else {
      // The responder was removed meanwhile: the request goes out for real.
      Start(request);
    }
  }

  if (transfers_.empty() || multi_ == nullptr) return;
  Drive();
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    WebRequest* request = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
    // Copied before the call below: the message is no longer valid once its handle leaves the
    // multi handle.
    const CURLcode code = message->data.result;
    if (request != nullptr) CompleteTransfer(*request, static_cast<int>(code));
  }
}

// curl calls this whenever its interest in a socket changes. Each call states the whole new
// interest, so a known socket has its events replaced, not added to: going from IN to INOUT stores
// POLLIN | POLLOUT.
int WebRequestSystem::OnSocket(void* /*easy*/, int socket, int what, void* system, void* /*socketData*/) {
  auto* self = static_cast<WebRequestSystem*>(system);
  auto it = std::find_if(self->sockets_.begin(), self->sockets_.end(),
                         [socket](const WatchedSocket& watched) { return watched.socket == socket; });
  if (what == CURL_POLL_REMOVE) {
    if (it != self->sockets_.end()) self->sockets_.erase(it);
    return 0;
  }
  // curl's codes for what it waits on are not poll flags and have to be translated.
  short events = 0;
  if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) events |= POLLIN;
  if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) events |= POLLOUT;
  if (it != self->sockets_.end()) {
    it->events = events;
  } else {
    self->sockets_.push_back({socket, events});
  }
  return 0;
}

// curl has one timer for the whole multi handle, and a new call replaces the last. A time of 200
// is stored as now plus 200,000,000 ns, 0 is due at once, and a negative one means no timer.
int WebRequestSystem::OnTimer(void* /*multi*/, long timeoutMs, void* system) {
  auto* self = static_cast<WebRequestSystem*>(system);
  self->timerDueNs_ = timeoutMs < 0 ? -1 : SteadyNowNs() + static_cast<long long>(timeoutMs) * 1000000;
  return 0;
}

void WebRequestSystem::Drive() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  if (!sockets_.empty()) {
    pollList_.clear();
    for (const WatchedSocket& watched : sockets_) pollList_.push_back({watched.socket, watched.events, 0});
    // The zero timeout makes poll return at once with what is ready now.
    if (::poll(pollList_.data(), static_cast<nfds_t>(pollList_.size()), 0) > 0) {
      // curl's callbacks may change sockets_ meanwhile; the poll list stays as it was.
      for (const struct pollfd& entry : pollList_) {
        if (entry.revents == 0) continue;
        int action = 0;
        if ((entry.revents & POLLIN) != 0) action |= CURL_CSELECT_IN;
        if ((entry.revents & POLLOUT) != 0) action |= CURL_CSELECT_OUT;
        // poll reports these without being asked. Passing them on lets curl find the failure and
        // end the transfer.
        if ((entry.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) action |= CURL_CSELECT_ERR;
        curl_multi_socket_action(multi, entry.fd, action, &running);
      }
    }
  }
  // Looked at after the sockets, whose handling may have moved the time through OnTimer. It is
  // cleared before the call, as clearing it afterwards would wipe out a time set from within.
  if (timerDueNs_ >= 0 && SteadyNowNs() >= timerDueNs_) {
    timerDueNs_ = -1;  // curl sets the next one from within
    curl_multi_socket_action(multi, CURL_SOCKET_TIMEOUT, 0, &running);
  }
}

void WebRequestSystem::CompleteTransfer(WebRequest& request, int curlCode) {
  CURL* easy = static_cast<CURL*>(request.easy_);
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  request.responseCode_ = status;
  const auto code = static_cast<CURLcode>(curlCode);
  // A 304 answers a conditional request and names no new place. The redirect URL is null when the
  // answer had no Location header; such a 3xx goes on below and ends as Success.
  if (code == CURLE_OK && status >= 300 && status < 400 && status != 304) {
    char* location = nullptr;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
    // The char pointer becomes a std::string for the call. FollowRedirect needs that copy, since
    // it frees the handle that owns the original text.
    if (location != nullptr && FollowRedirect(request, status, location)) return;
  }
  // Free the connection slot now; the handle itself lives as long as the request.
  Remove(request);
  // The texts go into the request's kept error buffer: a server that stays away costs no allocation.
  if (code != CURLE_OK) {
    // The buffer holds the detailed message when curl wrote one; curl_easy_strerror gives the
    // general text for the code.
    const char* detail = request.errorBuffer_ && request.errorBuffer_[0] != '\0' ? request.errorBuffer_.get()
                                                                                 : curl_easy_strerror(code);
    const WebRequestError kind = ErrorKindOf(code);
    request.FinishWith(ResultOf(kind), kind, kind == WebRequestError::Timeout ? "Request timeout: " : "", detail);
  } else if (status >= 400) {
    if (request.statusLine_.empty()) {
      char line[32];
      // Gives "HTTP 503", for example. The longest possible long still fits the 32 characters, and
      // a negative n, a formatting error, becomes an empty text.
      const int n = std::snprintf(line, sizeof line, "HTTP %ld", status);
      request.FinishWith(WebRequestResult::ProtocolError, WebRequestError::Http, "",
                         std::string_view(line, static_cast<std::size_t>(std::max(n, 0))));
    } else {
      request.FinishWith(WebRequestResult::ProtocolError, WebRequestError::Http, "", request.statusLine_);
    }
  } else {
    request.FinishWith(WebRequestResult::Success, WebRequestError::None, "", "");
  }
}

bool WebRequestSystem::FollowRedirect(WebRequest& request, long status, const std::string& location) {
  const RedirectTransfer current{request.transferUrl_, request.transferMethod_, request.transferHeaders_,
                                 request.transferHasBody_};
  RedirectStep step = NextRedirect(current, status, location, request.redirects_);
  Remove(request);
  if (step.refused) {
    Log::Warning("[WebRequest] " + step.refusal + " (request to " + request.url_ + ")");
    // The redirect's own answer stays in place here: a refused 302 ends as ConnectionError with
    // 302 as its response code.
    request.Finish(WebRequestResult::ConnectionError, WebRequestError::Network, std::move(step.refusal));
    return true;
  }
  // NextRedirect was given the count of redirects already followed, so this one is added only
  // after it was accepted.
  ++request.redirects_;
  request.transferUrl_ = std::move(step.next.url);
  request.transferMethod_ = std::move(step.next.method);
  request.transferHeaders_ = std::move(step.next.headers);
  request.transferHasBody_ = step.next.hasBody;
  // A fresh transfer; what the redirect answer said is forgotten.
  ReleaseTransfer(request);
  request.responseCode_ = 0;
  request.responseText_.clear();
  request.responseHeaders_.clear();
  request.statusLine_.clear();
  // Not Start, which would copy the set-up over the redirected URL, method and headers and set the
  // count back to zero.
  StartTransfer(request);
  return true;
}

// Ends the request with the same results a transfer would give, but follows no redirects: a
// scripted 302 ends as Success. A scripted error sets the response code to 0, whatever code came
// with it.
void WebRequestSystem::Answer(WebRequest& request) {
  WebResponse response = responder_(request);
  request.responseCode_ = response.error == WebRequestError::None ? response.responseCode : 0;
  request.responseHeaders_ = std::move(response.headers);
  if (request.downloadBuffer_) request.responseText_ = std::move(response.body);
  if (response.error != WebRequestError::None) {
    request.Finish(ResultOf(response.error), response.error, std::move(response.errorText));
  } else if (response.responseCode >= 400) {
    // There is no reason phrase to add, so a 503 reads "HTTP/1.1 503".
    request.Finish(WebRequestResult::ProtocolError, WebRequestError::Http,
                   "HTTP/1.1 " + std::to_string(response.responseCode));
  } else {
    request.Finish(WebRequestResult::Success, WebRequestError::None, {});
  }
}

std::size_t WebRequestSystem::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* request = static_cast<WebRequest*>(user);
  const std::size_t bytes = size * count;
  if (request->downloadBuffer_) request->responseText_.append(data, bytes);
  // A dropped body must be reported as taken in full as well: on any other count curl ends the
  // transfer with a write error.
  return bytes;
}

std::size_t WebRequestSystem::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* request = static_cast<WebRequest*>(user);
  const std::size_t bytes = size * count;
  // curl passes one header line per call, without a terminating zero, so its length has to come
  // from the byte count.
  std::string_view line(data, bytes);
  if (line.starts_with("HTTP/")) {
    // A new response (after a redirect or an interim answer) replaces what came before.
    request->statusLine_ = Trim(line);
    request->responseHeaders_.clear();
    request->responseText_.clear();
  } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
    // Split at the first colon, so a value may hold more of them: "Host: a:80" gives "Host" and
    // "a:80". Repeated headers become separate entries, and the blank line that closes the headers
    // has no colon and is skipped.
    request->responseHeaders_.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return bytes;
}

}  // namespace engine::platform
