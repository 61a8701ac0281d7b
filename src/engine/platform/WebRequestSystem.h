// Drives every web request of a runtime: one libcurl multi handle, polled once per frame after Update, so
// that the sequences resuming after it see the requests that ended in this frame. Reach it as
// runtime.System<WebRequestSystem>().
//
// The transfers run on their own schedule: curl says which sockets it waits on and when its next timer
// (a connect, a resolve, a time-out) is due, and a frame hands it work only when one of those sockets is
// ready (one poll(2) with no wait for all of them) or the timer has passed, never blocking and allocating
// nothing once its lists have grown.
//
// Redirects are followed here rather than by curl, each step checked (engine/platform/RedirectPolicy.h):
// no https to http, no application keys to another origin.
//
// Scripted mode, for headless runs and tests that want no socket: with a responder set, requests are
// answered by it at the next poll and never touch the network.
#pragma once

#include <poll.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/WebRequest.h"

namespace engine {
class Runtime;
}

namespace engine::platform {

// What a responder answers. An error other than None fails the request with that kind and text; an HTTP
// code of 400 or more makes it a protocol error.
struct WebResponse {
  long responseCode = 200;
  std::string body;
  WebRequest::Headers headers;
  WebRequestError error = WebRequestError::None;
  std::string errorText;
};

class WebRequestSystem {
 public:
  using Responder = std::function<WebResponse(const WebRequest&)>;

  explicit WebRequestSystem(Runtime& runtime);
  ~WebRequestSystem();
  WebRequestSystem(const WebRequestSystem&) = delete;
  WebRequestSystem& operator=(const WebRequestSystem&) = delete;

  // The system of the current runtime (built on first use), or none without a runtime.
  static WebRequestSystem* ForCurrentRuntime();

  // Advances the transfers and completes the ended ones. The runtime calls it every frame.
  void Poll();

  // Requests sent and not ended yet.
  std::size_t ActiveCount() const { return transfers_.size() + queued_.size(); }

  // Scripted mode while a responder is set (requests already on the network finish there).
  void SetResponder(Responder responder) { responder_ = std::move(responder); }
  bool IsScripted() const { return static_cast<bool>(responder_); }

 private:
  friend class WebRequest;

  void Start(WebRequest& request);
  // Hands the request's current transfer (its URL, method, headers and body) to curl.
  void StartTransfer(WebRequest& request);
  // After a redirect answer: true when the request went on to `location` (or ended, refused).
  bool FollowRedirect(WebRequest& request, long status, const std::string& location);
  // The request is aborted, disposed or destroyed: forget it.
  void Remove(WebRequest& request);
  void CompleteTransfer(WebRequest& request, int curlCode);
  void Answer(WebRequest& request);
  // curl's socket and timer callbacks (the multi socket interface).
  static int OnSocket(void* easy, int socket, int what, void* system, void* socketData);
  static int OnTimer(void* multi, long timeoutMs, void* system);
  // Hands curl what is due: the ready sockets, then the timer when it has passed.
  void Drive();
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* request);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* request);
  static void ReleaseTransfer(WebRequest& request);

  Runtime& runtime_;
  EventToken pollHook_ = 0;
  void* multi_ = nullptr;  // CURLM*
  std::vector<WebRequest*> transfers_;
  // The sockets curl waits on, with what it waits for (POLLIN / POLLOUT), and the poll list built from them.
  struct WatchedSocket {
    int socket;
    short events;
  };
  std::vector<WatchedSocket> sockets_;
  std::vector<pollfd> pollList_;
  // When curl's timer is due, in steady-clock nanoseconds; -1 while it has none.
  long long timerDueNs_ = -1;
  // Requests that end at the next poll without a transfer: scripted, offline, or failed to start.
  struct Queued {
    WebRequest* request;
    WebRequestError error;
    std::string errorText;
  };
  std::vector<Queued> queued_;
  Responder responder_;
};

}  // namespace engine::platform
