/*
 * Checks that a URL table picks one of four addresses per key from two flags, production and
 * worldwide, that the first pack added under a key wins, and that an unknown key throws.
 */
#include "game/kits/base/UrlLibrary.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pellora {
namespace {

// The order of the fields matters: ww dev, ww prod, cn dev, cn prod.
const UrlPack kEvents{"https://ww-dev/ev", "https://ww-prod/ev", "https://cn-dev/ev", "https://cn-prod/ev"};

TEST(UrlLibrary, PicksTheUrlOfTheBuildAndDistribution) {
  struct Case {
    bool prod;
    bool ww;
    const char* url;
  };
  for (const Case& c : {Case{true, true, "https://ww-prod/ev"}, Case{true, false, "https://cn-prod/ev"},
                        Case{false, true, "https://ww-dev/ev"}, Case{false, false, "https://cn-dev/ev"}}) {
    UrlLibrary library(std::map<std::string, UrlPack>{{"events", kEvents}}, c.prod, c.ww);
    EXPECT_EQ(library.GetUrl("events"), c.url) << c.prod << c.ww;
  }
}

TEST(UrlLibrary, KeepsTheFirstPackOfAKeyAndRefusesUnknownKeys) {
  UrlLibrary library(std::nullopt, false, true);
  library.AddManagedUrl("events", kEvents);
  library.AddManagedUrl("events", UrlPack{"other", "other", "other", "other"});
  EXPECT_EQ(library.GetUrl("events"), "https://ww-dev/ev");
  try {
    library.GetUrl("ping");
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    // rfind from position 0 matches only at the start, so this is a prefix test; the message goes
    // on to list the known keys.
    EXPECT_EQ(std::string(e.what()).rfind("Unknown ManagedUrl key - {\"events\" : [", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace pellora
