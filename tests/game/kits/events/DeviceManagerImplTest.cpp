/*
 * Checks how device facts come out of the device manager, how screen sizes and densities are
 * sorted into classes, and which pairs of runtime and store a market accepts. The facts, the
 * screen size and the fatal error flag are static state shared by the whole test process. Tests on
 * the fixture are cleaned up by its TearDown; the plain ones that change shared state put it back
 * themselves. The market tests use a fake device manager, so that they can pick a runtime and a
 * country directly.
 */
#include "game/kits/events/DeviceManagerImpl.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Screen.h"
#include "game/kits/events/DeviceModule.h"
#include "game/kits/events/FakeDeviceManager.h"
#include "game/kits/events/MarketDistributionBehaviour.h"

using namespace pellora;
using engine::platform::DeviceFacts;
using engine::platform::DeviceInfo;

namespace {

class DeviceFactsTest : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so the facts of one test do not reach the next.
  void TearDown() override {
    DeviceInfo::ResetFacts();
    engine::Screen::Reset();
    engine::platform::Application::ResetInfo();
    engine::platform::Application::ClearFatalError();
  }
  // The country is worked out from the locale so that the two agree: "fr_FR.UTF-8" gives "FR".
  void SetLocale(const std::string& locale, float dpi = 96) {
    DeviceFacts facts;
    facts.model = "Pixel 7";
    facts.locale = locale;
    facts.countryCode = DeviceInfo::CountryOfLocale(locale);
    facts.osApiLevel = "33";
    facts.screenDpi = dpi;
    DeviceInfo::SetFacts(facts);
  }
};

}  // namespace

TEST_F(DeviceFactsTest, ModuleReadsModelAndLocaleCountry) {
  SetLocale("fr_FR.UTF-8");
  auto device = DeviceModule().ProvideDeviceManager();
  EXPECT_EQ(device->GetDeviceType(), "Pixel 7");
  EXPECT_EQ(device->GetDeviceCountryCode(), "FR");
  // The encoding after the dot is dropped and the underscore becomes a hyphen.
  EXPECT_EQ(device->GetLangCode(), "fr-FR");
  EXPECT_EQ(device->GetDeviceCountryName(), "France");
  EXPECT_EQ(device->GetDeviceVersion(), "33");
  EXPECT_EQ(device->GetRuntimeType(), RuntimeType::Android);
  EXPECT_EQ(device->GetDeviceTarget(), DeviceTarget::Android);
  EXPECT_FALSE(device->IsEditor());
}

TEST_F(DeviceFactsTest, LocaleWithoutCountryGivesBareLanguageAndWorldwide) {
  SetLocale("fr");
  auto device = DeviceModule().ProvideDeviceManager();
  EXPECT_EQ(device->GetDeviceCountryCode(), "");
  EXPECT_EQ(device->GetLangCode(), "fr");
  // No region: the name of the United States, as for any code that is not a region.
  EXPECT_EQ(device->GetDeviceCountryName(), "United States");

  MarketDistributionBehaviour market(StoreDistribution::Google);
  // Android with the Google store is an accepted pair, so Init passes and the country decides the
  // result.
  market.Init(device.get());
  EXPECT_EQ(market.GetCountryDistribution(), CountryDistribution::WorldWide);
}

TEST_F(DeviceFactsTest, KitLanguageCodesAndUnknownRegions) {
  SetLocale("he_IL.UTF-8");
  // Hebrew comes out under its older code "iw", not the "he" of the locale.
  EXPECT_EQ(DeviceModule().ProvideDeviceManager()->GetLangCode(), "iw-IL");
  EXPECT_EQ(DeviceManagerImpl("x", "ZZ").GetDeviceCountryName(), "United States");
  EXPECT_EQ(DeviceManagerImpl("x", "cn").GetDeviceCountryCode(), "CN");
  EXPECT_EQ(DeviceInfo::CountryOfLocale("C"), "");
  EXPECT_EQ(DeviceInfo::CountryOfLocale("POSIX"), "");
  EXPECT_EQ(DeviceInfo::CountryOfLocale("pt-br"), "BR");
}

TEST_F(DeviceFactsTest, UnreadableSystemLevelIsZero) {
  SetLocale("en_US");
  DeviceFacts facts = DeviceInfo::Facts();
  // Not a whole number, so the version falls back to "0" instead of keeping the leading 6.
  facts.osApiLevel = "6.1-rc";
  DeviceInfo::SetFacts(facts);
  EXPECT_EQ(DeviceManagerImpl("x", "US").GetDeviceVersion(), "0");
}

TEST(DeviceManagerImpl, ScreenRatioBySides) {
  struct Case {
    int width, height;
    ScreenRatio expected;
  };
  // The long side over the short one decides, whichever is the width: 2340/1080 is about 2.17,
  // 1920/1080 about 1.78 and 2048/1536 about 1.33.
  const Case cases[] = {
      {1080, 2340, ScreenRatio::ratio_18_9}, {1536, 2048, ScreenRatio::ratio_4_3},
      {1080, 1920, ScreenRatio::ratio_16_9}, {2340, 1080, ScreenRatio::ratio_18_9},
      {1000, 1700, ScreenRatio::ratio_16_9},  // exactly 1.7 is no longer 4:3
      {1000, 1900, ScreenRatio::ratio_18_9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeviceManagerImpl::RatioOf(c.width, c.height), c.expected) << c.width << "x" << c.height;
  }
  engine::Screen::SetSize(2340, 1080);
  DeviceManagerImpl device("x", "");
  EXPECT_EQ(device.GetScreenRatio(), ScreenRatio::ratio_18_9);
  EXPECT_TRUE(device.IsLandscape());
  // The same device object answers differently after the reset, so it reads the screen at each
  // call.
  engine::Screen::Reset();
  EXPECT_FALSE(device.IsLandscape());
}

TEST(DeviceManagerImpl, ScreenQualityByDensity) {
  // Both limits belong to the lower class: 400 is still Average and 200 is already Poor.
  EXPECT_EQ(DeviceManagerImpl::QualityOf(401), ScreenQuality::Good);
  EXPECT_EQ(DeviceManagerImpl::QualityOf(400), ScreenQuality::Average);
  EXPECT_EQ(DeviceManagerImpl::QualityOf(201), ScreenQuality::Average);
  EXPECT_EQ(DeviceManagerImpl::QualityOf(200), ScreenQuality::Poor);
}

TEST(MarketDistributionBehaviour, RuntimeAndStoreMustMatch) {
  struct Case {
    RuntimeType runtime;
    StoreDistribution store;
    bool valid;
  };
  const Case cases[] = {
      {RuntimeType::Android, StoreDistribution::Google, true},
      {RuntimeType::Android, StoreDistribution::Apple, false},
      {RuntimeType::Ios, StoreDistribution::Apple, true},
      {RuntimeType::Ios, StoreDistribution::Google, false},
      {RuntimeType::Editor, StoreDistribution::Google, true},
      {RuntimeType::Editor, StoreDistribution::Apple, true},
      {RuntimeType::NotSupported, StoreDistribution::Google, false},
  };
  for (const Case& c : cases) {
    testing_support::FakeDeviceManager device;
    device.runtimeType = c.runtime;
    MarketDistributionBehaviour market(c.store);
    // A new capture for each case, so an error logged by an earlier case cannot satisfy this one.
    engine::LogCapture log;
    if (c.valid) {
      EXPECT_NO_THROW(market.Init(&device));
      EXPECT_FALSE(engine::platform::Application::FatalErrorReported());
    } else {
      try {
        market.Init(&device);
        ADD_FAILURE() << "accepted runtime " << static_cast<int>(c.runtime);
      } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), MarketDistributionBehaviour::InvalidConfigurationMessage);
      }
      EXPECT_TRUE(log.Contains(engine::LogType::Error, "Impossible runTime type and storeDistribution"));
      EXPECT_TRUE(engine::platform::Application::FatalErrorReported());
      // The flag outlives the case; left set, it would fail the next valid one.
      engine::platform::Application::ClearFatalError();
    }
  }
}

TEST(MarketDistributionBehaviour, ChinaByCountryCode) {
  testing_support::FakeDeviceManager device;
  MarketDistributionBehaviour market;
  device.countryCode = "CN";
  market.Init(&device);
  EXPECT_EQ(market.GetCountryDistribution(), CountryDistribution::China);
  // Changed after Init and without a second one: the market asks the device again at each call, so
  // the device must outlive it.
  device.countryCode = "FR";
  EXPECT_EQ(market.GetCountryDistribution(), CountryDistribution::WorldWide);
}
