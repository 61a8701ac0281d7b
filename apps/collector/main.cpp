// collector --port PORT --out FILE [--fail-rate R] [--fail-status 503] [--delay-ms D] [--seed N] [--serve DIR]
// Serves on 127.0.0.1 until SIGTERM or SIGINT; the first line on stdout is "listening 127.0.0.1:PORT".
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "Collector.h"

namespace {

constexpr const char* kUsage =
    "usage: collector --port PORT --out FILE [--fail-rate R] [--fail-status CODE] [--delay-ms D] [--seed N]\n"
    "                 [--serve DIR]\n"
    "  --serve DIR also serves the files of DIR (the web build: build/web/apps/web) on the same origin.\n"
    "  --port 0 picks a free port; the first line printed is \"listening 127.0.0.1:PORT\".\n";

template <class T>
bool ParseNumber(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool ParseRate(const std::string& text, double& value) {
  try {
    std::size_t used = 0;
    value = std::stod(text, &used);
    return used == text.size() && value >= 0 && value <= 1;
  } catch (const std::exception&) {
    return false;
  }
}

// Returns an error text, or empty when the options are complete.
std::string ParseOptions(int argc, char** argv, collector::CollectorOptions& options) {
  bool hasOut = false;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") return "help";
    if (i + 1 >= argc) return "missing value after " + flag;
    const std::string value = argv[++i];
    if (flag == "--port") {
      if (!ParseNumber(value, options.port) || options.port < 0 || options.port > 65535)
        return "bad --port " + value;
    } else if (flag == "--out") {
      options.outPath = value;
      hasOut = !value.empty();
    } else if (flag == "--fail-rate") {
      if (!ParseRate(value, options.failRate)) return "--fail-rate takes a number from 0 to 1, not " + value;
    } else if (flag == "--fail-status") {
      if (!ParseNumber(value, options.failStatus) || options.failStatus < 100 || options.failStatus > 599) {
        return "bad --fail-status " + value;
      }
    } else if (flag == "--delay-ms") {
      if (!ParseNumber(value, options.delayMs) || options.delayMs < 0) return "bad --delay-ms " + value;
    } else if (flag == "--serve") {
      if (value.empty()) return "--serve needs a folder";
      options.serveDir = value;
    } else if (flag == "--seed") {
      std::uint32_t seed = 0;
      if (!ParseNumber(value, seed)) return "bad --seed " + value;
      options.seed = seed;
    } else {
      return "unknown option " + flag;
    }
  }
  if (!hasOut) return "--out FILE is required";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  collector::CollectorOptions options;
  if (std::string problem = ParseOptions(argc, argv, options); !problem.empty()) {
    if (problem != "help") std::cerr << "collector: " << problem << "\n";
    std::cerr << kUsage;
    return problem == "help" ? 0 : 2;
  }

  // Every thread, the server's included, inherits the blocked mask; only the waiter below takes the
  // signals, so that stopping runs as ordinary code rather than inside a signal handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  collector::Collector server(options);
  std::string error;
  const int port = server.Bind(&error);
  if (port < 0) {
    std::cerr << "collector: " << error << "\n";
    return 1;
  }

  std::atomic<bool> listenEnded{false};
  std::thread waiter([&] {
    int received = 0;
    sigwait(&stopSignals, &received);
    if (listenEnded) return;
    server.Stop();
    // A stop issued before the server's loop runs would be lost: repeat it until the loop has ended.
    while (!listenEnded) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (server.IsRunning()) server.Stop();
    }
  });

  std::printf("listening 127.0.0.1:%d\n", port);
  std::fflush(stdout);
  const bool served = server.Listen();
  listenEnded = true;
  if (!server.StopRequested()) ::kill(::getpid(), SIGTERM);  // releases the waiter
  waiter.join();
  if (!served) {
    std::cerr << "collector: the server stopped with an error\n";
    return 1;
  }
  std::cerr << "collector: " << server.EventsAccepted() << " events accepted, " << server.Duplicates()
            << " of them sent before\n";
  return 0;
}
