/*
 * Checks the mapping between layer names and numbers and the masks built from them. Some slots
 * have fixed names, free ones can be named at run time, and an unknown name or number gives -1 or
 * an empty string instead of an error.
 */
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"

using engine::LayerMask;

TEST(LayerMask, FixedNamesAndMasks) {
  struct Case {
    const char* name;
    int layer;
  };
  const Case cases[] = {{"Default", 0}, {"Ignore Raycast", 2}, {"Walkable", 8}, {"Interactable", 9},
                        {"Player", 10}, {"NoSuchLayer", -1},   {"", -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    if (c.layer >= 0) {
      EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
    }
  }
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");
  // The unknown name adds no bit, which leaves 256 + 1024 = 1280.
  EXPECT_EQ(LayerMask::GetMask({"Walkable", "Player", "NoSuchLayer"}), (1 << 8) | (1 << 10));
  EXPECT_TRUE(LayerMask(LayerMask::kDefaultRaycastLayers).Contains(0));
  EXPECT_FALSE(LayerMask(LayerMask::kDefaultRaycastLayers).Contains(2));
  EXPECT_TRUE(LayerMask(LayerMask::kAllLayers).Contains(31));
}

TEST(LayerMask, GameNamesFreeSlotsOnly) {
  EXPECT_TRUE(LayerMask::SetLayerName(20, "Rails"));
  EXPECT_EQ(LayerMask::NameToLayer("Rails"), 20);
  EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Rails"}), 1 << 20);
  EXPECT_TRUE(LayerMask::SetLayerName(20, "Rails"));     // same name again
  EXPECT_FALSE(LayerMask::SetLayerName(21, "Rails"));    // taken by another layer
  EXPECT_FALSE(LayerMask::SetLayerName(8, "Grass"));     // fixed slot
  EXPECT_FALSE(LayerMask::SetLayerName(32, "Outside"));  // out of range
  EXPECT_FALSE(LayerMask::SetLayerName(22, ""));
  // The refused calls must leave the table as it was: slot 8 keeps its name and Grass maps to no
  // layer.
  EXPECT_EQ(LayerMask::LayerToName(8), "Walkable");
  EXPECT_EQ(LayerMask::NameToLayer("Grass"), -1);
}
