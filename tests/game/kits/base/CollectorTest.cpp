// The development collector program, run as the game's developers run it.
#include <gtest/gtest.h>

#ifdef PELLORA_COLLECTOR_PATH

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/CollectorProcess.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

// Takes the helper's name inside this namespace and fills in the program path, so that tests pass
// only the output file and the options.
class CollectorProcess : public testing_support::CollectorProcess {
 public:
  explicit CollectorProcess(const std::string& outPath, std::vector<std::string> options = {})
      : testing_support::CollectorProcess(PELLORA_COLLECTOR_PATH, outPath, std::move(options)) {}
};

// A complete set that the events endpoint accepts. The key is 27 characters long, and the
// redaction check further down expects that very number, so change both together.
httplib::Headers EventHeaders() {
  return {{"X-APP-ID", "com.studio.pellora"},
          {"X-Device-Type", "android"},
          {"X-App-Version", "0.1.0"},
          {"X-App-Key", "k3y-that-must-not-be-stored"},
          {"User-Agent", "com.studio.pellora-android-0.1.0"}};
}

// A complete set that the ping endpoint accepts; the installation id is the one whose absence a
// case below tests.
httplib::Headers PingHeaders() {
  return {{"X-Installation-Id", "0c7e7b8e-4b1d-4c4e-9a57-2f6f2d8f1a10"},
          {"X-Server-App-Key", "pellora"},
          {"X-Device-Type", "android"},
          {"X-App-Version", "0.1.0"},
          {"X-Sdk-Version", "1.00.00"}};
}

std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(Collector, ChecksRecordsAndStopsCleanly) {
  testing_support::TempDir dir(false);
  const std::string out = dir.File("requests.jsonl");
  CollectorProcess collector(out);
  ASSERT_GT(collector.Port(), 0) << "first line: " << collector.FirstLine();
  httplib::Client client("127.0.0.1", collector.Port());

  // One request with the answer expected for it. The path, status and body are used again later to
  // work out which lines the output file must hold.
  struct Case {
    const char* name;
    const char* path;
    httplib::Headers headers;
    std::string body;
    const char* contentType;
    int status;
    // Text that the response body must contain; when empty, the body is not checked.
    const char* reason;
  };
  httplib::Headers withoutKey = EventHeaders();
  // Starting from the full set and removing one header makes that header the only possible cause
  // of the refusal.
  withoutKey.erase("X-App-Key");
  const std::string events = R"({"events":[{"event_type":"application_start","value":"{}"}]})";
  const std::vector<Case> cases = {
      {"event", "/ev", EventHeaders(), events, "application/json", 200, ""},
      {"event without key", "/ev", withoutKey, events, "application/json", 400, "missing header X-App-Key"},
      {"event not JSON", "/ev", EventHeaders(), "{\"events\":[", "application/json", 400, "body is not JSON"},
      {"event not a batch", "/ev", EventHeaders(), "[1,2]", "application/json", 400, "not a JSON object"},
      {"ping", "/ping", PingHeaders(), "", "", 200, ""},
      {"ping without installation",
       "/ping",
       {{"X-Device-Type", "android"}},
       "",
       "",
       400,
       "missing header X-Installation-Id"},
      {"ad tracking",
       "/mediation/max/app/pellora/device-type/android/event/loaded",
       {},
       R"({"ad_unit_id":"x"})",
       "application/json",
       200,
       ""},
      {"unknown path", "/elsewhere", {}, "{}", "application/json", 404, ""},
  };
  for (const Case& c : cases) {
    auto result = c.contentType[0] != '\0' ? client.Post(c.path, c.headers, c.body, c.contentType)
                                           : client.Post(c.path, c.headers, c.body, "");
    // A false result means that no HTTP answer came at all, in which case there is no status to
    // read.
    ASSERT_TRUE(result) << c.name;
    EXPECT_EQ(result->status, c.status) << c.name;
    if (c.reason[0] != '\0') {
      EXPECT_NE(result->body.find(c.reason), std::string::npos) << c.name << ": " << result->body;
    }
    // Refusals need this header too: without it a browser keeps the answer from a page of another
    // origin, reason text included.
    EXPECT_EQ(result->get_header_value("Access-Control-Allow-Origin"), "*") << c.name;
  }
  // Browsers send this OPTIONS request before a cross-origin POST with custom headers, and go on
  // only if the answer lists those headers.
  auto preflight = client.Options("/ev");
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("X-App-Key"), std::string::npos);

  // Stop returns the program's exit code, and waiting for it also means the output is complete
  // before it is read.
  EXPECT_EQ(collector.Stop(), 0);

  // Requests answered on different server threads may be written in either order.
  const std::vector<nlohmann::json> lines = ReadLines(out);
  // Refused requests are recorded as well, and the one extra line is the preflight: eight cases
  // make nine lines.
  ASSERT_EQ(lines.size(), cases.size() + 1);
  // A multiset compares the lines without regard to their order while still noticing one written
  // twice.
  std::multiset<std::tuple<std::string, int, std::string>> recorded, expected;
  for (const nlohmann::json& line : lines) {
    EXPECT_TRUE(line["time"].is_string());
    recorded.emplace(line["path"], line["status"], line["body"]);
  }
  for (const Case& c : cases) expected.emplace(c.path, c.status, c.body);
  expected.emplace("/ev", 204, "");
  EXPECT_EQ(recorded, expected);
  // Only the first case gives a 200 on this path, so the search finds that line wherever it was
  // written.
  const nlohmann::json& event = *std::find_if(lines.begin(), lines.end(), [](const nlohmann::json& line) {
    return line["path"] == "/ev" && line["status"] == 200;
  });
  EXPECT_EQ(event["method"], "POST");
  EXPECT_EQ(event["headers"]["X-App-Version"], "0.1.0");
  EXPECT_EQ(event["headers"]["X-App-Key"], "<redacted, 27 characters>");
  std::ifstream raw(out);
  // Searches the raw text of the whole file, so the key would be found in any field, not only
  // among the headers.
  const std::string text((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("k3y-that-must-not-be-stored"), std::string::npos)
      << "a key is never stored in the clear";
}

TEST(Collector, AnswersWithInjectedFailuresAndDelays) {
  testing_support::TempDir dir(false);
  const std::string out = dir.File("requests.jsonl");
  // A rate of 1 makes every well-formed request fail, which leaves nothing to chance in the test.
  CollectorProcess collector(out, {"--fail-rate", "1", "--fail-status", "502", "--delay-ms", "50"});
  ASSERT_GT(collector.Port(), 0) << collector.FirstLine();
  httplib::Client client("127.0.0.1", collector.Port());
  const auto start = std::chrono::steady_clock::now();
  auto result = client.Post("/ping", PingHeaders(), "", "");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 502);
  // Only a lower bound is checked, so a slow machine cannot break the test. The steady clock is
  // not moved by changes to the system time.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  // A malformed request is still refused as such.
  auto bad = client.Post("/ping", httplib::Headers{}, "", "");
  ASSERT_TRUE(bad);
  // The injected status would be 502, so a 400 shows that the missing installation header takes
  // precedence over the injected failure.
  EXPECT_EQ(bad->status, 400);
  EXPECT_EQ(collector.Stop(), 0);
  const auto lines = ReadLines(out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["status"], 502) << "the second request was sent after the first was answered";
}

// Started again on the port of a running collector, it says so in one line and exits: it neither
// shares the port nor takes half of the running one's requests.
TEST(Collector, RefusesAPortAlreadyInUse) {
  testing_support::TempDir dir(false);
  // The fixed port is taken from a collector that is already up, so the second one is certain to
  // meet a port in use.
  CollectorProcess running(dir.File("first.jsonl"));
  ASSERT_GT(running.Port(), 0) << running.FirstLine();

  // `timeout` ends a collector that wrongly serves on.
  const std::string command = std::string("timeout 5 ") + PELLORA_COLLECTOR_PATH + " --port " +
                              std::to_string(running.Port()) + " --out " + dir.File("second.jsonl") + " 2>&1";
  // The command runs through a shell with its error output joined to standard output, so the pipe
  // carries whatever the program prints on either.
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string printed;
  char buffer[256];
  while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) printed += buffer;
  // Returns a wait status, not an exit code: the code can be extracted only once WIFEXITED has
  // confirmed a normal exit.
  const int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  // Had the time limit ended the program, timeout would have returned 124 instead of 1.
  EXPECT_EQ(WEXITSTATUS(status), 1) << printed;
  // Exactly one newline means exactly one line of output, without usage text or a trace after it.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
  EXPECT_NE(printed.find("127.0.0.1:" + std::to_string(running.Port()) + " is already in use"),
            std::string::npos)
      << printed;

  // The running one still takes every request.
  httplib::Client client("127.0.0.1", running.Port());
  auto result = client.Post("/ping", PingHeaders(), "", "");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(running.Stop(), 0);
}

// Events carry an id that stays the same when they are sent again: the line of each accepted batch
// counts the events it held that were accepted before, in this run or an earlier one on the same file.
// Refused batches and events without an id count for nothing.
TEST(Collector, CountsEventsAcceptedBefore) {
  testing_support::TempDir dir(false);
  const std::string out = dir.File("requests.jsonl");
  // Each batch is told apart by the value of its events: lines of different server threads may be
  // written in either order.
  auto batch = [](const char* label, std::vector<const char*> ids) {
    nlohmann::json events = nlohmann::json::array();
    for (const char* id : ids) {
      nlohmann::json event = {{"event_type", "e"}, {"value", label}};
      // An empty id stands for an event sent without the field, not for one whose id is an empty
      // string.
      if (id[0] != '\0') event["event_id"] = id;
      events.push_back(event);
    }
    return nlohmann::json{{"events", events}}.dump();
  };
  // A client is made for each call because every collector in this test may have its own port. The
  // ASSERT inside leaves only this lambda, not the whole test.
  auto post = [&](int port, const char* label, std::vector<const char*> ids, int status) {
    httplib::Client client("127.0.0.1", port);
    auto result = client.Post("/ev", EventHeaders(), batch(label, ids), "application/json");
    ASSERT_TRUE(result) << label;
    EXPECT_EQ(result->status, status) << label;
  };
  {
    // Each collector is stopped before the next one opens the same file, so the runs follow one
    // another and never write together.
    CollectorProcess collector(out);
    ASSERT_GT(collector.Port(), 0) << collector.FirstLine();
    post(collector.Port(), "first", {"a", "b"}, 200);
    post(collector.Port(), "again", {"a", "b"}, 200);
    // Here b was accepted before, c is new and the last event has no id: three events, one
    // duplicate.
    post(collector.Port(), "mixed", {"b", "c", ""}, 200);
    EXPECT_EQ(collector.Stop(), 0);
  }
  {
    CollectorProcess failing(out, {"--fail-rate", "1"});
    ASSERT_GT(failing.Port(), 0);
    // The batch is refused, so d must not be remembered as accepted.
    post(failing.Port(), "refused", {"d"}, 503);
    EXPECT_EQ(failing.Stop(), 0);
  }
  CollectorProcess restarted(out);
  ASSERT_GT(restarted.Port(), 0);
  // This process has seen neither id itself. It can know c only from the file left by the first
  // run, while d counts as new because its earlier batch was refused.
  post(restarted.Port(), "after restart", {"d", "c"}, 200);
  EXPECT_EQ(restarted.Stop(), 0);

  // What the line of one batch should say, looked up by the label its events carry.
  struct Expected {
    int events;  // -1: a refused batch, which counts nothing
    std::vector<std::string> duplicates;
  };
  const std::map<std::string, Expected> expected = {{"first", {2, {}}},
                                                    {"again", {2, {"a", "b"}}},
                                                    {"mixed", {3, {"b"}}},
                                                    {"refused", {-1, {}}},
                                                    {"after restart", {2, {"c"}}}};
  const std::vector<nlohmann::json> lines = ReadLines(out);
  ASSERT_EQ(lines.size(), expected.size());
  for (const nlohmann::json& line : lines) {
    // The recorded body is a string that itself holds JSON, so it is parsed a second time to reach
    // the label of the first event.
    const std::string label = nlohmann::json::parse(line["body"].get<std::string>())["events"][0]["value"];
    SCOPED_TRACE(label);
    // A label missing from the map makes at throw, so an unexpected line fails the test.
    const Expected& e = expected.at(label);
    if (e.events < 0) {
      // The count is absent from a refused batch's line, not written as zero.
      EXPECT_FALSE(line.contains("duplicates")) << line.dump();
      continue;
    }
    EXPECT_EQ(line["events"], e.events);
    EXPECT_EQ(line["duplicates"], e.duplicates.size());
    // The default lets a line without duplicates either leave out the list or hold an empty one.
    EXPECT_EQ(line.value("duplicateIds", std::vector<std::string>{}), e.duplicates);
  }
}

TEST(Collector, RefusesBadOptions) {
  testing_support::TempDir dir(false);
  // A rate of 2 is out of range, and the program must exit before it serves. Its exit code is 2,
  // distinct from the 1 given for a port in use.
  CollectorProcess collector(dir.File("out.jsonl"), {"--fail-rate", "2"});
  EXPECT_EQ(collector.Port(), -1);
  EXPECT_EQ(collector.Stop(), 2);
}

}  // namespace

#endif  // PELLORA_COLLECTOR_PATH
