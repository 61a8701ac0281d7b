// The development collector serving the web build's page: the files of its folder on the same origin as
// the game's endpoints, with what a browser needs to run the page's threads.
#include <gtest/gtest.h>

#ifdef PELLORA_COLLECTOR_PATH

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/CollectorProcess.h"
#include "support/TempDir.h"

namespace {

// Each line must be a complete JSON document: parse throws on a blank or cut-off line, which fails
// the calling test.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(CollectorServe, ServesThePageIsolatedBesideTheEndpointsAndNothingOutsideIt) {
  testing_support::TempDir dir(false);
  // This file sits beside the served folder, one level up, so that a path climbing out of the
  // folder has something real to reach.
  dir.Write("secret.txt", "not for the page");
  std::filesystem::create_directories(dir.File("site"));
  dir.Write("site/index.html", "<!doctype html><title>page</title>");
  // The length is given because the content holds NUL bytes; without it the string would stop at
  // the first one and be empty.
  dir.Write("site/pellora.wasm", std::string("\0asm\1\0\0\0", 8));
  dir.Write("site/pellora.js", "var Module;");
  const std::string out = dir.File("requests.jsonl");
  testing_support::CollectorProcess collector(PELLORA_COLLECTOR_PATH, out, {"--serve", dir.File("site")});
  ASSERT_GT(collector.Port(), 0) << "first line: " << collector.FirstLine();
  httplib::Client client("127.0.0.1", collector.Port());

  struct Case {
    const char* path;
    const char* contentType;
  };
  for (const Case& c : {Case{"/", "text/html"}, Case{"/pellora.wasm", "application/wasm"},
                        Case{"/pellora.js", "text/javascript"}}) {
    SCOPED_TRACE(c.path);
    auto response = client.Get(c.path);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    // Matches only the start of the header, so a suffix such as a charset is accepted.
    EXPECT_EQ(response->get_header_value("Content-Type").rfind(c.contentType, 0), 0u)
        << response->get_header_value("Content-Type");
    // Without both the page has no SharedArrayBuffer, so no threads.
    EXPECT_EQ(response->get_header_value("Cross-Origin-Opener-Policy"), "same-origin");
    EXPECT_EQ(response->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
  }
  // Comparing all eight bytes shows that binary content is not cut at a NUL.
  EXPECT_EQ(client.Get("/pellora.wasm")->body, std::string("\0asm\1\0\0\0", 8));
  // The parent folder is tried with plain dots and with percent-encoded ones, then comes a file
  // that does not exist. The body is checked as well as the status, since an error answer could
  // still carry the file's text.
  for (const char* outside : {"/../secret.txt", "/%2e%2e/secret.txt", "/missing.js"}) {
    SCOPED_TRACE(outside);
    auto response = client.Get(outside);
    ASSERT_TRUE(response);
    EXPECT_NE(response->status, 200);
    EXPECT_EQ(response->body.find("not for the page"), std::string::npos);
  }

  // The endpoints still answer, and only the game's requests are recorded.
  auto ping = client.Post("/ping", "", "application/json");
  ASSERT_TRUE(ping);
  // The process is ended before its output is read, so no line can still be on its way.
  collector.Stop();
  const std::vector<nlohmann::json> lines = ReadLines(out);
  // The seven GET requests above leave no line; only the ping does.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["path"], "/ping");
}

TEST(CollectorServe, RefusesAFolderThatIsNotThere) {
  testing_support::TempDir dir(false);
  testing_support::CollectorProcess collector(PELLORA_COLLECTOR_PATH, dir.File("requests.jsonl"),
                                              {"--serve", dir.File("no-such-folder")});
  // Zero or less from the helper means that no collector came up to serve.
  EXPECT_LE(collector.Port(), 0) << "first line: " << collector.FirstLine();
}

}  // namespace

#endif  // PELLORA_COLLECTOR_PATH
