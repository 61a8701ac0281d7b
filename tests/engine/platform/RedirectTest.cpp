// Redirects the platform follows: checked step by step, in a table, and over loopback between two real
// servers (two ports, so two origins).
#include "engine/platform/RedirectPolicy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/LocalHttpServer.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/WebRequestSystem.h"

using engine::platform::NextRedirect;
using engine::platform::RedirectTransfer;
using engine::platform::WebRequest;
using engine::platform::WebRequestError;
using engine::platform::WebRequestResult;
using testing_support::LocalHttpServer;
using testing_support::RunFramesUntil;

namespace {

// One header of each sort the policy treats differently: Content-Type goes when the body goes,
// X-App-Key and Authorization go when the origin changes, and User-Agent survives each followed
// step below.
const WebRequest::Headers kEventHeaders = {{"Content-Type", "application/json"},
                                           {"X-App-Key", "secret-key"},
                                           {"Authorization", "Bearer t"},
                                           {"User-Agent", "com.example.app-android-1.4.2"}};

// Drops the values but keeps the order, so the comparison with RedirectCase::headers also fails
// when a header is moved or repeated.
std::vector<std::string> Names(const WebRequest::Headers& headers) {
  std::vector<std::string> names;
  for (const auto& [name, value] : headers) names.push_back(name);
  return names;
}

// One call of NextRedirect: the first fields are its input, the rest what it must answer. When a
// refusal is expected, method, hasBody and headers are not looked at.
struct RedirectCase {
  const char* name;
  const char* from;
  long status;
  const char* to;
  // Redirects followed before this one. With 7 the step, the eighth, still goes through; with 8 it
  // would be the ninth and is refused.
  int redirectsSoFar;
  const char* refusal;  // the start of the refusal, or empty when followed
  const char* method;   // what is sent next
  bool hasBody;
  std::vector<std::string> headers;
};

const std::vector<std::string> kAll = {"Content-Type", "X-App-Key", "Authorization", "User-Agent"};
// What is left when the origin changes but the body is sent again: both headers that carry
// credentials are gone, and Content-Type stays because it describes the body.
const std::vector<std::string> kAcross = {"Content-Type", "User-Agent"};

TEST(RedirectPolicy, EachStepIsChecked) {
  const std::vector<RedirectCase> cases = {
      {"https to http is refused", "https://collector.example/ev", 307, "http://collector.example/ev", 0,
       "Refused a redirect from https to http", "", false, {}},
      {"https to http elsewhere is refused", "https://collector.example/ev", 302, "http://other.example/ev", 0,
       "Refused a redirect from https to http", "", false, {}},
      {"another scheme is refused", "https://collector.example/ev", 302, "ftp://collector.example/ev", 0,
       "Refused a redirect to ftp://", "", false, {}},
      {"the ninth redirect is refused", "https://a.example/1", 307, "https://a.example/2", 8,
       "Too many redirects", "", false, {}},
      {"same origin keeps every header", "https://a.example/ev", 307, "https://a.example/v2/ev", 0, "", "POST",
       true, kAll},
      {"the default port is the same origin", "https://a.example/ev", 308, "https://a.example:443/ev", 7, "",
       "POST", true, kAll},
      {"case and credentials do not make another origin", "https://a.example/ev", 307,
       "HTTPS://user@A.Example:0443/ev", 0, "", "POST", true, kAll},
      {"another host gets no key", "https://a.example/ev", 307, "https://b.example/ev", 0, "", "POST", true,
       kAcross},
      {"another port gets no key", "http://127.0.0.1:8787/ev", 308, "http://127.0.0.1:8788/ev", 0, "", "POST",
       true, kAcross},
      {"http to https is another origin", "http://a.example/ev", 301, "https://a.example/ev", 0, "", "GET",
       false, {"User-Agent"}},
      {"302 turns a POST into a GET", "https://a.example/ev", 302, "https://a.example/done", 0, "", "GET", false,
       {"X-App-Key", "Authorization", "User-Agent"}},
      {"303 elsewhere: a GET without key", "https://a.example/ev", 303, "https://b.example/done", 0, "", "GET",
       false, {"User-Agent"}},
  };
  for (const RedirectCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same POST with a body, so a GET or a missing body in the answer
    // comes from the step itself.
    const RedirectTransfer current{c.from, "POST", kEventHeaders, true};
    const auto step = NextRedirect(current, c.status, c.to, c.redirectsSoFar);
    if (c.refusal[0] != '\0') {
      EXPECT_TRUE(step.refused);
      // Searching backwards from position 0 can match only at the start, so this is a prefix test
      // and the rest of the message may vary.
      EXPECT_EQ(step.refusal.rfind(c.refusal, 0), 0u) << step.refusal;
      continue;
    }
    // Ends the whole test, since a refused step leaves no next transfer to compare; the cases
    // after it are then not run.
    ASSERT_FALSE(step.refused) << step.refusal;
    EXPECT_EQ(step.next.url, c.to);
    EXPECT_EQ(step.next.method, c.method);
    EXPECT_EQ(step.next.hasBody, c.hasBody);
    EXPECT_EQ(Names(step.next.headers), c.headers);
  }
}

// The event POST of the game, redirected by its collector.
class RedirectOverLoopback : public ::testing::Test {
 protected:
  // The redirecting routes exist on `here` alone, while /ev and /thanks exist on both servers, so
  // the server that recorded a request shows where the redirect led. Routes are added before
  // Start.
  void SetUp() override {
    here.server().Post("/moved", [this](const httplib::Request&, httplib::Response& r) {
      // 307 keeps the method and the body, so /ev must be registered as a POST route. The address
      // is built when a request arrives, after the server has started.
      r.set_redirect(here.Url("/ev"), 307);
    });
    here.server().Post("/away", [this](const httplib::Request&, httplib::Response& r) {
      r.set_redirect(there.Url("/ev"), 307);
    });
    // 303 turns the POST into a GET, which is why /thanks is registered with Get.
    here.server().Post("/done", [this](const httplib::Request&, httplib::Response& r) {
      r.set_redirect(there.Url("/thanks"), 303);
    });
    // A relative target that leads back to itself, so nothing but the limit on redirects ends the
    // chain.
    here.server().Post("/loop", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop", 307); });
    for (LocalHttpServer* server : {&here, &there}) {
      server->server().Post("/ev", [](const httplib::Request& q, httplib::Response& r) {
        r.set_content("took " + q.body, "text/plain");
      });
      server->server().Get("/thanks", [](const httplib::Request&, httplib::Response& r) {
        r.set_content("thanks", "text/plain");
      });
      server->Start();
    }
  }

  // Sends the same event for each test and runs frames until it is done. A failed ASSERT_TRUE
  // leaves this function only; the test body goes on with its own checks.
  void Send(WebRequest& request) {
    request.SetUploadData(R"({"events":[]})", "application/json");
    request.SetRequestHeader("X-App-Key", "secret-key");
    request.SetRequestHeader("User-Agent", "com.example.app-android-1.4.2");
    request.Send();
    ASSERT_TRUE(RunFramesUntil(runtime, [&] { return request.IsDone(); }, 10));
  }

  // Headers of the last request `server` answered at `path`.
  httplib::Headers Arrived(const LocalHttpServer& server, const std::string& path) {
    for (const auto& request : server.Requests()) {
      if (request.path == path) return request.headers;
    }
    // A function that returns a value cannot use the ASSERT macros, so the failure is recorded and
    // empty headers are returned.
    ADD_FAILURE() << "nothing reached " << path;
    return {};
  }

  LocalHttpServer here;
  LocalHttpServer there;
  // Declared after the servers and so destroyed before them, while both ends of its connections
  // still exist.
  engine::Runtime runtime;
};

TEST_F(RedirectOverLoopback, SameOriginKeepsTheKey) {
  WebRequest request(here.Url("/moved"), "POST");
  Send(request);
  EXPECT_EQ(request.Result(), WebRequestResult::Success);
  // The echo shows that the body was sent a second time after the 307, not just the method.
  EXPECT_EQ(request.ResponseText(), R"(took {"events":[]})");
  EXPECT_EQ(Arrived(here, "/ev").find("X-App-Key")->second, "secret-key");
}

TEST_F(RedirectOverLoopback, AnotherOriginGetsTheBodyWithoutTheKey) {
  WebRequest request(here.Url("/away"), "POST");
  Send(request);
  EXPECT_EQ(request.Result(), WebRequestResult::Success);
  EXPECT_EQ(request.ResponseText(), R"(took {"events":[]})");
  const httplib::Headers headers = Arrived(there, "/ev");
  EXPECT_EQ(headers.count("X-App-Key"), 0u);
  EXPECT_EQ(headers.find("Content-Type")->second, "application/json");
  EXPECT_EQ(headers.find("User-Agent")->second, "com.example.app-android-1.4.2");
  // Headers are taken out of the transfer sent next, not out of the request, so the caller still
  // reads what it set.
  EXPECT_EQ(request.GetRequestHeader("X-App-Key"), "secret-key") << "the set-up stays as it was";
}

TEST_F(RedirectOverLoopback, SeeOtherBecomesAGet) {
  WebRequest request(here.Url("/done"), "POST");
  Send(request);
  EXPECT_EQ(request.Result(), WebRequestResult::Success);
  EXPECT_EQ(request.ResponseCode(), 200);
  EXPECT_EQ(request.ResponseText(), "thanks");
  EXPECT_EQ(Arrived(there, "/thanks").count("X-App-Key"), 0u);
}

TEST_F(RedirectOverLoopback, ALoopEndsAsAFailure) {
  WebRequest request(here.Url("/loop"), "POST");
  Send(request);
  EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
  // The server did answer with a 307 each time, yet giving up counts as a network failure and not
  // as an HTTP error.
  EXPECT_EQ(request.ErrorKind(), WebRequestError::Network);
  EXPECT_EQ(request.Error().rfind("Too many redirects", 0), 0u) << request.Error();
  // The first request and the eight redirects followed after it make 9 arrivals; the ninth
  // redirect is refused before anything is sent.
  EXPECT_EQ(here.Count("/loop"), 9u);
}

}  // namespace
