// The development collector program as a child process: started on a free port (port 0) with its output
// in a given file, stopped with SIGTERM when the test ends.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

// Construction spawns the child and waits for its first output line, so the port is known before a
// test connects. A failed start throws nothing here: the port stays -1, which callers can check
// along with the first line. Stopping reaps the child and keeps its status for later calls.
extern char** environ;

namespace testing_support {

class CollectorProcess {
 public:
  CollectorProcess(const std::string& binary, const std::string& outPath, std::vector<std::string> options = {}) {
    std::vector<std::string> args = {binary, "--port", "0", "--out", outPath};
    args.insert(args.end(), options.begin(), options.end());
    // These pointers refer to the strings in args, which must stay unchanged until the spawn; the
    // null entry ends the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    // The parent's write end must close too, or the read below would never see end of file if the
    // child exits without printing.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    stdout_ = ::fdopen(pipeFds[0], "r");
    char line[128] = {};
    if (pid_ > 0 && stdout_ != nullptr && std::fgets(line, sizeof(line), stdout_) != nullptr)
      firstLine_ = line;
    const std::string prefix = "listening 127.0.0.1:";
    if (firstLine_.rfind(prefix, 0) == 0) port_ = std::stoi(firstLine_.substr(prefix.size()));
  }

  virtual ~CollectorProcess() {
    Stop();
    // Closed after the child is gone, since a write to a pipe with no reader would raise SIGPIPE
    // in it.
    if (stdout_ != nullptr) std::fclose(stdout_);
  }

  // SIGTERM; the exit status, or -1 when it did not stop within five seconds.
  int Stop() {
    if (pid_ <= 0) return exitStatus_;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 500; ++i) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // A death by signal is reported shell-style: SIGTERM, 15, gives 143.
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = -1;
        return exitStatus_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return exitStatus_ = -1;
  }

  int Port() const { return port_; }
  const std::string& FirstLine() const { return firstLine_; }

 private:
  // Above zero only while a child is waiting to be reaped, so a second Stop() signals nothing.
  pid_t pid_ = -1;
  FILE* stdout_ = nullptr;
  std::string firstLine_;
  int port_ = -1;
  int exitStatus_ = -1;
};

}  // namespace testing_support
