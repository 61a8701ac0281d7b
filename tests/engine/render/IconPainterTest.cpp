/*
 * Checks how icons are painted and how they are kept for drawing: a painter lays shapes into a
 * pixel image, and a registry gives each named picture a cell of one atlas. Shapes are measured in
 * fractions of the picture, so the pixels sampled here follow from the painted size. Registering a
 * picture hands over a paint function, which runs when the atlas is asked for.
 */
#include "engine/render/IconPainter.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteRegistry.h"

using engine::IconPainter;
using engine::PixelImage;
using engine::SpriteRegistry;

TEST(IconPainter, LaysShapesInOrderWithAnOutlineAroundThem) {
  const PixelImage picture = IconPainter()
                                 .Outline(0.05f, {0, 0, 0, 1})
                                 .Circle({0.5f, 0.5f}, 0.3f, {1, 0, 0, 1})
                                 .DetailsFollow()
                                 .Box({0.5f, 0.5f}, {0.05f, 0.05f}, 45, 0.0f, {0, 0, 1, 1})
                                 .Paint(64);
  ASSERT_EQ(picture.width, 64);
  EXPECT_EQ(picture.At(32, 32), glm::u8vec4(0, 0, 255, 255)) << "the later shape lies on top";
  EXPECT_EQ(picture.At(32, 20), glm::u8vec4(255, 0, 0, 255));
  // At 64 pixels the circle's radius is 0.3 * 64 = 19.2 and the outline adds 0.05 * 64 = 3.2, so
  // 21 pixels from the centre falls between 19.2 and 22.4.
  EXPECT_EQ(picture.At(32, 32 - 21), glm::u8vec4(0, 0, 0, 255)) << "the outline runs just outside";
  EXPECT_EQ(picture.At(2, 2).a, 0) << "the corners stay clear";
  // The edge is antialiased: some pixel on the way out is partly covered.
  bool partial = false;
  for (int x = 32; x < 64; ++x) partial |= picture.At(x, 32).a > 0 && picture.At(x, 32).a < 255;
  EXPECT_TRUE(partial);
  EXPECT_TRUE(IconPainter().Paint(0).empty());
}

TEST(SpriteRegistry, PaintsPicturesOnlyWhenTheAtlasIsFirstAskedFor) {
  SpriteRegistry sprites;
  int painted = 0;
  sprites.RegisterPicture("Coin", [&painted] {
    ++painted;
    return IconPainter().Circle({0.5f, 0.5f}, 0.5f, {1, 1, 0, 1}).Paint(SpriteRegistry::kCellSize);
  });
  sprites.Register("Coin", {1, 1, 0, 1}, "C");
  ASSERT_TRUE(sprites.Find("Coin")->picture) << "a later style keeps the picture's cell";
  EXPECT_EQ(painted, 0);
  const PixelImage& atlas = sprites.atlas();
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(atlas.width, SpriteRegistry::kAtlasSize);
  const int half = SpriteRegistry::kCellSize / 2;
  EXPECT_EQ(atlas.At(half, half), glm::u8vec4(255, 255, 0, 255));
  const std::uint64_t revision = sprites.atlasRevision();
  sprites.atlas();
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(sprites.atlasRevision(), revision) << "nothing new, nothing uploaded again";

  // The cell's rectangle, lower-left corner first, as the glyph atlas gives them.
  const engine::SpriteStyle* coin = sprites.Find("Coin");
  const float cell = static_cast<float>(SpriteRegistry::kCellSize) / SpriteRegistry::kAtlasSize;
  // The first cell takes the atlas's top rows and v grows downward, so the lower edge has the
  // larger v.
  EXPECT_FLOAT_EQ(coin->uvMin.y, cell);
  EXPECT_FLOAT_EQ(coin->uvMax.y, 0.0f);
}

TEST(SpriteRegistry, RefusesPicturesOnceTheAtlasIsFull) {
  SpriteRegistry sprites;
  const int cells = (SpriteRegistry::kAtlasSize / SpriteRegistry::kCellSize) *
                    (SpriteRegistry::kAtlasSize / SpriteRegistry::kCellSize);
  // Empty paint functions will do, because this test does not ask for the atlas and so none of
  // them is run.
  for (int i = 0; i < cells; ++i) ASSERT_TRUE(sprites.RegisterPicture("p" + std::to_string(i), {}));
  // Registered as a plain style first, so that the name can be found after its picture is refused.
  sprites.Register("late", {1, 1, 1, 1}, "L");
  EXPECT_FALSE(sprites.RegisterPicture("late", {}));
  EXPECT_FALSE(sprites.Find("late")->picture);
  EXPECT_TRUE(sprites.RegisterPicture("p0", {})) << "a name already placed is painted again in its cell";
}
