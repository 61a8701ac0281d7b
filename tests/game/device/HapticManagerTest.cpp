/*
 * Checks the rate limit on vibrations and the stored on/off switch. The fixture listens to the
 * runtime's device feedback and notes the kind of each vibration that gets through.
 */
#include "game/device/HapticManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/DeviceFeedback.h"
#include "support/TempDir.h"

using namespace pellora;

namespace {

class HapticManagerTest : public ::testing::Test {
 protected:
  HapticManagerTest() {
    runtime.System<engine::platform::DeviceFeedback>().onVibrate.Add(
        [this](const std::string& kind) { vibrations.push_back(kind); });
  }
  testing_support::TempDir dir;
  engine::Runtime runtime;
  std::vector<std::string> vibrations;
};

}  // namespace

TEST_F(HapticManagerTest, EachTypeVibratesAtMostOnceATenthOfASecond) {
  HapticManager haptics;
  haptics.Haptic(HapticType::LightImpact);
  runtime.Advance(0.05);  // too soon for another light one
  haptics.Haptic(HapticType::LightImpact);
  haptics.Haptic(HapticType::MediumImpact);  // its own timer
  runtime.Advance(0.12);
  // 0.17 s after the first light one. The refused call at 0.05 s left no mark in the list.
  haptics.Haptic(HapticType::LightImpact);
  EXPECT_EQ(vibrations, (std::vector<std::string>{"LightImpact", "MediumImpact", "LightImpact"}));

  haptics.ContinuousHaptic(0.5f, 0.5f, 1);
  haptics.ContinuousHaptic(0.5f, 0.5f, 1);
  // Three from above plus one: the second continuous call comes at the same moment and is dropped.
  EXPECT_EQ(vibrations.size(), 4u);
}

TEST_F(HapticManagerTest, SwitchedOffNothingVibratesAndTheSwitchSurvivesARestart) {
  {
    // The inner scope ends this manager, so the next one can know the switch only from the file.
    HapticManager haptics;
    EXPECT_TRUE(haptics.IsHapticOn());
    haptics.DisableHaptic();
    haptics.Haptic(HapticType::Success);
    haptics.ContinuousHaptic(1, 1, 1);
  }
  EXPECT_TRUE(vibrations.empty());
  EXPECT_TRUE(dir.Exists("haptics_data.data"));
  HapticManager restarted;
  EXPECT_FALSE(restarted.IsHapticOn());
  restarted.EnableHaptic();
  restarted.Haptic(HapticType::Success);
  // One entry only: the call made while switched off is not made up for later.
  EXPECT_EQ(vibrations, std::vector<std::string>{"Success"});
}
