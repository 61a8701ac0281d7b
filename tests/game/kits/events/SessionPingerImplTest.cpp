/*
 * Drives the session pinger against a local HTTP server and counts the answered requests as the
 * fixture's clock advances. Starting sends a ping at once and then one per interval until the
 * pinger is stopped or its host object is destroyed. A failed ping neither ends the sequence nor
 * adds extra requests.
 */
#include "game/kits/events/SessionPingerImpl.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "game/kits/events/EventKitFixture.h"

using namespace pellora;

namespace {

class SessionPingerTest : public testing_support::EventKitFixture {
 protected:
  // The last argument is the interval in seconds, which the expected counts below are worked out
  // from. The fixture's host must be alive here, as a null host is refused.
  SessionPingerImpl MakePinger(std::string url, DeviceTarget target = DeviceTarget::Android) {
    return SessionPingerImpl(host, "inst-1234", std::move(url), "pellora", target, 10);
  }
};

}  // namespace

TEST_F(SessionPingerTest, PingsEveryTenSecondsWithTheSessionHeaders) {
  SessionPingerImpl pinger = MakePinger(server.Url("/ping"));
  pinger.StartPing();
  // At once, then after 10 and 20 seconds (plus the short time each ping takes).
  Run(25);
  EXPECT_EQ(AnsweredCount("/ping"), 3u);
  for (const auto& request : server.Requests()) {
    ASSERT_EQ(request.path, "/ping");
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "");
    EXPECT_EQ(request.headers.find("X-Installation-Id")->second, "inst-1234");
    EXPECT_EQ(request.headers.find("X-Server-App-Key")->second, "pellora");
    EXPECT_EQ(request.headers.find("X-Device-Type")->second, "android");
    EXPECT_EQ(request.headers.find("X-App-Version")->second, "1.4.2");
    const std::string sdk = request.headers.find("X-Sdk-Version")->second;
    // Compares the last seven characters, the length of "1.00.00"; what comes before them is left
    // open.
    EXPECT_EQ(sdk.substr(sdk.size() - 7), "1.00.00");
  }

  pinger.StopPing();
  EXPECT_FALSE(pinger.IsPinging());
  // The next ping would have been due shortly after 30 seconds; this run goes from 25 to 37 and
  // must add none.
  Run(12);
  EXPECT_EQ(AnsweredCount("/ping"), 3u);
}

TEST_F(SessionPingerTest, StartingTwiceLeavesOneSequence) {
  SessionPingerImpl pinger = MakePinger(server.Url("/ping"));
  pinger.StartPing();
  Run(1);
  pinger.StartPing();
  Run(15);
  // At 0 s from the first start, at 1 s and 11 s from the second; the first sequence would add 10 s.
  EXPECT_EQ(AnsweredCount("/ping"), 3u);
}

TEST_F(SessionPingerTest, FailedPingsAreNotRetriedButTheNextOneComes) {
  // The fixture's collector knows no "/broken": every ping there is answered 404.
  SessionPingerImpl pinger = MakePinger(server.Url("/broken"), DeviceTarget::Ios);
  pinger.StartPing();
  Run(15);
  // Pings at 0 and 10 seconds make two within 15; a retry would raise the count.
  EXPECT_EQ(AnsweredCount("/broken"), 2u);
  EXPECT_TRUE(pinger.IsPinging());
  EXPECT_EQ(server.Requests()[0].headers.find("X-Device-Type")->second, "ios");
}

TEST_F(SessionPingerTest, UnreachableServiceDoesNotStopThePings) {
  const int port = testing_support::LocalHttpServer::ClosedPort();
  SessionPingerImpl pinger = MakePinger("http://127.0.0.1:" + std::to_string(port) + "/ping");
  pinger.StartPing();
  Run(12);
  EXPECT_TRUE(pinger.IsPinging());
}

TEST_F(SessionPingerTest, RefusesANullHostAndUnknownTargets) {
  EXPECT_THROW(SessionPingerImpl(nullptr, "i", "u", "pellora", DeviceTarget::Android, 10),
               std::invalid_argument);
  SessionPingerImpl pinger = MakePinger(server.Url("/ping"), DeviceTarget::NotSupported);
  // The constructor accepts the unsupported target. The refusal comes on starting, and must leave
  // the pinger idle.
  EXPECT_THROW(pinger.StartPing(), std::out_of_range);
  EXPECT_FALSE(pinger.IsPinging());
}

TEST_F(SessionPingerTest, DestroyingTheHostEndsThePings) {
  SessionPingerImpl pinger = MakePinger(server.Url("/ping"));
  pinger.StartPing();
  runtime.DestroyImmediate(&host->gameObject());
  // The fixture's pointer would otherwise still refer to the destroyed object.
  host = nullptr;
  EXPECT_FALSE(pinger.IsPinging());
  Run(12);
  // The ping sent at the start may or may not have been answered before the host went, so both 0
  // and 1 are right.
  EXPECT_LE(AnsweredCount("/ping"), 1u);
}
