/*
 * Drives a retrying request wrapper through success, retry, time-out, abort and offline paths,
 * then checks its final status, its number of tries and the error that NetworkUtils derives from
 * it. The fixture starts a local HTTP server with one route per behaviour and runs the wrapper's
 * sequence on a host component while the test steps frames. Base tests measure time-outs on the
 * game clock, so a limit of 15 seconds passes quickly; the wall-clock fixture restores the real
 * clock and makes the game outrun it.
 */
#include "game/kits/base/WebRequestRetryWrapper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/LocalHttpServer.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/WebRequestSystem.h"
#include "game/kits/base/NetworkUtils.h"

namespace pellora {
namespace {

using engine::platform::WebRequest;
using testing_support::LocalHttpServer;
using testing_support::RunFramesUntil;

struct Host : engine::Component {};

// Runs SendWebRequest to its end on a host component, as the senders and the event kit do.
engine::Sequence Send(WebRequestRetryWrapper* wrapper, bool* ended) {
  // The sequence lives across frames and holds raw pointers, so the wrapper and the flag must
  // outlive it.
  engine::Sequence send = wrapper->SendWebRequest();
  co_await std::move(send);
  *ended = true;
}

class WebRequestRetryWrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.server().Post("/ok", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("{}", "application/json");
    });
    server.server().Post("/busy", [](const httplib::Request&, httplib::Response& r) {
      r.status = 503;
      r.set_content("busy", "text/plain");
    });
    server.server().Post("/missing", [](const httplib::Request&, httplib::Response& r) {
      r.status = 404;
      r.set_content("no such route", "text/plain");
    });
    server.server().Post("/flaky", [this](const httplib::Request&, httplib::Response& r) {
      // The first call raises the counter to 1 and gets 500; later calls get 200. The counter is
      // atomic because the handler runs on a server thread.
      r.status = ++flakyCalls == 1 ? 500 : 200;
    });
    // Answers once the game has run past every game-time limit (however slowly a loaded machine steps
    // it), or after 10 s.
    server.server().Post("/slow", [this](const httplib::Request&, httplib::Response& r) {
      // The deadline uses real time, so a test that fails to set the flag cannot block the server
      // for good.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!gamePastTheLimits && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      r.set_content("{}", "application/json");
    });
    // Holds the request open without an answer, so the wrapper's own limits or an abort must end
    // it.
    server.server().Post("/hang",
                         [this](const httplib::Request&, httplib::Response&) { server.HangUntilReleased(); });
    server.Start();
    host = runtime.CreateScene("s").CreateGameObject("host")->AddComponent<Host>();
  }

  std::unique_ptr<WebRequestRetryWrapper> Wrapper(const std::string& url, int perTry, int total,
                                                  int maxRetry) {
    // The factory captures url by value because it can be called after this function has returned.
    // The null predicate leaves the built-in retry rule in force, which repeats a 503 but not a
    // 404.
    return std::make_unique<WebRequestRetryWrapper>(
        [url] {
          auto request = WebRequest::Post(url, "{}", "application/json");
          return request;
        },
        nullptr, perTry, total, maxRetry);
  }

  // Sends and runs frames until the wrapper is done; returns the game seconds it took.
  double SendToEnd(WebRequestRetryWrapper& wrapper, double maxGameSeconds = 40) {
    bool ended = false;
    const double start = engine::Time::TimeSinceStart();
    host->StartSequence(Send(&wrapper, &ended));
    // The default cap of 40 game seconds lies above the 30-second total limit used here, so a
    // wrapper that keeps its limits ends first.
    EXPECT_TRUE(RunFramesUntil(
        runtime, [&] { return ended; }, maxGameSeconds));
    return engine::Time::TimeSinceStart() - start;
  }

  // Declared first, so the game clock is in place before the server and runtime are built and
  // stays until both are gone.
  testing_support::ScopedGameClockTimeouts gameClockTimeouts;
  std::atomic<bool> gamePastTheLimits{false};  // set by the high-speed runs; read by the server's thread
  LocalHttpServer server;
  engine::Runtime runtime;
  Host* host = nullptr;
  std::atomic<int> flakyCalls{0};
};

TEST_F(WebRequestRetryWrapperTest, SuccessIsNone) {
  auto wrapper = Wrapper(server.Url("/ok"), 15, 30, 0);
  SendToEnd(*wrapper);
  EXPECT_EQ(wrapper->requestStatus(), RequestErrorStatus::None);
  // The first send already counts as try 1.
  EXPECT_EQ(wrapper->currentNumberOfTry(), 1);
  EXPECT_FALSE(wrapper->TimedOut());
}

TEST_F(WebRequestRetryWrapperTest, ServerFailureIsRetriedUpToMaxAutoRetrySends) {
  auto wrapper = Wrapper(server.Url("/busy"), 15, 30, 3);
  const double took = SendToEnd(*wrapper);
  // The maximum of 3 counts all sends, not the extra ones. Three sends have two waits of one
  // second between them, hence the lower bound of 2.0 on the time taken.
  EXPECT_EQ(server.Count("/busy"), 3u);
  EXPECT_EQ(wrapper->currentNumberOfTry(), 3);
  EXPECT_GE(took, 2.0) << "one second between tries";
  EXPECT_EQ(wrapper->requestStatus(), RequestErrorStatus::HttpError);
  RequestError error = NetworkUtils::GetErrorFromFailedRequest(*wrapper);
  EXPECT_EQ(error.httpError, 503);
  EXPECT_EQ(error.detail, "HTTP/1.1 503 Service Unavailable");
}

TEST_F(WebRequestRetryWrapperTest, ARetryCanSucceed) {
  auto wrapper = Wrapper(server.Url("/flaky"), 15, 30, 3);
  SendToEnd(*wrapper);
  EXPECT_EQ(wrapper->requestStatus(), RequestErrorStatus::None);
  // Try 1 gets 500 and try 2 gets 200, so one of the three permitted sends stays unused, and the
  // earlier failure leaves no trace in the status.
  EXPECT_EQ(wrapper->currentNumberOfTry(), 2);
}

TEST_F(WebRequestRetryWrapperTest, MaxAutoRetryZeroOrOneSendsOnce) {
  for (int maxRetry : {0, 1}) {
    auto wrapper = Wrapper(server.Url("/busy"), 15, 30, maxRetry);
    SendToEnd(*wrapper);
    EXPECT_EQ(wrapper->currentNumberOfTry(), 1) << maxRetry;
    EXPECT_EQ(wrapper->requestStatus(), RequestErrorStatus::HttpError);
  }
  // Both passes share the server: one send with a maximum of 0 plus one with a maximum of 1 makes
  // 2.
  EXPECT_EQ(server.Count("/busy"), 2u);
}

TEST_F(WebRequestRetryWrapperTest, ClientErrorIsNotRetriedAndKeepsTheBody) {
  auto wrapper = std::make_unique<WebRequestRetryWrapper>(
      [url = server.Url("/missing")] { return WebRequest::Post(url, "{}", "application/json"); }, nullptr, 15,
      30, 3);
  SendToEnd(*wrapper);
  // Three sends were allowed, but a 404 ends the call after the first.
  EXPECT_EQ(server.Count("/missing"), 1u);
  RequestError error = NetworkUtils::GetErrorFromFailedRequest(*wrapper);
  EXPECT_EQ(error.errorStatus, RequestErrorStatus::HttpError);
  EXPECT_EQ(error.httpError, 404);
  // The response body goes into serverDetail, apart from the detail text.
  EXPECT_EQ(error.serverDetail, std::optional<std::string>("no such route"));
}

TEST_F(WebRequestRetryWrapperTest, JsonPostHasNoResponseBuffer) {
  auto wrapper = std::make_unique<WebRequestRetryWrapper>(
      [url = server.Url("/missing")] { return NetworkUtils::CreateJsonPostRequest(url, "{\"a\":\"é\"}"); },
      nullptr, 15, 30, 0);
  SendToEnd(*wrapper);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].body, "{\"a\":\"é\"}");
  EXPECT_EQ(server.Requests()[0].headers.find("Content-Type")->second, "application/json");
  // The route did send the body "no such route", but a request from CreateJsonPostRequest keeps
  // none of it, so the error has no server detail. The same route with WebRequest::Post does yield
  // the text.
  EXPECT_EQ(NetworkUtils::GetErrorFromFailedRequest(*wrapper).serverDetail, std::nullopt);
}

TEST_F(WebRequestRetryWrapperTest, ServerThatNeverAnswersTimesOutAfterTheTry) {
  auto wrapper = Wrapper(server.Url("/hang"), WebRequestRetryWrapper::UnimportantRequestTimeout,
                         WebRequestRetryWrapper::StandardRequestTimeout, 0);
  const double took = SendToEnd(*wrapper);
  // The per-try limit is the smaller of the two here, so it ends the call before the total limit
  // is reached.
  EXPECT_NEAR(took, 15.0, 0.1);
  EXPECT_TRUE(wrapper->TimedOut());
  EXPECT_EQ(wrapper->requestStatus(), RequestErrorStatus::TimeOut);
  EXPECT_EQ(NetworkUtils::GetErrorFromFailedRequest(*wrapper).detail, "the request has timed out");
  EXPECT_EQ(server.Count("/hang"), 1u);
}

TEST_F(WebRequestRetryWrapperTest, TotalTimeoutEndsTheCall) {
  // The limits are reversed: 30 seconds per try but 5 in total, so the total cuts the first try
  // short.
  auto wrapper = Wrapper(server.Url("/hang"), 30, 5, 0);
  const double took = SendToEnd(*wrapper);
  EXPECT_NEAR(took, 5.0, 0.1);
  EXPECT_TRUE(wrapper->TimedOut());
  EXPECT_EQ(wrapper->requestStatus(), RequestErrorStatus::TimeOut);
}

TEST_F(WebRequestRetryWrapperTest, ClosedPortIsANetworkError) {
  // Nothing listens on this port, so the connection itself fails and there is no HTTP status to
  // judge.
  auto wrapper =
      Wrapper("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/ev", 15, 30, 3);
  SendToEnd(*wrapper);
  EXPECT_EQ(wrapper->requestStatus(), RequestErrorStatus::NetworkError);
  EXPECT_EQ(wrapper->currentNumberOfTry(), 1) << "connection errors are not retried";
}

TEST_F(WebRequestRetryWrapperTest, NoInternetEndsWithoutReachingTheServer) {
  // Makes the platform report no connection until the end of the test.
  engine::platform::Reachability::ScopedOverride offline(false);
  auto wrapper = Wrapper(server.Url("/ok"), 15, 30, 3);
  EXPECT_FALSE(wrapper->IsConnectedToInternet());
  SendToEnd(*wrapper);
  EXPECT_EQ(wrapper->requestStatus(), RequestErrorStatus::NoInternetConnection);
  RequestError error = NetworkUtils::GetErrorFromFailedRequest(*wrapper);
  // Zero stands for no HTTP status, since nothing was sent.
  EXPECT_EQ(error.httpError, 0);
  EXPECT_EQ(error.detail, "not internet connection");
  EXPECT_EQ(server.ArrivalCount(), 0u);
}

TEST_F(WebRequestRetryWrapperTest, AbortWhileWaitingCancels) {
  auto wrapper = Wrapper(server.Url("/hang"), 15, 30, 0);
  bool ended = false;
  host->StartSequence(Send(wrapper.get(), &ended));
  // Waits until the server holds the request, so that the abort hits one in flight.
  RunFramesUntil(
      runtime, [&] { return server.Count("/hang") == 1; }, 5);
  wrapper->Abort();
  // A single frame must be enough for the sequence to notice the abort and end.
  runtime.Frame(1.0 / 60.0);
  EXPECT_TRUE(ended);
  EXPECT_EQ(wrapper->requestStatus(), RequestErrorStatus::Canceled);
  EXPECT_EQ(NetworkUtils::GetErrorFromFailedRequest(*wrapper).detail, "request has been cancel");
}

TEST_F(WebRequestRetryWrapperTest, AbortBetweenRetriesCancels) {
  auto wrapper = Wrapper(server.Url("/busy"), 15, 30, 3);
  bool ended = false;
  host->StartSequence(Send(wrapper.get(), &ended));
  // Stops as soon as the first try has its 503, before the one-second wait is over.
  RunFramesUntil(
      runtime, [&] { return wrapper->Request()->IsDone(); }, 5);
  runtime.Advance(0.1);  // now in the second's wait before the retry
  wrapper->Abort();
  RunFramesUntil(
      runtime, [&] { return ended; }, 5);
  EXPECT_EQ(wrapper->requestStatus(), RequestErrorStatus::Canceled);
  // Still one send: the abort during the wait kept the second try from going out.
  EXPECT_EQ(server.Count("/busy"), 1u);
}

TEST_F(WebRequestRetryWrapperTest, ABodyThePlatformCannotProcessIsAFailure) {
  // The responder decides the result, so the request fails with a processing error whatever the
  // /ok route would answer.
  runtime.System<engine::platform::WebRequestSystem>().SetResponder([](const WebRequest&) {
    engine::platform::WebResponse response;
    response.error = engine::platform::WebRequestError::DataProcessing;
    response.errorText = "bad content encoding";
    return response;
  });
  auto wrapper = Wrapper(server.Url("/ok"), 15, 30, 0);
  SendToEnd(*wrapper);
  // Accepts whichever failure status the wrapper picks; what matters is that it is not reported as
  // success and that the platform's text survives.
  EXPECT_NE(wrapper->requestStatus(), RequestErrorStatus::None);
  EXPECT_EQ(NetworkUtils::GetErrorFromFailedRequest(*wrapper).detail, "bad content encoding");
}

// A headless run steps the game hundreds of times faster than real time; the server still answers in
// real time. Frames of a third of a second (the longest the runtime takes) with a millisecond of real
// time each: a game-clock limit of 15 or 30 seconds would be over within 100 ms.
class WallClockTimeoutsTest : public WebRequestRetryWrapperTest {
 protected:
  void SetUp() override {
    WebRequestRetryWrapperTest::SetUp();
    // Has to run after the fixture's members are built, because gameClockTimeouts has by then
    // switched the time-outs to the game clock.
    engine::platform::Clock::ResetMonotonicSource();  // the real clock, as in the game
  }

  // The same send measured on both clocks, which drift far apart in these runs.
  struct Took {
    double gameSeconds;
    double realSeconds;
  };
  Took SendAtHighSpeed(WebRequestRetryWrapper& wrapper) {
    bool ended = false;
    const double gameStart = engine::Time::TimeSinceStart();
    const auto realStart = std::chrono::steady_clock::now();
    host->StartSequence(Send(&wrapper, &ended));
    // With at least 1 ms per frame the cap allows 20 real seconds or more, which is longer than
    // the 10 seconds after which /slow answers anyway.
    for (int frame = 0; frame < 20000 && !ended; ++frame) {
      runtime.Frame(1.0 / 3.0);
      // Releases the /slow handler one game second beyond the total limit, so its answer arrives
      // after a game-clock limit would already have ended the call.
      if (engine::Time::TimeSinceStart() - gameStart > WebRequestRetryWrapper::StandardRequestTimeout + 1)
        gamePastTheLimits = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(ended);
    return {engine::Time::TimeSinceStart() - gameStart,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count()};
  }
};

TEST_F(WallClockTimeoutsTest, ASlowAnswerArrivesWhileTheGameRunsFast) {
  auto wrapper = Wrapper(server.Url("/slow"), WebRequestRetryWrapper::UnimportantRequestTimeout,
                         WebRequestRetryWrapper::StandardRequestTimeout, 0);
  const Took took = SendAtHighSpeed(*wrapper);
  EXPECT_GT(took.gameSeconds, WebRequestRetryWrapper::StandardRequestTimeout)
      << "the game ran past every limit in game time";
  // Success although game time exceeded the limits shows that they are measured in real time.
  EXPECT_EQ(wrapper->requestStatus(), RequestErrorStatus::None);
  EXPECT_FALSE(wrapper->TimedOut());
  EXPECT_EQ(server.Count("/slow"), 1u);
}

TEST_F(WallClockTimeoutsTest, TheSecondBeforeARetryIsARealSecond) {
  auto wrapper = Wrapper(server.Url("/flaky"), 15, 30, 3);
  const Took took = SendAtHighSpeed(*wrapper);
  EXPECT_EQ(wrapper->requestStatus(), RequestErrorStatus::None);
  EXPECT_EQ(wrapper->currentNumberOfTry(), 2);
  EXPECT_GE(took.realSeconds, 1.0);
  // One real second holds up to about 1000 of these frames, or some 333 game seconds, so the wait
  // for the retry alone carries the game past the limit.
  EXPECT_GT(took.gameSeconds, WebRequestRetryWrapper::StandardRequestTimeout);
}

TEST_F(WebRequestRetryWrapperTest, CustomPredicateDecidesRetries) {
  int asked = 0;
  // The predicate replaces the built-in rule: it repeats a 404 and is not held back by the maximum
  // of 0. After try 1 it sees 1 < 2 and asks for another send; after try 2 it sees 2 < 2 and
  // stops, so it is asked twice for two sends.
  WebRequestRetryWrapper wrapper(
      [url = server.Url("/missing")] { return WebRequest::Post(url, "{}", "application/json"); },
      [&asked](const WebRequestRetryWrapper& w) {
        ++asked;
        return w.currentNumberOfTry() < 2;
      },
      15, 30, 0);
  SendToEnd(wrapper);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(server.Count("/missing"), 2u);
  EXPECT_EQ(wrapper.requestStatus(), RequestErrorStatus::HttpError);
}

}  // namespace
}  // namespace pellora
