/*
 * Runs WebRequest against a local HTTP server, a scripted responder and a self-signed HTTPS
 * server. A request is set up, sent and then normally finished by the frames of a runtime, so the
 * tests pump frames until IsDone before they read the outcome. Result gives the broad outcome and
 * ErrorKind the cause: an HTTP error status is a ProtocolError that still brings its body, while a
 * refused connection, a timeout or an offline device is a ConnectionError. Tests that end a
 * request midway also check that WebRequestSystem has let go of it.
 */
#include "engine/platform/WebRequest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/LocalHttpServer.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/WebRequestSystem.h"
#include "support/TempDir.h"

using engine::platform::Reachability;
using engine::platform::WebRequest;
using engine::platform::WebRequestError;
using engine::platform::WebRequestResult;
using engine::platform::WebRequestSystem;
using engine::platform::WebResponse;
using testing_support::LocalHttpServer;
using testing_support::RunFramesUntil;

namespace {

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("hello there", "text/plain");
      r.set_header("X-Answer", "42");
    });
    server.server().Post("/echo", [](const httplib::Request& q, httplib::Response& r) {
      r.set_content(q.body, "application/json");
    });
    server.server().Get("/missing", [](const httplib::Request&, httplib::Response& r) {
      r.status = 404;
      r.set_content("no such thing", "text/plain");
    });
    server.server().Get("/broken", [](const httplib::Request&, httplib::Response& r) {
      r.status = 503;
      r.set_content("try later", "text/plain");
    });
    // The handler blocks instead of answering, which keeps a request in flight for the timeout,
    // abort and destruction tests.
    server.server().Get("/hang",
                        [this](const httplib::Request&, httplib::Response&) { server.HangUntilReleased(); });
    server.Start();
  }

  // Runs frames until the request is done or the limit is reached. Callers assert the result, so a
  // request that never ends fails the test instead of stalling it.
  bool RunUntilDone(const WebRequest& request, double maxGameSeconds = 10) {
    return RunFramesUntil(
        runtime, [&] { return request.IsDone(); }, maxGameSeconds);
  }

  // The server outlives the runtime, so that the client's kept-alive connections close first.
  LocalHttpServer server;
  // Finishes the requests of the tests by its frames; a request sent without any runtime fails at
  // once instead.
  engine::Runtime runtime;
};

// One exchange: the first fields say what to send, the rest what the finished request must report.
struct ExchangeCase {
  // Becomes the last part of the test's name, so it must be unique in the list and hold only
  // letters, digits and underscores.
  const char* name;
  const char* method;
  const char* path;
  // When false, the body of the answer is not kept: ResponseText stays empty although the status
  // is still 200.
  bool downloadBuffer;
  WebRequestResult result;
  WebRequestError error;
  long code;
  const char* body;
  // Empty on success, otherwise the status line of the answer, as in "HTTP/1.1 404 Not Found".
  const char* errorText;
};

// Joins the server and runtime of the fixture with the parameter, so that each case gets a fresh
// pair of them.
class WebRequestExchange : public WebRequestTest, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(WebRequestExchange, EndsWithTheServersAnswer) {
  const ExchangeCase& c = GetParam();
  WebRequest request(server.Url(c.path), c.method);
  if (std::string(c.method) == "POST") request.SetUploadData(R"({"a":1})", "application/json");
  request.SetDownloadBuffer(c.downloadBuffer);
  request.Send();
  // No frame has run yet, so even an answer that is already there must wait. Callers can rely on
  // setting things up after Send.
  EXPECT_FALSE(request.IsDone()) << "a request ends in a later frame, never inside Send";
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_EQ(request.Result(), c.result);
  EXPECT_EQ(request.ErrorKind(), c.error);
  EXPECT_EQ(request.ResponseCode(), c.code);
  EXPECT_EQ(request.ResponseText(), c.body);
  EXPECT_EQ(request.Error(), c.errorText);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebRequestExchange,
    ::testing::Values(ExchangeCase{"Get", "GET", "/hello", true, WebRequestResult::Success,
                                   WebRequestError::None, 200, "hello there", ""},
                      ExchangeCase{"PostEcho", "POST", "/echo", true, WebRequestResult::Success,
                                   WebRequestError::None, 200, R"({"a":1})", ""},
                      ExchangeCase{"WithoutBuffer", "POST", "/echo", false, WebRequestResult::Success,
                                   WebRequestError::None, 200, "", ""},
                      ExchangeCase{"NotFound", "GET", "/missing", true, WebRequestResult::ProtocolError,
                                   WebRequestError::Http, 404, "no such thing", "HTTP/1.1 404 Not Found"},
                      ExchangeCase{"ServerError", "GET", "/broken", true, WebRequestResult::ProtocolError,
                                   WebRequestError::Http, 503, "try later",
                                   "HTTP/1.1 503 Service Unavailable"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WebRequestTest, SendsHeadersBodyAndContentType) {
  WebRequest request(server.Url("/echo"), "POST");
  request.SetRequestHeader("X-App-Version", "1.4.2");
  request.SetRequestHeader("User-Agent", "com.example.app-android-1.4.2");
  request.SetUploadData("{\"events\":[]}", "application/json");
  request.Send();
  ASSERT_TRUE(RunUntilDone(request));
  // Asserted, not expected, because front() on an empty list is undefined.
  ASSERT_EQ(server.Requests().size(), 1u);
  const auto received = server.Requests().front();
  EXPECT_EQ(received.method, "POST");
  EXPECT_EQ(received.body, "{\"events\":[]}");
  EXPECT_EQ(received.headers.find("X-App-Version")->second, "1.4.2");
  EXPECT_EQ(received.headers.find("User-Agent")->second, "com.example.app-android-1.4.2");
  EXPECT_EQ(received.headers.find("Content-Type")->second, "application/json");
}

// libcurl labels a POST as a URL-encoded form unless told otherwise, so sending no Content-Type
// takes a deliberate step in the request code.
TEST_F(WebRequestTest, PostWithoutContentTypeIsNotLabelledAsAForm) {
  WebRequest request(server.Url("/echo"), "POST");
  request.SetUploadData("");
  request.Send();
  ASSERT_TRUE(RunUntilDone(request));
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests().front().headers.count("Content-Type"), 0u);
}

TEST_F(WebRequestTest, ResponseHeadersAreReadable) {
  WebRequest request(server.Url("/hello"), "GET");
  request.Send();
  ASSERT_TRUE(RunUntilDone(request));
  // The server sent "X-Answer"; header names are matched without regard to case.
  EXPECT_EQ(request.GetResponseHeader("x-answer"), "42");
}

TEST_F(WebRequestTest, HeaderWithALineBreakIsRefused) {
  engine::LogCapture log;
  WebRequest request(server.Url("/echo"), "POST");
  // Written out as it is, the value would end its line and start a second header, X-Injected. The
  // whole header is dropped, not cut at the break.
  EXPECT_FALSE(request.SetRequestHeader("X-Evil", "a\r\nX-Injected: 1"));
  EXPECT_TRUE(request.RequestHeaders().empty());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "[WebRequest]"));
}

TEST_F(WebRequestTest, ClosedPortIsANetworkError) {
  WebRequest request("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/", "GET");
  request.Send();
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request.ErrorKind(), WebRequestError::Network);
  // No answer arrived, so there is no status to report and the code stays 0.
  EXPECT_EQ(request.ResponseCode(), 0);
  EXPECT_FALSE(request.Error().empty());
}

TEST_F(WebRequestTest, OwnTimeoutEndsAHangingRequest) {
  WebRequest request(server.Url("/hang"), "GET");
  request.SetTimeout(0.2);  // curl's clock is real time
  request.Send();
  // The timeout runs in real time while the limit here counts game time, which can pass much
  // faster; 600 leaves room for the 0.2 real seconds to elapse.
  ASSERT_TRUE(RunUntilDone(request, 600));
  EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request.ErrorKind(), WebRequestError::Timeout);
}

TEST_F(WebRequestTest, AbortEndsARequestInFlight) {
  WebRequest request(server.Url("/hang"), "GET");
  request.Send();
  // Waits until the server has counted the request, so that the abort meets a transfer under way
  // and not one still waiting to start.
  RunFramesUntil(
      runtime, [&] { return server.Count("/hang") == 1; }, 10);
  request.Abort();
  // Abort finishes the request inside the call; no further frame is needed.
  EXPECT_TRUE(request.IsDone());
  EXPECT_EQ(request.ErrorKind(), WebRequestError::Aborted);
  EXPECT_EQ(runtime.System<WebRequestSystem>().ActiveCount(), 0u);
  runtime.Advance(0.1);  // polling after the abort finds nothing of it
}

TEST_F(WebRequestTest, DestroyingARequestInFlightIsSafe) {
  // Held by pointer so that it can be destroyed between two frames.
  auto request = std::make_unique<WebRequest>(server.Url("/hang"), "GET");
  request->Send();
  runtime.Advance(0.05);
  request.reset();
  EXPECT_EQ(runtime.System<WebRequestSystem>().ActiveCount(), 0u);
  // The system polls again after the request is gone; a pointer left in its list would be followed
  // here.
  runtime.Advance(0.05);
}

TEST_F(WebRequestTest, RequestsOutlivingTheRuntimeEndAsAborted) {
  auto request = std::make_unique<WebRequest>(server.Url("/hang"), "GET");
  {
    // The request is sent while this runtime exists and is finished by its end, although the
    // fixture's own runtime goes on living.
    engine::Runtime inner;
    request->Send();
    inner.Advance(0.05);
  }
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->ErrorKind(), WebRequestError::Aborted);
  // Destroyed after the runtime that carried it, so the destructor has to manage without that
  // runtime.
  request.reset();
}

TEST_F(WebRequestTest, OfflineDeviceFailsWithoutSending) {
  // Taken back at the end of the test, so later tests are online again.
  Reachability::ScopedOverride offline(false);
  WebRequest request(server.Url("/hello"), "GET");
  request.Send();
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request.ErrorKind(), WebRequestError::Network);
  // The server is up and would have answered: the check of reachability comes before anything is
  // sent.
  EXPECT_EQ(server.ArrivalCount(), 0u);
}

TEST_F(WebRequestTest, SendIsOnce) {
  engine::LogCapture log;
  WebRequest request(server.Url("/hello"), "GET");
  request.Send();
  // The second call is refused with a log line and does not disturb the first, which still reaches
  // the server exactly once.
  request.Send();
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_EQ(server.Count("/hello"), 1u);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "sent once"));
}

// A request reset after its answer is sent again with its set-up, and reads only the new answer: the
// body, headers and error of the one before (kept buffers) are gone.
TEST_F(WebRequestTest, AResetRequestIsSentAgainAndKeepsNothingOfTheAnswerBefore) {
  WebRequest request(server.Url("/hello"), "GET");
  request.SetRequestHeader("X-App-Id", "pellora");
  request.Send();
  ASSERT_TRUE(RunUntilDone(request));
  ASSERT_EQ(request.ResponseText(), "hello there");
  ASSERT_EQ(request.GetResponseHeader("X-Answer"), "42");

  // Puts the request back to its unsent state, which is what allows the second Send that would
  // otherwise be refused.
  request.Reset();
  EXPECT_FALSE(request.IsSent());
  EXPECT_FALSE(request.IsDone());
  EXPECT_EQ(request.ResponseText(), "");
  EXPECT_EQ(request.ResponseCode(), 0);
  request.Send();
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_EQ(request.Result(), WebRequestResult::Success);
  EXPECT_EQ(request.ResponseText(), "hello there");
  EXPECT_EQ(request.GetRequestHeader("X-App-Id"), "pellora");
  std::size_t answers = 0;
  // Counts the entries instead of looking one up, because a lookup would give "42" even if the old
  // header were still there beside the new one.
  for (const auto& header : request.ResponseHeaders()) answers += header.first == "X-Answer" ? 1 : 0;
  EXPECT_EQ(answers, 1u);
  EXPECT_EQ(server.Count("/hello"), 2u);

  // After a failed answer, the next one starts clean.
  WebRequest failing(server.Url("/missing"), "GET");
  failing.Send();
  ASSERT_TRUE(RunUntilDone(failing));
  ASSERT_EQ(failing.Result(), WebRequestResult::ProtocolError);
  failing.Reset();
  EXPECT_EQ(failing.Error(), "");
  EXPECT_EQ(failing.ErrorKind(), WebRequestError::None);
  // A request that has been reset but not sent also reports InProgress, so this value alone does
  // not mean that a transfer is running.
  EXPECT_EQ(failing.Result(), WebRequestResult::InProgress);
}

TEST_F(WebRequestTest, DisposeReleasesTheResponseAndKeepsTheSetUp) {
  WebRequest request(server.Url("/hello"), "GET");
  request.Send();
  ASSERT_TRUE(RunUntilDone(request));
  // Drops what was received but not what was set up: the address can still be read afterwards.
  request.Dispose();
  EXPECT_TRUE(request.IsDisposed());
  EXPECT_TRUE(request.ResponseText().empty());
  EXPECT_EQ(request.Url(), server.Url("/hello"));
}

TEST(WebRequestScripted, ResponderAnswersWithoutTheNetwork) {
  engine::Runtime runtime;
  auto& system = runtime.System<WebRequestSystem>();
  std::string seenUrl;
  // Stands in for the network: it is handed each request and its return value becomes the answer.
  // It writes to seenUrl by reference, so that string has to outlive the calls.
  system.SetResponder([&](const WebRequest& request) {
    seenUrl = request.Url();
    WebResponse response;
    // A scripted 500 is judged like one from a server and ends as a ProtocolError.
    response.responseCode = request.Url().ends_with("/fail") ? 500 : 200;
    response.body = "scripted";
    return response;
  });
  // A port nothing listens on: only the responder can answer.
  const std::string base = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort());
  WebRequest ok(base + "/ok", "GET");
  WebRequest failing(base + "/fail", "GET");
  ok.Send();
  failing.Send();
  // One frame is enough for both requests, as no transfer has to be waited for.
  runtime.Frame(1.0 / 60.0);
  ASSERT_TRUE(ok.IsDone());
  EXPECT_EQ(ok.Result(), WebRequestResult::Success);
  EXPECT_EQ(ok.ResponseText(), "scripted");
  ASSERT_TRUE(failing.IsDone());
  EXPECT_EQ(failing.Result(), WebRequestResult::ProtocolError);
  EXPECT_EQ(failing.ResponseCode(), 500);
  // seenUrl keeps the last address seen, so this also shows that requests are answered in the
  // order they were sent.
  EXPECT_EQ(seenUrl, base + "/fail");
}

// There is no later frame that could finish the request, so Send ends it itself. Written without
// the fixture, which would bring a runtime.
TEST(WebRequestWithoutRuntime, FailsAtOnceWithALogLine) {
  engine::LogCapture log;
  WebRequest request("http://127.0.0.1:1/", "GET");
  request.Send();
  EXPECT_TRUE(request.IsDone());
  EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "No runtime"));
}

// Certificate checks stay on: a self-signed server is refused.
TEST(WebRequestHttps, UntrustedCertificateIsRefused) {
  testing_support::TempDir dir(false);
  const std::string cert = dir.File("cert.pem");
  const std::string key = dir.File("key.pem");
  const std::string command =
      "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout " + key + " -out " +
      cert + " >/dev/null 2>&1";
  // A machine without a working openssl skips the test instead of failing it; the file is checked
  // as well as the exit code.
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(cert)) {
    GTEST_SKIP() << "openssl cannot make a test certificate here";
  }
  httplib::SSLServer tls(cert.c_str(), key.c_str());
  ASSERT_TRUE(tls.is_valid());
  tls.Get("/", [](const httplib::Request&, httplib::Response& r) { r.set_content("secret", "text/plain"); });
  // Binding comes first so that the port is known here; listening then blocks and needs a thread
  // of its own.
  const int port = tls.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { tls.listen_after_bind(); });
  while (!tls.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  engine::Runtime runtime;
  WebRequest request("https://127.0.0.1:" + std::to_string(port) + "/", "GET");
  request.Send();
  // The result is not asserted at this point: leaving the test before stop and join would destroy
  // a running thread object, which ends the whole program.
  RunFramesUntil(
      runtime, [&] { return request.IsDone(); }, 30);
  // Stopping makes listen_after_bind return; joining before that would wait forever.
  tls.stop();
  thread.join();
  ASSERT_TRUE(request.IsDone());
  EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
  EXPECT_NE(request.Error().find("certificate"), std::string::npos) << request.Error();
  // The connection is given up before the page is read, so nothing of its body reaches the caller.
  EXPECT_TRUE(request.ResponseText().empty());
}

}  // namespace
