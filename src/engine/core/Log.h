// The engine's log: information, warning and error lines, sent to every registered sink.
// The default sink prints to stderr; tests attach a LogCapture to read what was logged.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Info, Warning, Error };

const char* ToString(LogType type);

struct LogEntry {
  LogType type;
  std::string message;
};

class Log {
 public:
  using Sink = std::function<void(LogType, std::string_view)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogType type, std::string_view message);

  // Returns a token for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int token);

  // The stderr sink; off in tests that want a quiet run, or under --quiet.
  static void SetConsoleEnabled(bool enabled);
  static void SetConsoleMinimum(LogType minimum);
};

// Collects every line logged while it lives. Not thread-safe against other writers; log from the main
// thread (kits that log from other threads hand their lines to the main thread first).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  std::size_t Count(LogType type) const;
  // Number of lines of that type whose text contains `fragment`.
  std::size_t Count(LogType type, std::string_view fragment) const;
  bool Contains(LogType type, std::string_view fragment) const { return Count(type, fragment) > 0; }
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  int token_ = 0;
};

}  // namespace engine
