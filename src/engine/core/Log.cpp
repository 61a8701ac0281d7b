/*
 * Passes log lines to stderr, if the console settings allow it, and then to the registered sinks.
 * One mutex guards the sink list and the console settings; Write copies what it needs under the
 * lock and does its output after releasing it. LogCapture is a sink tied to an object's lifetime,
 * registered on construction and removed on destruction.
 */
#include "engine/core/Log.h"

#include "engine/core/ConsoleMarkup.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct SinkEntry {
  int token;
  Log::Sink sink;
};

struct LogState {
  std::mutex mutex;
  std::vector<SinkEntry> sinks;
  int nextToken = 1;
  bool console = true;
  LogType consoleMinimum = LogType::Info;
};

// Colours only on a terminal, and not when the user asked for none (NO_COLOR).
bool ConsoleIsTerminal() {
  // Evaluated once, at the first console line, so later changes to NO_COLOR or stderr have no
  // effect.
  static const bool terminal = ::isatty(STDERR_FILENO) == 1 && std::getenv("NO_COLOR") == nullptr;
  return terminal;
}

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* ToString(LogType type) {
  switch (type) {
    case LogType::Info:
      return "info";
    case LogType::Warning:
      return "warning";
    case LogType::Error:
      return "error";
  }
  return "?";
}

void Log::Info(std::string_view message) { Write(LogType::Info, message); }
void Log::Warning(std::string_view message) { Write(LogType::Warning, message); }
void Log::Error(std::string_view message) { Write(LogType::Error, message); }

void Log::Write(LogType type, std::string_view message) {
  LogState& state = State();
  std::vector<SinkEntry> sinks;
  bool console = false;
  {
    std::lock_guard lock(state.mutex);
    // Copied so that sinks run without the lock: one that logs, or adds or removes sinks, would
    // otherwise lock the mutex twice. Such changes apply from the next Write.
    sinks = state.sinks;
    // Relies on the enumerators' order: a minimum of Warning drops Info here, while the sinks
    // still get it.
    console = state.console && static_cast<int>(type) >= static_cast<int>(state.consoleMinimum);
  }
  if (console) {
    const std::string text = ConsoleText(message, ConsoleIsTerminal());
    std::fprintf(stderr, "[%s] %.*s\n", ToString(type), static_cast<int>(text.size()), text.data());
  }
  for (auto& entry : sinks) entry.sink(type, message);
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  int token = state.nextToken++;
  state.sinks.push_back({token, std::move(sink)});
  return token;
}

void Log::RemoveSink(int token) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.sinks, [token](const SinkEntry& e) { return e.token == token; });
}

void Log::SetConsoleEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().console = enabled;
}

void Log::SetConsoleMinimum(LogType minimum) {
  std::lock_guard lock(State().mutex);
  State().consoleMinimum = minimum;
}

LogCapture::LogCapture() {
  // The sink keeps this object's address, so it must be removed before the object goes.
  token_ = Log::AddSink([this](LogType type, std::string_view message) {
    entries_.push_back({type, std::string(message)});
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(token_); }

std::size_t LogCapture::Count(LogType type) const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [type](const LogEntry& e) { return e.type == type; }));
}

std::size_t LogCapture::Count(LogType type, std::string_view fragment) const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    // An empty fragment is found in every message, so it counts all lines of the type.
    return e.type == type && e.message.find(fragment) != std::string::npos;
  }));
}

}  // namespace engine
