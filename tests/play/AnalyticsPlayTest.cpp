// The game program against the development collector, over real HTTP on loopback: what a launch sends,
// and what happens to events while the collector is away.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/CollectorProcess.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// Looked up inside each test's data directory. It has to match the name the game writes, or
// OfflineEvents would find no file and report that nothing waits.
const char* kOfflineFile = "event-storage-path-5.dat";

// Goes through the shell with both output streams discarded, so the exit code is all a test
// learns. A game ended by a signal has no exit code and gives -1, which fails the callers'
// comparison with 0.
int RunGame(const std::string& args) {
  const std::string command = std::string(PELLORA_BINARY) + " --headless --quiet " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<json> Requests(const std::string& path) {
  std::vector<json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    // With exceptions off, a line that does not parse becomes a discarded value, which is not an
    // object and so is skipped.
    json request = json::parse(line, nullptr, false);
    if (request.is_object()) out.push_back(request);
  }
  return out;
}

// Every event of every POST to /ev, in arrival order.
std::vector<json> Events(const std::vector<json>& requests) {
  std::vector<json> events;
  for (const json& r : requests) {
    if (r["path"] != "/ev") continue;
    // The log keeps the posted body as a string inside the request's JSON, hence the second parse.
    // The answer's status is not looked at here, so events of a refused batch would be listed too.
    json body = json::parse(r["body"].get<std::string>(), nullptr, false);
    if (!body.is_object() || !body.contains("events")) continue;
    for (const json& e : body["events"]) events.push_back(e);
  }
  return events;
}

std::vector<std::string> Types(const std::vector<json>& events) {
  std::vector<std::string> types;
  for (const json& e : events) types.push_back(e["event_type"].get<std::string>());
  return types;
}

// Position of the first match, or -1 when the type is absent; the result is signed for that
// reason.
std::ptrdiff_t IndexOf(const std::vector<std::string>& types, const std::string& type) {
  auto it = std::find(types.begin(), types.end(), type);
  return it == types.end() ? -1 : it - types.begin();
}

// A loopback port that nothing listens on.
int ClosedPort() {
  // The port stays 0 in the bind, so the system picks a free one and getsockname reads back which.
  // Closing the socket then leaves that port without a listener, and a connection to it is
  // refused.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  socklen_t len = sizeof(addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// The events of the offline file, a log of one JSON object per line (a line that does not read is
// left out, as the game leaves it out).
std::vector<json> OfflineEvents(const testing_support::TempDir& dir) {
  // No file means no events are waiting, so that case is an empty list and not an error.
  if (!dir.Exists(kOfflineFile)) return {};
  std::vector<json> events;
  std::istringstream lines(dir.Read(kOfflineFile));
  for (std::string line; std::getline(lines, line);) {
    json event = json::parse(line, nullptr, false);
    if (event.is_object()) events.push_back(std::move(event));
  }
  return events;
}

std::string Url(int port) { return "http://127.0.0.1:" + std::to_string(port); }

}  // namespace

TEST(AnalyticsPlay, ALaunchSendsItsEventsAndPingsWithTheirHeaders) {
  testing_support::TempDir data(false);
  testing_support::TempDir logs(false);
  testing_support::CollectorProcess collector(PELLORA_COLLECTOR, logs.File("requests.jsonl"));
  ASSERT_GT(collector.Port(), 0) << collector.FirstLine();

  ASSERT_EQ(RunGame("--seconds 30 --data-dir " + data.Path() + " --collector " + Url(collector.Port())), 0);
  // The log is read only once the collector has ended, so no request is still being written to it.
  collector.Stop();

  const std::vector<json> requests = Requests(logs.File("requests.jsonl"));
  const std::vector<std::string> types = Types(Events(requests));
  const auto start = IndexOf(types, "application_start");
  const auto level = IndexOf(types, "start_level");
  // Checked before the order: with application_start missing, start would be -1 and a start_level
  // at 0 would still pass the next comparison.
  ASSERT_GE(start, 0) << json(types).dump();
  ASSERT_GT(level, start) << json(types).dump();
  EXPECT_GE(IndexOf(types, "advertising_id"), 0) << json(types).dump();
  for (const json& r : requests) {
    if (r["path"] == "/ev") {
      EXPECT_EQ(r["status"], 200) << r.dump();
    }
  }

  const std::string installationId = data.Read("installation_id.dat");
  int pings = 0;
  for (const json& r : requests) {
    if (r["path"] != "/ping") continue;
    ++pings;
    const json& headers = r["headers"];
    // The empty default turns a missing header into a failed comparison instead of an exception.
    EXPECT_EQ(headers.value("X-Installation-Id", ""), installationId);
    for (const char* name : {"X-Server-App-Key", "X-App-Version", "X-Device-Type", "X-Sdk-Version"}) {
      EXPECT_TRUE(headers.contains(name)) << name << " missing in " << headers.dump();
    }
  }
  // Also keeps the header checks above from passing merely because no ping was logged.
  EXPECT_GE(pings, 2);
}

TEST(AnalyticsPlay, EventsWaitOfflineUntilTheCollectorIsBack) {
  testing_support::TempDir data(false);
  // An unreachable collector must not change the exit code. The same data directory serves both
  // launches, which is how the second one finds the stored events.
  ASSERT_EQ(RunGame("--seconds 10 --data-dir " + data.Path() + " --collector " + Url(ClosedPort())), 0);
  const std::vector<std::string> stored = Types(OfflineEvents(data));
  ASSERT_GE(IndexOf(stored, "application_start"), 0) << json(stored).dump();
  ASSERT_GE(IndexOf(stored, "start_level"), 0) << json(stored).dump();

  testing_support::TempDir logs(false);
  testing_support::CollectorProcess collector(PELLORA_COLLECTOR, logs.File("requests.jsonl"));
  ASSERT_GT(collector.Port(), 0);
  ASSERT_EQ(RunGame("--seconds 10 --data-dir " + data.Path() + " --collector " + Url(collector.Port())), 0);
  collector.Stop();

  // The stored events go first, marked as sent again, then those of the second launch.
  const std::vector<json> events = Events(Requests(logs.File("requests.jsonl")));
  // Room for the stored events plus at least two of the second launch: with 3 stored, 5 must
  // arrive. It also keeps the index stored.size() used below in range.
  ASSERT_GE(events.size(), stored.size() + 2);
  for (std::size_t i = 0; i < stored.size(); ++i) {
    EXPECT_EQ(events[i]["event_type"], stored[i]);
    // A stored event loses its original index when it is sent again and carries -1, while the new
    // launch counts from 0.
    EXPECT_EQ(events[i]["local_event_index"], -1);
  }
  EXPECT_EQ(events[stored.size()]["event_type"], "application_start");
  EXPECT_EQ(events[stored.size()]["local_event_index"], 0);
}

TEST(AnalyticsPlay, AKilledGameLosesNoEventItHadStored) {
  testing_support::TempDir data(false);
  const std::string binary = PELLORA_BINARY;
  // A run this long cannot end by itself before the kill. The strings must outlive the spawn call,
  // since argv only points into them.
  std::vector<std::string> args = {binary,       "--headless", "--quiet",   "--seconds", "1000000",
                                   "--data-dir", data.Path(),  "--collector", Url(ClosedPort())};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Spawned directly, without a shell, so pid is the game itself and the signal reaches it. The
  // call returns an error number, 0 on success.
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  // Wait until the launch events are on disk, then kill the game between two of its frames.
  std::vector<std::string> stored;
  // Polls at most 2000 times with 10 ms sleeps, about 20 s, so a game that never stores
  // start_level fails the test instead of hanging it.
  for (int i = 0; i < 2000 && IndexOf(stored, "start_level") < 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stored = Types(OfflineEvents(data));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  // Asserted only after the kill and the wait, so a failure here leaves no game process running.
  ASSERT_GE(IndexOf(stored, "start_level"), 0);
  // Read again because the game may have stored more between the last poll and the kill.
  const std::vector<std::string> afterKill = Types(OfflineEvents(data));
  ASSERT_GE(afterKill.size(), stored.size());  // the file is whole: written by rename, never truncated

  testing_support::TempDir logs(false);
  testing_support::CollectorProcess collector(PELLORA_COLLECTOR, logs.File("requests.jsonl"));
  ASSERT_EQ(RunGame("--seconds 10 --data-dir " + data.Path() + " --collector " + Url(collector.Port())), 0);
  collector.Stop();
  const std::vector<std::string> arrived = Types(Events(Requests(logs.File("requests.jsonl"))));
  ASSERT_GE(arrived.size(), afterKill.size());
  // Compares just the front of what arrived: the stored types must come first and in their stored
  // order, and whatever the second launch adds follows. The size check above keeps the end
  // iterator in range.
  EXPECT_EQ(std::vector<std::string>(arrived.begin(), arrived.begin() + static_cast<std::ptrdiff_t>(afterKill.size())),
            afterKill);
}
