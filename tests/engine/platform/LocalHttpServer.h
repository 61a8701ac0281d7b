// A real HTTP server on 127.0.0.1 for the network tests: a free port, its own listening thread, a record
// of every request it received, and a handler that never answers until the test ends. Also the frame
// driver those tests share.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"

namespace testing_support {

class LocalHttpServer {
 public:
  struct Received {
    std::string method;
    std::string path;
    std::string body;
    httplib::Headers headers;
  };

  LocalHttpServer() {
    server_.set_tcp_nodelay(true);  // answers without the 40 ms stall of a kept-alive connection
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Arrivals count before any handler runs (a hanging one included); the full record is taken once the
    // request is answered, when its body has been read.
    server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
      std::lock_guard<std::mutex> lock(mutex_);
      arrivals_.push_back(request.path);
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server_.set_logger([this](const httplib::Request& request, const httplib::Response&) {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back({request.method, request.path, request.body, request.headers});
    });
  }
  ~LocalHttpServer() { Stop(); }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Register routes on it before Start.
  httplib::Server& server() { return server_; }

  void Start() {
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop() issued before the loop runs would be lost.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  void Stop() {
    ReleaseHangingHandlers();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  int Port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // For a handler that must never answer while the test runs.
  void HangUntilReleased() {
    std::unique_lock<std::mutex> lock(hangMutex_);
    hangSignal_.wait_for(lock, std::chrono::seconds(60), [this] { return released_; });
  }
  void ReleaseHangingHandlers() {
    {
      std::lock_guard<std::mutex> lock(hangMutex_);
      released_ = true;
    }
    hangSignal_.notify_all();
  }

  // The requests answered so far.
  std::vector<Received> Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  // The requests that arrived at `path` so far, answered or not.
  std::size_t Count(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t n = 0;
    for (const std::string& arrived : arrivals_) n += arrived == path ? 1 : 0;
    return n;
  }
  std::size_t ArrivalCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return arrivals_.size();
  }

  // A port on which nothing listens (bound, then closed at once).
  static int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  mutable std::mutex mutex_;
  std::vector<std::string> arrivals_;
  std::vector<Received> received_;
  std::mutex hangMutex_;
  std::condition_variable hangSignal_;
  bool released_ = false;
};

// Network time-outs run on the real clock. While one of these lives they run on the game's unscaled
// clock instead, so that a test can let 15 seconds of time-out pass in a fraction of a real second.
class ScopedGameClockTimeouts {
 public:
  ScopedGameClockTimeouts() {
    engine::platform::Clock::SetMonotonicSource([] { return engine::Time::UnscaledTime(); });
  }
  ~ScopedGameClockTimeouts() { engine::platform::Clock::ResetMonotonicSource(); }
  ScopedGameClockTimeouts(const ScopedGameClockTimeouts&) = delete;
  ScopedGameClockTimeouts& operator=(const ScopedGameClockTimeouts&) = delete;
};

// Steps frames of 1/60 s until `done` holds or `maxGameSeconds` of game time went by. Each frame also
// lets a millisecond of real time pass, so that the server thread answers within a few frames of game
// time, as it would on a device, and game-clock timeouts keep their meaning.
template <class Done>
bool RunFramesUntil(engine::Runtime& runtime, Done done, double maxGameSeconds = 20) {
  const double end = engine::Time::TimeSinceStart() + maxGameSeconds;
  while (!done() && engine::Time::TimeSinceStart() < end) {
    runtime.Frame(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

}  // namespace testing_support
