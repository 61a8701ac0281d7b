/*
 * Tests two platform services that answer through a callback in a later frame: the advertising id,
 * which AdvertisingIdUtils caches, and the dependency check of the crash reporting SDK. Each test
 * sets the outcome first, makes the request and then steps the runtime to let the answer arrive.
 */
#include "game/kits/events/AdvertisingIdUtils.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/platform/AdvertisingId.h"
#include "engine/platform/CrashReportingSdk.h"

using pellora::AdvertisingIdUtils;

TEST(AdvertisingIdUtils, AsksThePlatformOnceThenAnswersFromTheCache) {
  engine::Runtime runtime;
  auto& platform = runtime.System<engine::platform::AdvertisingId>();
  platform.SetIdentifierForTesting("ad-id");
  auto& utils = runtime.System<AdvertisingIdUtils>();

  std::vector<std::string> answers;
  auto record = [&](const std::optional<std::string>& id) { answers.push_back(id.value_or("none")); };
  utils.GetAsyncAdvertisingId(record);
  // Joins the pending request: one frame answers both callers, and the platform is asked once.
  utils.GetAsyncAdvertisingId(record);  // while the first is pending
  EXPECT_TRUE(answers.empty()) << "the platform answers in a later frame";
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(answers, (std::vector<std::string>{"ad-id", "ad-id"}));
  EXPECT_EQ(platform.RequestCount(), 1);

  // The platform would now answer none, so a further "ad-id" must come from the cache; no frame is
  // stepped before it is checked.
  platform.SetIdentifierForTesting(std::nullopt);
  utils.GetAsyncAdvertisingId(record);
  EXPECT_EQ(answers.back(), "ad-id");  // at once, from the cache
  EXPECT_EQ(platform.RequestCount(), 1);
}

TEST(AdvertisingIdUtils, LimitedTrackingAnswersNone) {
  engine::Runtime runtime;
  runtime.System<engine::platform::AdvertisingId>().SetIdentifierForTesting(std::nullopt);
  // The outer optional tells whether the callback ran, the inner one holds its answer. Here the
  // outer must be set and the inner empty.
  std::optional<std::optional<std::string>> answer;
  runtime.System<AdvertisingIdUtils>().GetAsyncAdvertisingId([&](const auto& id) { answer = id; });
  runtime.Advance(0.05);
  ASSERT_TRUE(answer);
  EXPECT_FALSE(*answer);
}

TEST(CrashReportingSdk, DependencyCheckAnswersNextFrameWithTheSetOutcome) {
  engine::Runtime runtime;
  auto& sdk = runtime.System<engine::platform::CrashReportingSdk>();
  sdk.SetCheckResultForTesting({engine::platform::DependencyStatus::UnavailableMissing, std::nullopt});
  std::optional<engine::platform::DependencyCheckResult> result;
  sdk.CheckAndFixDependenciesAsync([&](const engine::platform::DependencyCheckResult& r) { result = r; });
  // The callback must not run inside the call itself; the next frame delivers it.
  EXPECT_FALSE(result);
  runtime.Frame(1.0 / 60);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, engine::platform::DependencyStatus::UnavailableMissing);
  EXPECT_STREQ(engine::platform::ToString(result->status), "UnavailableMissing");
  EXPECT_EQ(sdk.DefaultAppName(), "[DEFAULT]");
}
