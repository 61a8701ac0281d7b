/*
 * Builds the event configuration from a fake device, a market object and hand-made deployment
 * settings, then checks which values end up in it. Tests change the device first and call Build
 * afterwards, because the configuration reflects the device as it was at that call. The
 * installation id is compared with the file in the temporary folder.
 */
#include "game/app/EventKitConfig.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/kits/events/FakeDeviceManager.h"
#include "game/kits/events/MarketDistributionBehaviour.h"
#include "support/TempDir.h"

using namespace pellora;

namespace {

// An empty component: the configuration needs a non-null component to carry, and nothing here
// depends on its behaviour.
struct Host : engine::Component {};

// Each value is different, so a mix-up of development and production, or of the two app keys,
// shows up as a wrong string.
DeploymentSettings Deployment() {
  DeploymentSettings d;
  d.eventUrlDevelopment = "https://dev.example.test/ev";
  d.eventUrlProduction = "https://prod.example.test/ev";
  d.pingUrlDevelopment = "https://dev.example.test/ping";
  d.pingUrlProduction = "https://prod.example.test/ping";
  d.appKeyAndroid = "android-key";
  d.appKeyIos = "ios-key";
  d.attributionKey = "attribution-key";
  return d;
}

class EventKitConfigTest : public ::testing::Test {
 protected:
  // Initialises the market again on each call, so a country or platform changed between two builds
  // is seen by the second one.
  std::shared_ptr<const EventKitConfig> Build() {
    market.Init(&device);
    return EventKitConfig::GetPrototypeConfig(host, &device, &market, "project", "store-id", Deployment());
  }

  testing_support::TempDir dir;
  engine::Runtime runtime;
  // Uses runtime in its initialiser, so it must stay declared after it.
  Host* host = runtime.CreateScene("s").CreateGameObject("host")->AddComponent<Host>();
  testing_support::FakeDeviceManager device;
  MarketDistributionBehaviour market;
};

}  // namespace

// A development build and the editor both select the development collector; only a device with
// neither flag gets Prod and the production URL.
TEST_F(EventKitConfigTest, BuildKindPicksTheCollector) {
  struct Case {
    bool development, editor, prod;
    const char* url;
  };
  const Case cases[] = {
      {true, false, false, "https://dev.example.test/ev"},
      {false, true, false, "https://dev.example.test/ev"},
      {false, false, true, "https://prod.example.test/ev"},
  };
  for (const Case& c : cases) {
    device.developmentBuild = c.development;
    device.editor = c.editor;
    // Kept in step with the editor flag, so the fake does not describe an editor running as an
    // Android device.
    device.runtimeType = c.editor ? RuntimeType::Editor : RuntimeType::Android;
    auto config = Build();
    EXPECT_EQ(config->Prod, c.prod);
    EXPECT_EQ(config->EventURL, c.url);
  }
}

// Two configurations from the same fixture differ only in the country code, so any other
// difference would come from that code.
TEST_F(EventKitConfigTest, ChinaChangesOnlyTheDistributionFlag) {
  auto worldwide = Build();
  device.countryCode = "CN";
  auto china = Build();
  EXPECT_TRUE(worldwide->WwConfig);
  EXPECT_FALSE(china->WwConfig);
  EXPECT_EQ(china->XAppKey, worldwide->XAppKey);
  EXPECT_EQ(china->EventURL, worldwide->EventURL);
}

TEST_F(EventKitConfigTest, CarriesTheKeysIdsAndEndpoints) {
  auto config = Build();
  EXPECT_EQ(config->Mono, host);
  EXPECT_EQ(config->DeviceManager, &device);
  EXPECT_EQ(config->XAppKey, "android-key");
  EXPECT_EQ(config->AttributionDevKey, "attribution-key");
  EXPECT_EQ(config->PrototypeKey, "project");
  EXPECT_EQ(config->IosAppId, "store-id");
  EXPECT_EQ(config->PingURLDevelopment, "https://dev.example.test/ping");
  EXPECT_EQ(config->PingURLProduction, "https://prod.example.test/ping");
  ASSERT_TRUE(config->InstallationIdProvider);
  EXPECT_EQ(config->InstallationIdProvider->GetInstallationId(), dir.Read("installation_id.dat"));

  // The same deployment holds both keys; changing the target before a new build is enough to
  // switch to the iOS one.
  device.deviceTarget = DeviceTarget::Ios;
  EXPECT_EQ(Build()->XAppKey, "ios-key");
}

// Each call passes one null pointer and keeps the other two valid, so the exception can be tied to
// that argument.
TEST_F(EventKitConfigTest, RefusesMissingArguments) {
  EXPECT_THROW(EventKitConfig::GetPrototypeConfig(nullptr, &device, &market, "p", "s", Deployment()),
               std::invalid_argument);
  EXPECT_THROW(EventKitConfig::GetPrototypeConfig(host, nullptr, &market, "p", "s", Deployment()),
               std::invalid_argument);
  EXPECT_THROW(EventKitConfig::GetPrototypeConfig(host, &device, nullptr, "p", "s", Deployment()),
               std::invalid_argument);
}
