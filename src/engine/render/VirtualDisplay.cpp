/*
 * Makes sure the process has an X display: it keeps a usable DISPLAY or else starts Xvfb and
 * points DISPLAY at it. The server reports its display number through a pipe, and Ensure blocks
 * until that number arrives, the pipe closes or the wait times out. The returned object owns the
 * server, so it must live as long as the display is in use; its destructor stops the process and
 * puts the environment back.
 */
#include "engine/render/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

// Limits each wait for data, not the whole start.
constexpr int kStartTimeoutMs = 10000;

// A local display (":N" or ":N.S") whose server socket is gone: a DISPLAY left over from a closed session.
bool IsDeadLocalDisplay(const std::string& display) {
  if (display.size() < 2 || display[0] != ':') return false;
  // For ":12.0" the dot is at index 3, so two characters are taken and the number is "12".
  std::string number =
      display.substr(1, display.find('.') == std::string::npos ? std::string::npos : display.find('.') - 1);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  return access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) != 0;
}

}  // namespace

std::string VirtualDisplay::FindXvfb() {
  // Fixed places only: the program started must not depend on the caller's PATH.
  for (const char* path : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"}) {
    if (access(path, X_OK) == 0) return path;
  }
  return {};
}

std::unique_ptr<VirtualDisplay> VirtualDisplay::Ensure(std::string* why, int width, int height) {
  std::unique_ptr<VirtualDisplay> result(new VirtualDisplay());
  if (const char* current = std::getenv("DISPLAY"); current != nullptr && current[0] != '\0') {
    if (!IsDeadLocalDisplay(current)) {
      result->display_ = current;
      return result;
    }
    Log::Info(std::string("[VirtualDisplay] DISPLAY=") + current + " has no server: starting Xvfb instead.");
    result->previous_ = current;
  }
  const std::string xvfb = FindXvfb();
  if (xvfb.empty()) {
    if (why != nullptr) *why = "no display (DISPLAY is unset) and Xvfb is not installed";
    return nullptr;
  }
  // Xvfb picks a free display number itself and writes it to the pipe once it accepts clients.
  int fds[2];
  if (pipe(fds) != 0) {
    if (why != nullptr) *why = std::string("pipe failed: ") + std::strerror(errno);
    return nullptr;
  }
  // A descriptor made by pipe() stays open across exec under the same number, so the child can be
  // told it as text.
  const std::string fd = std::to_string(fds[1]);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> args = {xvfb,   "-displayfd", fd,    "-screen", "0",
                                   screen, "-nolisten",  "tcp", "-noreset"};
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // These pointers lead into the strings of args, which must not change until the spawn is done.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // The server's chatter ("could not open default font", keyboard warnings) is not ours to show.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawn returns its error code instead of setting errno, which is why the message below is
  // built from the result.
  int spawned = posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its copy of the write end; otherwise a server that dies early would not
  // end the read below, and only the timeout would.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    if (why != nullptr) *why = "cannot start " + xvfb + ": " + std::strerror(spawned);
    return nullptr;
  }
  // Stored before the wait, so that each failure return below also stops the server through the
  // destructor.
  result->pid_ = pid;
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // The number may arrive in pieces, so only the newline marks it as complete.
  while (number.find('\n') == std::string::npos) {
    if (poll(&p, 1, kStartTimeoutMs) <= 0) break;
    char buffer[32];
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
    if (why != nullptr) *why = xvfb + " did not report a display";
    return nullptr;  // the destructor stops the server
  }
  result->display_ = ":" + number;
  setenv("DISPLAY", result->display_.c_str(), 1);
  Log::Info("[VirtualDisplay] Started Xvfb on display " + result->display_ + ".");
  return result;
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Waiting reaps the child so that no zombie remains; a signal that interrupts the wait only
  // repeats it.
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // DISPLAY is restored only while it still names this server, so a value set by someone else in
  // the meantime is kept.
  if (const char* current = std::getenv("DISPLAY"); current != nullptr && display_ == current) {
    if (previous_.empty()) {
      unsetenv("DISPLAY");
    } else {
      setenv("DISPLAY", previous_.c_str(), 1);
    }
  }
}

}  // namespace engine
