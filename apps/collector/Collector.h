// The local development collector: an HTTP server on 127.0.0.1 that takes the game's analytics event
// batches ("/ev"), session pings ("/ping") and ad tracking records, checks the headers each kind must
// carry, and appends every request it sees, with the status it answered, to a JSON-lines file. It can be
// told to fail a share of the requests and to answer late, so that the game meets a misbehaving peer.
//
// Repeats: every event the game sends carries an "event_id" that stays the same when it is sent again.
// The line of an accepted batch says how many events it held ("events") and how many of them the
// collector had accepted before ("duplicates", with their ids in "duplicateIds"); the ids accepted by
// earlier runs are read back from the output file at start, so the count spans restarts.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <unordered_set>

#include <httplib.h>
#include <nlohmann/json.hpp>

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

  // Events of the batches accepted since start, and how many of them were accepted before.
  std::uint64_t EventsAccepted() const { return eventsAccepted_.load(); }
  std::uint64_t Duplicates() const { return duplicates_.load(); }

 private:
  void Routes();
  void ServeFiles();
  void Handle(const httplib::Request& request, httplib::Response& response, const char* kind);
  std::optional<std::string> Validate(const httplib::Request& request, const char* kind) const;
  bool ShouldFail();
  void WaitBeforeAnswering();
  void Record(const httplib::Request& request, const httplib::Response& response);
  // Counts the events of an accepted batch against the ids seen so far.
  void CountAccepted(const httplib::Request& request, const nlohmann::json& events);
  void LoadSeenIds();

  CollectorOptions options_;
  httplib::Server server_;
  std::ofstream out_;
  std::mutex outMutex_;
  std::mt19937 random_;
  std::mutex randomMutex_;
  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  std::atomic<bool> stopping_{false};
  std::mutex seenMutex_;
  std::unordered_set<std::string> seenEventIds_;
  std::atomic<std::uint64_t> eventsAccepted_{0};
  std::atomic<std::uint64_t> duplicates_{0};
};

}  // namespace collector
