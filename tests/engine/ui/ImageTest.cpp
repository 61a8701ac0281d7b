/*
 * Feeds an image ordinary, out-of-range and non-finite fill amounts and checks that what it stores
 * lies between 0 and 1.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

TEST(Image, FillAmountStaysBetweenEmptyAndFull) {
  Runtime runtime;
  auto* image = runtime.CreateScene("s").CreateGameObject("bar")->AddComponent<Image>();
  const float inf = std::numeric_limits<float>::infinity();
  // Infinities go to the nearer end and NaN counts as empty. Values already in range come back
  // unchanged, hence the exact comparison below.
  const std::vector<std::pair<float, float>> cases = {{0.426f, 0.426f},   {-0.5f, 0}, {1.5f, 1}, {1, 1},
                                                      {std::nanf(""), 0}, {inf, 1},   {-inf, 0}};
  for (auto [in, out] : cases) {
    image->SetFillAmount(in);
    EXPECT_EQ(image->fillAmount(), out) << in;
  }
  // A graphic always has a rectangle to be drawn in.
  EXPECT_NE(image->rectTransform(), nullptr);
}

}  // namespace
}  // namespace engine
