/*
 * Turns marked-up text into styled runs in a single left-to-right scan. Characters gather in the
 * last run while the style holds; opening tags push a colour or size on a stack, closing tags pop
 * it, and the tops of the two stacks style whatever comes next. Colour and size have separate
 * stacks, so their tags may close in any order. A tag is either applied whole or refused, and a
 * refused one falls back to plain characters. The result depends only on the text and the font
 * size passed in.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace engine {

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Strips one pair of matching quotes; a lone quote is an error.
std::optional<std::string_view> Unquote(std::string_view v) {
  if (v.empty()) return v;
  char q = v.front();
  if (q != '"' && q != '\'') {
    // A closing quote without an opening one is refused, as is the reverse case below.
    if (v.back() == '"' || v.back() == '\'') return std::nullopt;
    return v;
  }
  if (v.size() < 2 || v.back() != q) return std::nullopt;
  v = v.substr(1, v.size() - 2);
  // The same quote inside the value is refused, but the other kind may appear: "it's" in double
  // quotes passes.
  if (v.find(q) != std::string_view::npos) return std::nullopt;
  return v;
}

struct NamedColor {
  std::string_view name;
  glm::vec4 color;
};

// The names the colour tag accepts, as rich-text labels commonly do.
constexpr std::array<NamedColor, 8> kNamedColors{{
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"green", {0, 1, 0, 1}},
    {"orange", {1, 0.5f, 0, 1}},
    {"purple", {0.627451f, 0.1254902f, 0.9411765f, 1}},
    {"red", {1, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
}};

// A finite, non-negative number written in plain decimal, the whole of `v`.
std::optional<float> ParseNumber(std::string_view v) {
  if (v.empty()) return std::nullopt;
  float value = 0;
  // The fixed format refuses exponents, but from_chars still reads a minus sign, "inf" and "nan",
  // so the checks below reject negative and non-finite values. Comparing the end pointer rejects
  // trailing characters such as "12a".
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(value) || value < 0) {
    return std::nullopt;
  }
  return value;
}

// Good for one Run: it moves the runs out and does not clear the style stacks.
class Parser {
 public:
  explicit Parser(float fontSize) : fontSize_(fontSize) {}

  std::vector<TextRun> Run(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      char c = text[i];
      if (c == '<') {
        // In "a < b <br>" the second '<' comes before the first '>', so the first stays text and
        // <br> is still recognised.
        std::size_t close = text.find('>', i + 1);
        std::size_t nextOpen = text.find('<', i + 1);
        // No closing bracket, or another tag opens first: the '<' is plain text.
        if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen) &&
            ApplyTag(text.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
        // Only the '<' is consumed, so the rest of a refused tag is scanned as usual and a line
        // break within it still counts.
        Append(c);
        ++i;
      } else if (c == '\n') {
        LineBreak();
        ++i;
      } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
        LineBreak();
        i += 2;
      } else if (c == '\r') {
        // Carriage returns are dropped, so "\r\n" makes one break.
        ++i;
      } else {
        Append(c);
        ++i;
      }
    }
    return std::move(runs_);
  }

 private:
  std::optional<glm::vec4> CurrentColor() const {
    return colors_.empty() ? std::nullopt : std::optional<glm::vec4>(colors_.back());
  }
  float CurrentSize() const { return sizes_.empty() ? 1.0f : sizes_.back(); }

  // Extends the last run only if it is text in the current style. Tags that cancel out leave no
  // seam: "a<color=red></color>b" gives one run, "ab".
  void Append(char c) {
    if (runs_.empty() || runs_.back().kind != TextRunKind::Text || runs_.back().color != CurrentColor() ||
        runs_.back().sizeMultiplier != CurrentSize()) {
      runs_.push_back({TextRunKind::Text, {}, CurrentColor(), CurrentSize()});
    }
    runs_.back().text.push_back(c);
  }

  // Each break is its own run, so blank lines survive as consecutive breaks.
  void LineBreak() { runs_.push_back({TextRunKind::LineBreak, {}, CurrentColor(), CurrentSize()}); }

  // Returns false when `tag` (between the brackets) is not a tag this parser understands.
  bool ApplyTag(std::string_view tag) {
    std::size_t eq = tag.find('=');
    std::string_view name = tag.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);

    if (eq == std::string_view::npos) {
      if (EqualsIgnoreCase(tag, "/color")) {
        // A surplus closing tag changes nothing but is still consumed, so it does not show in the
        // text.
        if (!colors_.empty()) colors_.pop_back();
        return true;
      }
      if (EqualsIgnoreCase(tag, "/size")) {
        if (!sizes_.empty()) sizes_.pop_back();
        return true;
      }
      if (EqualsIgnoreCase(tag, "br")) {
        LineBreak();
        return true;
      }
      return false;
    }
    if (EqualsIgnoreCase(name, "color")) {
      auto unquoted = Unquote(value);
      if (!unquoted) return false;
      auto color = ParseHtmlColor(*unquoted);
      if (!color) return false;
      colors_.push_back(*color);
      return true;
    }
    if (EqualsIgnoreCase(name, "size")) {
      auto unquoted = Unquote(value);
      if (!unquoted) return false;
      auto size = ParseSize(*unquoted);
      if (!size) return false;
      sizes_.push_back(*size);
      return true;
    }
    // The length test comes first because name[6] is read. The name is everything before the first
    // '=', here "sprite name".
    if (name.size() > 6 && EqualsIgnoreCase(name.substr(0, 6), "sprite") && IsSpace(name[6])) {
      // "sprite name=X": the attribute name follows the tag name after blanks.
      std::string_view attribute = name.substr(6);
      while (!attribute.empty() && IsSpace(attribute.front())) attribute.remove_prefix(1);
      if (!EqualsIgnoreCase(attribute, "name")) return false;
      auto sprite = Unquote(value);
      if (!sprite || sprite->empty()) return false;
      // Unquoted names end at the tag; a blank inside one means more attributes we do not read.
      if (value.front() != '"' && value.front() != '\'' &&
          sprite->find_first_of(" \t") != std::string_view::npos) {
        return false;
      }
      runs_.push_back({TextRunKind::Sprite, std::string(*sprite), CurrentColor(), CurrentSize()});
      return true;
    }
    return false;
  }

  // Returns a multiplier of the label's font size. At font size 20, "150%", "+10", "30" and "30px"
  // all give 1.5. The px suffix is stripped only from unsigned sizes, so "+10px" is refused.
  std::optional<float> ParseSize(std::string_view v) const {
    if (v.empty()) return std::nullopt;
    float base = fontSize_ > 0 ? fontSize_ : 0.0f;
    if (v.back() == '%') {
      auto percent = ParseNumber(v.substr(0, v.size() - 1));
      if (!percent) return std::nullopt;
      return *percent / 100.0f;
    }
    if (v.front() == '+' || v.front() == '-') {
      auto points = ParseNumber(v.substr(1));
      if (!points) return std::nullopt;
      // Without a usable font size there is nothing to divide by, but the number must still have
      // parsed.
      if (base <= 0) return 1.0f;
      float size = base + (v.front() == '+' ? *points : -*points);
      // A reduction larger than the font size stops at 0: "-30" at size 20.
      return size > 0 ? size / base : 0.0f;
    }
    if (v.size() > 2 && EqualsIgnoreCase(v.substr(v.size() - 2), "px")) v.remove_suffix(2);
    auto points = ParseNumber(v);
    if (!points) return std::nullopt;
    return base > 0 ? *points / base : 1.0f;
  }

  float fontSize_;
  std::vector<TextRun> runs_;
  std::vector<glm::vec4> colors_;
  std::vector<float> sizes_;
};

}  // namespace

std::optional<glm::vec4> ParseHtmlColor(std::string_view value) {
  if (value.empty()) return std::nullopt;
  if (value.front() != '#') {
    for (const NamedColor& named : kNamedColors) {
      if (EqualsIgnoreCase(value, named.name)) return named.color;
    }
    return std::nullopt;
  }
  std::string_view hex = value.substr(1);
  for (char c : hex) {
    // All digits are checked first, so the -1 from HexDigit cannot enter the sums below.
    if (HexDigit(c) < 0) return std::nullopt;
  }
  // Starting from ones keeps alpha at 1 when only three channels are given.
  glm::vec4 color(1.0f);
  // Multiplying by 17 repeats a digit, since d * 16 + d = d * 17: 8 becomes 136, which is 0x88.
  if (hex.size() == 3 || hex.size() == 4) {
    // Short forms repeat each digit: #F80 is #FF8800.
    for (std::size_t i = 0; i < hex.size(); ++i) color[static_cast<int>(i)] = HexDigit(hex[i]) * 17 / 255.0f;
    return color;
  }
  if (hex.size() == 6 || hex.size() == 8) {
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
      int byte = HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]);
      color[static_cast<int>(i)] = byte / 255.0f;
    }
    return color;
  }
  // Other digit counts, including a bare '#', are refused.
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, float fontSize) {
  return Parser(fontSize).Run(text);
}

}  // namespace engine
