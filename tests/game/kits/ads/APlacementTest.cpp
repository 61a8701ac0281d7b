// The request events' value is written as text into a kept buffer: it must be BaseEvent's JSON.
#include "game/kits/ads/APlacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pellora;

TEST(APlacementEvent, ItsTextIsBaseEventsJson) {
  const std::vector<std::string> names = {"", "shop", R"(quote " back \ slash)", "ctl \x01\n", "Ünïcødé ✓",
                                          "bad \xff byte"};
  for (const std::string& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    for (const AdType type : {AdType::INTERSTITIAL, AdType::REWARD, AdType::BANNER}) {
      std::string written = "prefix";
      AppendBaseEvent(written, name, type, "00000000000000a1" + name);
      EXPECT_EQ(written, "prefix" + BaseEvent(name, type, "00000000000000a1" + name));
    }
  }
}
