// Every analytics event the game makes reaches the development collector, over real HTTP on loopback,
// whatever the collector does: answers every batch, refuses half of them, is away for a whole run, or
// sees the game killed in the middle of a run. Every event carries an "event_id" that stays the same
// when it is sent again, so the tests can tell each event from its repeats; a repeat is allowed only
// where the collector took a batch whose answer the game never read.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "support/CollectorProcess.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

using nlohmann::json;

const char* kOfflineFile = "event-storage-path-5.dat";

std::string Url(int port) { return "http://127.0.0.1:" + std::to_string(port); }

// A loopback port on which nothing listens.
int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// One headless run of the bot; its summary (null when the run failed).
json Play(const testing_support::TempDir& data, const std::string& collectorUrl, int seconds) {
  const play_test::Result run =
      play_test::RunGame("--headless --autoplay --quiet --json --seconds " + std::to_string(seconds) +
                         " --data-dir " + data.Path() + " --collector " + collectorUrl);
  if (run.exitCode != 0) return nullptr;
  json summary = json::parse(run.out, nullptr, false);
  return summary.is_object() ? summary : json(nullptr);
}

// What the collector's log says about event batches.
struct Delivery {
  std::vector<json> accepted;            // every event of every accepted batch, in arrival order
  std::map<std::string, int> timesById;  // how often each id was accepted
  int refusedBatches = 0;
  int acceptedBatches = 0;
  int countedDuplicates = 0;  // the collector's own count
  std::size_t lines = 0;
};

Delivery Read(const std::string& log) {
  Delivery d;
  std::ifstream in(log);
  for (std::string text; std::getline(in, text);) {
    ++d.lines;
    json line = json::parse(text, nullptr, false);
    if (!line.is_object() || line["path"] != "/ev") continue;
    if (line["status"] != 200) {
      ++d.refusedBatches;
      continue;
    }
    ++d.acceptedBatches;
    d.countedDuplicates += line.value("duplicates", 0);
    const json body = json::parse(line["body"].get<std::string>());
    for (const json& event : body["events"]) {
      d.accepted.push_back(event);
      ++d.timesById[event.value("event_id", "")];
    }
  }
  return d;
}

// The events of the offline file, a log of one JSON object per line (a line that does not read is
// left out, as the game leaves it out).
std::vector<json> OfflineEvents(const testing_support::TempDir& data) {
  if (!data.Exists(kOfflineFile)) return {};
  std::vector<json> events;
  std::istringstream lines(data.Read(kOfflineFile));
  for (std::string line; std::getline(lines, line);) {
    json event = json::parse(line, nullptr, false);
    if (event.is_object()) events.push_back(std::move(event));
  }
  return events;
}

// Ids accepted more than once.
std::set<std::string> Repeated(const Delivery& d) {
  std::set<std::string> ids;
  for (const auto& [id, times] : d.timesById) {
    if (times > 1) ids.insert(id);
  }
  return ids;
}

void ExpectEveryIdOnce(const Delivery& d, std::size_t generated) {
  EXPECT_EQ(d.timesById.size(), generated);
  EXPECT_EQ(d.timesById.count(""), 0u) << "every event has an id";
  EXPECT_EQ(Repeated(d), std::set<std::string>{});
  EXPECT_EQ(d.countedDuplicates, 0);
}

}  // namespace

TEST(AnalyticsDelivery, AHealthyCollectorGetsEveryEventExactlyOnce) {
  testing_support::TempDir data(false);
  testing_support::TempDir logs(false);
  testing_support::CollectorProcess collector(PELLORA_COLLECTOR, logs.File("requests.jsonl"));
  ASSERT_GT(collector.Port(), 0) << collector.FirstLine();
  const json summary = Play(data, Url(collector.Port()), 120);
  ASSERT_TRUE(summary.is_object());
  EXPECT_EQ(collector.Stop(), 0);

  const int generated = summary["analyticsEvents"];
  EXPECT_GT(generated, 10) << "the bot plays: tiles open, each with its event";
  const Delivery d = Read(logs.File("requests.jsonl"));
  ExpectEveryIdOnce(d, static_cast<std::size_t>(generated));
  EXPECT_EQ(summary["analyticsEventsWaiting"], 0);
  EXPECT_FALSE(data.Exists(kOfflineFile));
}

// Half of the batches are refused (an answer, not a lost one): what was refused waits and goes with a
// later batch, of the same run or of the next; nothing arrives twice.
TEST(AnalyticsDelivery, ACollectorRefusingHalfTheBatchesGetsEveryEventOnce) {
  testing_support::TempDir data(false);
  testing_support::TempDir logs(false);
  const std::string log = logs.File("requests.jsonl");
  json first;
  {
    testing_support::CollectorProcess flaky(PELLORA_COLLECTOR, log, {"--fail-rate", "0.5", "--seed", "7"});
    ASSERT_GT(flaky.Port(), 0) << flaky.FirstLine();
    first = Play(data, Url(flaky.Port()), 120);
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(flaky.Stop(), 0);
  }
  const Delivery afterFirst = Read(log);
  EXPECT_GT(afterFirst.refusedBatches, 0);
  EXPECT_GT(afterFirst.acceptedBatches, 0);
  EXPECT_EQ(first["analyticsEventsWaiting"], OfflineEvents(data).size());

  testing_support::CollectorProcess healthy(PELLORA_COLLECTOR, log);
  ASSERT_GT(healthy.Port(), 0);
  const json second = Play(data, Url(healthy.Port()), 20);
  ASSERT_TRUE(second.is_object());
  EXPECT_EQ(healthy.Stop(), 0);

  ExpectEveryIdOnce(Read(log), first["analyticsEvents"].get<std::size_t>() +
                                   second["analyticsEvents"].get<std::size_t>());
  EXPECT_FALSE(data.Exists(kOfflineFile));
}

// Away for a whole run: its events wait in the offline file and arrive, once each, with the next run.
TEST(AnalyticsDelivery, EventsOfARunWithoutCollectorArriveWithTheNextRun) {
  testing_support::TempDir data(false);
  const json first = Play(data, Url(ClosedPort()), 60);
  ASSERT_TRUE(first.is_object());
  EXPECT_EQ(first["analyticsEventsWaiting"], first["analyticsEvents"]);
  EXPECT_EQ(OfflineEvents(data).size(), first["analyticsEvents"].get<std::size_t>());

  testing_support::TempDir logs(false);
  testing_support::CollectorProcess collector(PELLORA_COLLECTOR, logs.File("requests.jsonl"));
  ASSERT_GT(collector.Port(), 0);
  const json second = Play(data, Url(collector.Port()), 20);
  ASSERT_TRUE(second.is_object());
  EXPECT_EQ(collector.Stop(), 0);

  ExpectEveryIdOnce(Read(logs.File("requests.jsonl")),
                    first["analyticsEvents"].get<std::size_t>() + second["analyticsEvents"].get<std::size_t>());
  EXPECT_FALSE(data.Exists(kOfflineFile));
}

// Killed (SIGKILL: no quit, no save) while it plays and sends. Every event it had made is either taken by
// the collector or in its offline file, and the next run sends the file. The only repeats are events the
// collector had taken whose answer the killed game never read: those still in its file.
TEST(AnalyticsDelivery, AGameKilledMidRunLosesNoEventAndRepeatsOnlyUnansweredOnes) {
  testing_support::TempDir data(false);
  testing_support::TempDir logs(false);
  const std::string log = logs.File("requests.jsonl");
  // Answers take 20 ms, so that a batch is often in flight when the game dies.
  testing_support::CollectorProcess collector(PELLORA_COLLECTOR, log, {"--delay-ms", "20"});
  ASSERT_GT(collector.Port(), 0) << collector.FirstLine();

  std::vector<std::string> args = {PELLORA_BINARY, "--headless", "--autoplay", "--quiet", "--seconds", "1000000",
                                   "--data-dir",   data.Path(),  "--collector", Url(collector.Port())};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  for (int i = 0; i < 3000 && Read(log).acceptedBatches < 4; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  // A batch on its way when the game died is still answered (to no one) and logged.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const Delivery killed = Read(log);
  ASSERT_GE(killed.acceptedBatches, 4);
  const std::vector<json> left = OfflineEvents(data);

  // What the killed run made: taken by the collector, or left in the file. Nothing was refused or
  // re-sent in that run, so each event still carries its own index: 0, 1, 2 ... without a gap.
  std::map<std::string, int> indexById;
  for (const json& e : killed.accepted) indexById[e["event_id"]] = e["local_event_index"];
  std::set<std::string> answerLost;
  for (const json& e : left) {
    if (indexById.count(e["event_id"]) > 0) answerLost.insert(e["event_id"]);
    indexById[e["event_id"]] = e["local_event_index"];
  }
  std::set<int> indices;
  for (const auto& [id, index] : indexById) indices.insert(index);
  ASSERT_FALSE(indices.empty());
  EXPECT_EQ(*indices.begin(), 0);
  EXPECT_EQ(*indices.rbegin(), static_cast<int>(indices.size()) - 1) << "a gap: an event was lost";
  EXPECT_EQ(indices.size(), indexById.size());

  const json next = Play(data, Url(collector.Port()), 20);
  ASSERT_TRUE(next.is_object());
  EXPECT_EQ(collector.Stop(), 0);

  const Delivery all = Read(log);
  for (const auto& [id, index] : indexById) EXPECT_GE(all.timesById.count(id), 1u) << "lost: " << index;
  EXPECT_EQ(all.timesById.size(), indexById.size() + next["analyticsEvents"].get<std::size_t>());
  EXPECT_EQ(Repeated(all), answerLost);
  EXPECT_EQ(all.countedDuplicates, static_cast<int>(answerLost.size()));
  for (const auto& [id, times] : all.timesById) EXPECT_LE(times, 2) << id;
  EXPECT_FALSE(data.Exists(kOfflineFile));
}

// At start the game says, in one line, where its analytics go and where they wait meanwhile.
TEST(AnalyticsDelivery, TheGameSaysWhereAnalyticsGoAndWait) {
  testing_support::TempDir data(false);
  const std::string url = Url(ClosedPort());
  // The log goes to the error stream.
  const std::string command = std::string(PELLORA_BINARY) + " --headless --seconds 1 --data-dir " + data.Path() +
                              " --collector " + url + " 2>&1 >/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string printed;
  char buffer[4096];
  while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) printed += buffer;
  ASSERT_EQ(::pclose(pipe), 0) << printed;
  std::vector<std::string> lines;
  std::istringstream out(printed);
  for (std::string line; std::getline(out, line);) {
    if (line.find("[Analytics]") != std::string::npos) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 1u) << printed;
  EXPECT_NE(lines[0].find(url + "/ev"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(data.File(kOfflineFile)), std::string::npos) << lines[0];
}
