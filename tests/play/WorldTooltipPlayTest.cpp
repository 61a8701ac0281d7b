// The hint over world 1's selector, as a player who has just arrived sees it: it pops up over the gate at
// once, stays a moment and fades away, and after its pause it comes back.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "PlayScreenshot.h"
#include "support/TempDir.h"


namespace {

using play_test::CanDraw;
using play_test::Shot;
using play_test::TakeScreenshot;


// The tooltip's dark band over the snow, in the box above the selector's gate (the camera settles in the
// first seconds, so the box holds where the band stands early and later).
constexpr std::array<int, 3> kBand{71, 63, 95};
int Band(const Shot& shot) {
  return shot.Count(280, 150, 840, 320, kBand, 14);
}

}  // namespace

TEST(WorldTooltipPlay, TheSelectorsHintPopsUpFadesAwayAndComesBackAfterItsPause) {
  if (!CanDraw()) GTEST_SKIP() << "no display and no Xvfb to draw on";
  testing_support::TempDir dir(false);
  struct Moment {
    double seconds;
    bool shown;
  };
  // The first play starts as the world appears (at about 0.6 s) and lasts 3.2 s; the pause 2 s.
  for (const Moment& m : {Moment{1.2, true}, Moment{4.6, false}, Moment{6.6, true}}) {
    Shot shot;
    ASSERT_TRUE(TakeScreenshot(dir, "--world 1 --seconds " + std::to_string(m.seconds), shot));
    ASSERT_EQ(shot.width, 1280);
    if (m.shown) {
      EXPECT_GT(Band(shot), 3000) << "at " << m.seconds << " s";
    } else {
      EXPECT_LT(Band(shot), 300) << "at " << m.seconds << " s";
    }
  }
}
