/*
 * Fixes the exact text form of a request error, line breaks included.
 */
#include "game/kits/base/RequestError.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

TEST(RequestError, TextForm) {
  RequestError error{RequestErrorStatus::HttpError, 503, "HTTP/1.1 503 Service Unavailable", "busy"};
  EXPECT_EQ(
      error.ToString(),
      "Request error :\nstatus : HttpError\nhttpError : 503\ndetail : HTTP/1.1 503 Service Unavailable\n"
      "server detail : busy");
  // With no server detail, the label still appears, followed by nothing.
  RequestError none{RequestErrorStatus::NoInternetConnection, 0, "not internet connection", std::nullopt};
  EXPECT_EQ(
      none.ToString(),
      "Request error :\nstatus : NoInternetConnection\nhttpError : 0\ndetail : not internet connection\n"
      "server detail : ");
}

}  // namespace
}  // namespace pellora
