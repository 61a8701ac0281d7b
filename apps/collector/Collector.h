// The local development collector: an HTTP server on 127.0.0.1 that takes the game's analytics event
// batches ("/ev"), session pings ("/ping") and ad tracking records, checks the headers each kind must
// carry, and appends every request it sees, with the status it answered, to a JSON-lines file. It can be
// told to fail a share of the requests and to answer late, so that the game meets a misbehaving peer.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include <httplib.h>

namespace collector {

struct CollectorOptions {
  int port = 8787;  // 0 picks a free one
  std::string outPath;
  double failRate = 0;  // share of valid requests answered with failStatus, 0 to 1
  int failStatus = 503;
  int delayMs = 0;  // every answer waits this long
  std::optional<std::uint32_t> seed;
  // Also serves the files of this folder (the web build's page), cross-origin isolated so that its
  // threads may run; empty: none.
  std::string serveDir;
};

class Collector {
 public:
  explicit Collector(CollectorOptions options);
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;

  // Opens the output file (appending), mounts the served folder and binds the port; returns the bound
  // port, or -1 with `error`.
  int Bind(std::string* error);
  // Serves until Stop; returns false when the server could not run.
  bool Listen();
  // Safe from any thread, before, during or after Listen.
  void Stop();
  bool IsRunning() const { return server_.is_running(); }
  bool StopRequested() const { return stopping_.load(); }

 private:
  void Routes();
  void ServeFiles();
  void Handle(const httplib::Request& request, httplib::Response& response, const char* kind);
  std::optional<std::string> Validate(const httplib::Request& request, const char* kind) const;
  bool ShouldFail();
  void WaitBeforeAnswering();
  void Record(const httplib::Request& request, const httplib::Response& response);

  CollectorOptions options_;
  httplib::Server server_;
  std::ofstream out_;
  std::mutex outMutex_;
  std::mt19937 random_;
  std::mutex randomMutex_;
  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  std::atomic<bool> stopping_{false};
};

}  // namespace collector
