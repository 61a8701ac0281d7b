// The visual kinds of a tile; the visual switcher shows the variant of the tile's kind.
#pragma once

#include <cstdint>

namespace pellora {

enum class ETypeTile : std::int32_t { Basic = 0, Deck = 1, Bridge = 2, Custom = 3 };

}  // namespace pellora
