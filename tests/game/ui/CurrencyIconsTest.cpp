/*
 * Follows the currency pictures from painting to the sprite registry: every kind must paint, the
 * shipped currency list may name only known kinds, and Register must give pictures to the right
 * sprites.
 */
#include "game/ui/CurrencyIcons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/SpriteRegistry.h"
#include "game/save/CurrencySOImpl.h"
#include "support/TempDir.h"

using pellora::CurrencyIcons;

TEST(CurrencyIcons, EveryKindIsAPictureWithClearCorners) {
  for (const std::string& kind : CurrencyIcons::Kinds()) {
    engine::IconPainter painter;
    ASSERT_TRUE(CurrencyIcons::Draw(kind, {0.6f, 0.4f, 0.2f, 1}, painter));
    // On a 64-pixel square, (32, 32) is the middle and the two other points are opposite corners;
    // alpha 255 is opaque and 0 clear.
    const engine::PixelImage picture = painter.Paint(64);
    EXPECT_EQ(picture.At(32, 32).a, 255) << kind << " covers its centre";
    EXPECT_EQ(picture.At(0, 0).a, 0) << kind;
    EXPECT_EQ(picture.At(63, 63).a, 0) << kind;
  }
  engine::IconPainter painter;
  EXPECT_FALSE(CurrencyIcons::Draw("teapot", {1, 1, 1, 1}, painter));
}

TEST(CurrencyIcons, EveryShippedCurrencyNamesAPicture) {
  std::ifstream file(testing_support::SourceDir() + "/content/currencies.json");
  const nlohmann::json content = nlohmann::json::parse(file);
  const auto& kinds = CurrencyIcons::Kinds();
  // Counted because an empty asset list would pass the loop without a single check.
  int currencies = 0;
  for (const auto& asset : content.at("assets")) {
    ++currencies;
    ASSERT_TRUE(asset.contains("icon")) << asset.at("name");
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), asset.at("icon").get<std::string>()), kinds.end())
        << asset.at("name");
  }
  EXPECT_GT(currencies, 0);
}

TEST(CurrencyIcons, ACurrencyNamingNoPictureKeepsItsDisc) {
  engine::SpriteRegistry sprites;
  pellora::CurrencySOImpl wood, mystery, plain;
  wood.currencyName = "Wood";
  wood.icon = "log";
  mystery.currencyName = "Mystery";
  mystery.icon = "teapot";
  plain.currencyName = "Plain";
  sprites.Register("Mystery", {1, 0, 1, 1}, "M");
  // Three cases: Wood gets its picture under both of its sprite names, Mystery names an unknown
  // kind and keeps the sprite registered above, and Plain, with no icon, gets no sprite at all.
  CurrencyIcons::Register(sprites, {&wood, &mystery, &plain});
  EXPECT_TRUE(sprites.Find("Wood")->picture);
  EXPECT_TRUE(sprites.Find("Wood_Curved")->picture);
  EXPECT_FALSE(sprites.Find("Mystery")->picture);
  EXPECT_EQ(sprites.Find("Plain"), nullptr);
}
