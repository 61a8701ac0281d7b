// Decodes UTF-8 text into code points for text layout. Malformed bytes (stray continuation bytes,
// overlong forms, surrogates, truncated sequences) each become U+FFFD rather than stopping the label.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
