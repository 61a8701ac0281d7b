/*
 * Sends real HTTP requests to a local server and runs engine frames until the callbacks arrive.
 * The server's routes cover a good answer, a body of the wrong type, a plain failure and a page
 * that needs a token. The first tests use the basic sender, and the later ones the sender that
 * refreshes its token. In those, a 401 leads to a token request, its answer becomes the client's
 * token, and the call is sent again. Both sides keep their token in the fixture, which is how a
 * test makes them disagree.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/LocalHttpServer.h"
#include "game/kits/base/AsyncJobExecutorBehaviour.h"
#include "game/kits/base/BasicRequestSender.h"
#include "game/kits/base/RefreshTokenRequestSender.h"
#include "game/kits/base/WebRequestRetryWrapper.h"

namespace pellora {

struct Profile {
  std::string name;
  int level = 0;
};
// The JSON library finds this function by argument-dependent lookup, so it has to stay in the
// namespace of Profile. A missing key or a value of the wrong type makes it throw.
void from_json(const nlohmann::json& j, Profile& p) {
  j.at("name").get_to(p.name);
  j.at("level").get_to(p.level);
}

namespace {

using engine::platform::WebRequest;
using testing_support::LocalHttpServer;
using testing_support::RunFramesUntil;

// Collects what the callbacks of one call deliver. Tests pass it by reference into those
// callbacks, so it must outlive the sender's work.
struct Outcome {
  int successes = 0;
  std::optional<std::string> text;
  std::optional<Profile> profile;
  std::optional<RequestError> error;
  // Either kind of callback ends the wait, so an unexpected failure stops a test at once instead
  // of running into the time limit.
  bool Ended() const { return successes > 0 || error.has_value(); }
};

class RequestSenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.server().Get("/profile", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(R"({"name":"Ada","level":7})", "application/json");
    });
    server.server().Get("/garbage", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("<html>oops</html>", "text/html");
    });
    server.server().Get("/missing", [](const httplib::Request&, httplib::Response& r) {
      r.status = 404;
      r.set_content("gone", "text/plain");
    });
    server.server().Get("/private", [this](const httplib::Request& q, httplib::Response& r) {
      // With acceptTokens off even the current token is refused, which lets a test make a refresh
      // useless.
      if (acceptTokens && q.get_header_value("Authorization") == "Bearer " + currentToken) {
        r.set_content(R"({"name":"Bob","level":2})", "application/json");
      } else {
        r.status = 401;
        r.set_content("token expired", "text/plain");
      }
    });
    server.server().Post("/token", [this](const httplib::Request&, httplib::Response& r) {
      if (!issueTokens) {
        r.status = 403;
        return;
      }
      // Issuing a token also changes the one that the private page accepts, so the refreshed
      // client and the server agree from here on.
      currentToken = "fresh";
      r.set_content("fresh", "text/plain");
    });
    // The routes are all in place before the server starts, so no request can meet a missing one.
    server.Start();
    executor = runtime.CreateScene("s").CreateGameObject("jobs")->AddComponent<AsyncJobExecutorBehaviour>();
  }

  std::shared_ptr<WebRequestRetryWrapper> Get(const std::string& path) {
    return std::make_shared<WebRequestRetryWrapper>(
        [url = server.Url(path), this] {
          // The client's token is read each time a request is created, not when the wrapper is
          // built. That is why a replay carries the fresh token where the first try carried the
          // stale one.
          auto request = WebRequest::Get(url);
          request->SetRequestHeader("Authorization", "Bearer " + clientToken);
          return request;
        },
        nullptr, 15, 30, 0);
  }

  AbstractRequestSender::OnFail FailInto(Outcome& outcome) {
    return [&outcome](const RequestError& error) { outcome.error = error; };
  }

  bool RunUntil(const Outcome& outcome) {
    // The limit of 10 keeps a lost callback from hanging the test: the wait then gives up and
    // returns false.
    return RunFramesUntil(
        runtime, [&] { return outcome.Ended(); }, 10);
  }

  LocalHttpServer server;
  engine::Runtime runtime;
  AsyncJobExecutorBehaviour* executor = nullptr;
  std::string currentToken = "first";
  // Differs from the server's token at the start, so the first call to the private page is
  // answered with 401.
  std::string clientToken = "stale";
  // Both switches are atomic because tests set them on their own thread while the route handlers
  // read them on the server's.
  std::atomic<bool> issueTokens{true};
  std::atomic<bool> acceptTokens{true};
};

TEST_F(RequestSenderTest, SuccessReachesTheCallbackOfEachForm) {
  BasicRequestSender sender(executor, AbstractRequestSender::LogLevel::Production, "Profiles");
  Outcome plain, text, typed;
  // The callback's type selects the form of the call: one without arguments, one with the body as
  // text, or a typed one that parses the body first.
  sender.RequestJob(Get("/profile"), AbstractRequestSender::OnSuccess([&] { ++plain.successes; }),
                    FailInto(plain), true);
  sender.RequestJob(Get("/profile"), AbstractRequestSender::OnSuccessText([&](const std::string& body) {
                      ++text.successes;
                      text.text = body;
                    }),
                    FailInto(text), true);
  sender.RequestJob<Profile>(
      Get("/profile"),
      [&](const Profile& p) {
        ++typed.successes;
        typed.profile = p;
      },
      FailInto(typed), true);
  // The three requests are under way together and may end in any order, so the wait covers them
  // all.
  ASSERT_TRUE(RunFramesUntil(
      runtime, [&] { return plain.Ended() && text.Ended() && typed.Ended(); }, 10));
  EXPECT_EQ(plain.successes, 1);
  EXPECT_EQ(text.text, std::optional<std::string>(R"({"name":"Ada","level":7})"));
  ASSERT_TRUE(typed.profile.has_value());
  EXPECT_EQ(typed.profile->name, "Ada");
  EXPECT_EQ(typed.profile->level, 7);
  EXPECT_FALSE(plain.error || text.error || typed.error);
}

TEST_F(RequestSenderTest, ABodyThatIsNotTheTypeFailsAsDataParsing) {
  BasicRequestSender sender(executor, AbstractRequestSender::LogLevel::Production, "Profiles");
  Outcome outcome;
  sender.RequestJob<Profile>(
      Get("/garbage"), [&](const Profile&) { ++outcome.successes; }, FailInto(outcome), true);
  ASSERT_TRUE(RunUntil(outcome));
  ASSERT_TRUE(outcome.error.has_value());
  EXPECT_EQ(outcome.successes, 0);
  // The transfer itself succeeded, so the status is None and the code 200; the failure lies in the
  // parsing alone. The raw body is kept as the server detail.
  EXPECT_EQ(outcome.error->errorStatus, RequestErrorStatus::None);
  EXPECT_EQ(outcome.error->httpError, 200);
  // Only the prefix is fixed, since the rest is left to the parser's own wording.
  EXPECT_EQ(outcome.error->detail.rfind("data parsing error : ", 0), 0u) << outcome.error->detail;
  EXPECT_EQ(outcome.error->serverDetail, std::optional<std::string>("<html>oops</html>"));
}

TEST_F(RequestSenderTest, FailureGoesToOnFailAndIsLoggedInDebug) {
  // Capturing starts before the call, so the line logged on sending is caught too.
  engine::LogCapture log;
  BasicRequestSender sender(executor, AbstractRequestSender::LogLevel::Debug, "Profiles");
  Outcome outcome;
  auto wrapper = Get("/missing");
  sender.RequestJob(wrapper, AbstractRequestSender::OnSuccess([&] { ++outcome.successes; }),
                    FailInto(outcome), true);
  ASSERT_TRUE(RunUntil(outcome));
  EXPECT_EQ(outcome.successes, 0);
  ASSERT_TRUE(outcome.error.has_value());
  EXPECT_EQ(outcome.error->errorStatus, RequestErrorStatus::HttpError);
  EXPECT_EQ(outcome.error->httpError, 404);
  EXPECT_EQ(outcome.error->serverDetail, std::optional<std::string>("gone"));
  // The last argument of the call was true, so the request is disposed once the call has ended;
  // the next test passes false and finds it still usable.
  EXPECT_TRUE(wrapper->Request()->IsDisposed());
  const std::string url = server.Url("/missing");
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "[Profiles] Send request : " + url));
  EXPECT_TRUE(log.Contains(engine::LogType::Error,
                           "[Profiles] Fail request : " + url +
                               "  Error :\nRequest error :\nstatus : HttpError\nhttpError : 404"));
}

TEST_F(RequestSenderTest, ProductionLogsNothingAndKeepsTheRequestWhenAsked) {
  engine::LogCapture log;
  BasicRequestSender sender(executor, AbstractRequestSender::LogLevel::Production, "Profiles");
  Outcome outcome;
  auto wrapper = Get("/missing");
  sender.RequestJob(wrapper, AbstractRequestSender::OnSuccess([&] { ++outcome.successes; }),
                    FailInto(outcome), false);
  ASSERT_TRUE(RunUntil(outcome));
  // Counts lines of both types by the sender's tag, so that output from elsewhere in the engine
  // does not disturb the check.
  EXPECT_EQ(log.Count(engine::LogType::Info, "[Profiles]") + log.Count(engine::LogType::Error, "[Profiles]"),
            0u);
  EXPECT_FALSE(wrapper->Request()->IsDisposed());
}

TEST_F(RequestSenderTest, DestroyedSenderCallsNothing) {
  Outcome outcome;
  {
    BasicRequestSender sender(executor, AbstractRequestSender::LogLevel::Production, "Profiles");
    sender.RequestJob(Get("/profile"), AbstractRequestSender::OnSuccess([&] { ++outcome.successes; }),
                      FailInto(outcome), true);
  }
  // The sender is gone before any frame has run, while the executor and the runtime live on. The
  // outcome lies outside the inner scope so that a late callback would still show in it.
  runtime.Advance(1);
  EXPECT_FALSE(outcome.Ended());
}

// Adds a token-refreshing sender to the same server and routes. Its three hooks create the token
// request, recognise a token error, and store the new token.
class RefreshTokenTest : public RequestSenderTest {
 protected:
  void SetUp() override {
    // This has to come first: it sets the executor passed to the sender below and starts the
    // server whose address the token request uses.
    RequestSenderTest::SetUp();
    sender = std::make_unique<RefreshTokenRequestSender>(executor, AbstractRequestSender::LogLevel::Debug,
                                                         "Account");
    sender->SetRefreshTokenCreatorFunction(
        [url = server.Url("/token")] { return WebRequest::Post(url, "", ""); });
    sender->SetIsTokenErrorFunction([](const IWebRequestRetryWrapper& w) {
      // The request may be null, so that is ruled out before its response code is read. Only a 401
      // counts as a token error.
      return w.Request() != nullptr && w.Request()->ResponseCode() == 401;
    });
    sender->SetOnTokenRequestSuccess([this](const std::string& body) {
      receivedTokens.push_back(body);
      // The replay builds its request from this field, so the new token must be stored before the
      // call is sent again.
      clientToken = body;
    });
  }

  std::unique_ptr<RefreshTokenRequestSender> sender;
  std::vector<std::string> receivedTokens;
};

TEST_F(RefreshTokenTest, TokenErrorRefreshesAndReplaysTheCall) {
  engine::LogCapture log;
  Outcome outcome;
  auto wrapper = Get("/private");
  sender->RequestJob<Profile>(
      wrapper,
      [&](const Profile& p) {
        ++outcome.successes;
        outcome.profile = p;
      },
      FailInto(outcome), true);
  ASSERT_TRUE(RunUntil(outcome));
  ASSERT_FALSE(outcome.error.has_value()) << outcome.error->ToString();
  EXPECT_EQ(outcome.profile->name, "Bob");
  EXPECT_EQ(receivedTokens, std::vector<std::string>{"fresh"});
  // Two calls to the private page and one for a token give the whole path: stale token refused,
  // fresh one issued, replay accepted.
  EXPECT_EQ(server.Count("/private"), 2u);
  EXPECT_EQ(server.Count("/token"), 1u);
  // The replay goes through the same wrapper, whose count therefore continues from 1 to 2.
  EXPECT_EQ(wrapper->currentNumberOfTry(), 2) << "the replay keeps counting";
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "[Account] token Error -> Ask for refresh token"));
}

TEST_F(RefreshTokenTest, AReplayRefusedAgainFailsInsteadOfAskingForever) {
  acceptTokens = false;  // not even a fresh token helps
  Outcome outcome;
  sender->RequestJob(Get("/private"), AbstractRequestSender::OnSuccess([&] { ++outcome.successes; }),
                     FailInto(outcome), true);
  ASSERT_TRUE(RunUntil(outcome));
  // Extra time after the failure would let an unwanted further refresh or replay show up in the
  // counts below.
  runtime.Advance(1);
  ASSERT_TRUE(outcome.error.has_value());
  // After one refresh the second 401 is passed on as the call's own error, which is what ends the
  // loop.
  EXPECT_EQ(outcome.error->httpError, 401);
  EXPECT_EQ(server.Count("/token"), 1u);
  EXPECT_EQ(server.Count("/private"), 2u);
}

TEST_F(RefreshTokenTest, AFailedTokenRequestGoesToTheCallsOnFail) {
  issueTokens = false;
  Outcome outcome;
  sender->RequestJob(Get("/private"),
                     AbstractRequestSender::OnSuccessText([&](const std::string&) { ++outcome.successes; }),
                     FailInto(outcome), true);
  ASSERT_TRUE(RunUntil(outcome));
  EXPECT_EQ(outcome.successes, 0);
  ASSERT_TRUE(outcome.error.has_value());
  // The caller gets the 403 of the token request, not the 401 that set it off, and without a new
  // token the call is not replayed.
  EXPECT_EQ(outcome.error->httpError, 403);
  EXPECT_EQ(server.Count("/private"), 1u);
}

TEST_F(RefreshTokenTest, OtherFailuresAreNotTokenErrors) {
  Outcome outcome;
  sender->RequestJob(Get("/missing"), AbstractRequestSender::OnSuccess([&] { ++outcome.successes; }),
                     FailInto(outcome), true);
  ASSERT_TRUE(RunUntil(outcome));
  ASSERT_TRUE(outcome.error.has_value());
  EXPECT_EQ(outcome.error->httpError, 404);
  // A 404 does not satisfy the token-error hook, so it reaches the caller directly and no token is
  // requested.
  EXPECT_EQ(server.Count("/token"), 0u);
}

}  // namespace
}  // namespace pellora
