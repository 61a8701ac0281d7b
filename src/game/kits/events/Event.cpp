/*
 * Builds analytics events field by field, writes them as JSON and reads them back. Two routes lead
 * to the text: ToJson goes through a JSON value, while AppendJson and its helpers write straight
 * into a string, so a change to one format must be made in the other. A builder fills its vector
 * from the front, and used_ marks where the put fields end and the leftover slots of a recycled
 * event begin. Lists wrap the events in an "events" array, which is checked on reading before the
 * single events are converted.
 */
#include "game/kits/events/Event.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "game/kits/base/Precondition.h"

namespace pellora {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kShouldNotBeNull = "Should not be null";

}  // namespace

// Widening 0.1f directly would dump as 0.10000000149011612; the detour through the text "0.1"
// yields the double 0.1.
Json FloatToJson(float value) {
  // Non-finite floats have no JSON form; nlohmann would write null silently.
  if (!std::isfinite(value)) return Json(nullptr);
  // The shortest text that reads back to this float, taken as a double, dumps as that same text.
  return Json(std::stod(fmt::format("{}", value)));
}

Json ToJsonValue(const EventFieldValue& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>) {
          return FloatToJson(v);
        } else {
          return Json(v);
        }
      },
      value);
}

namespace {

// The length of the valid UTF-8 sequence at the start of `text` (1 to 4), or 0 when it is not one:
// overlong forms, surrogates and code points beyond U+10FFFF are refused, as the JSON writer refuses them.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Reads the first byte unconditionally, so `text` must not be empty; IsValidUtf8 calls this only
  // while bytes remain.
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // A second byte under 0xA0 here would encode a value below U+0800, which fits in two bytes.
    // The 0xED limit below keeps out U+D800 to U+DFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = Utf8SequenceLength(text.substr(i));
    if (n == 0) return false;
    i += n;
  }
  return true;
}

}  // namespace

void AppendJsonInteger(std::string& out, std::int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters, and no terminator is needed.
  char digits[24];
  const auto written = fmt::format_to_n(digits, sizeof digits, "{}", value);
  out.append(digits, written.out);
}

void AppendJsonDouble(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // The JSON library's own shortest form (the one its dump writes), into a buffer on the stack.
  char digits[64];
  const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, static_cast<std::size_t>(end - digits));
}

void AppendJsonFloat(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // As FloatToJson: the float's shortest text, read back as a double, written in the double's form.
  char digits[32];
  // One byte is held back for the terminator that strtod needs.
  const auto written = fmt::format_to_n(digits, sizeof digits - 1, "{}", value);
  *written.out = '\0';
  AppendJsonDouble(out, std::strtod(digits, nullptr));
}

void AppendJsonString(std::string& out, std::string_view text) {
  if (!IsValidUtf8(text)) {
    // Rare (the game writes its own texts): the JSON writer's own replacement of the broken bytes.
    out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  out += '"';
  std::size_t plain = 0;  // start of the run of bytes copied as they are
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Bytes from 0x80 up are copied unescaped, which is valid because the whole text has passed
    // the UTF-8 check.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // Flushes the run before the special character. For a"b the quote at index 1 copies "a" and
    // moves `plain` to 2; the append after the loop then copies "b".
    out.append(text.data() + plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.append(escaped, sizeof escaped);
      }
    }
  }
  out.append(text.data() + plain, text.size() - plain);
  out += '"';
}

// ---- Event ----

void Event::AppendJson(std::string& out) const {
  out += '{';
  bool first = true;
  for (const auto& [name, value] : fields_) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, name);
    out += ':';
    AppendJsonValue(out, value);
  }
  out += '}';
}

// The pointer goes into fields_ and is valid only until that vector changes.
const EventFieldValue* Event::Find(std::string_view key) const {
  for (const auto& [name, value] : fields_) {
    if (name == key) return &value;
  }
  return nullptr;
}

std::optional<EventFieldValue> Event::GetField(std::string_view key) const {
  if (const EventFieldValue* value = Find(key)) return *value;
  return std::nullopt;
}

void Event::EditField(std::string_view key, EventFieldValue value) {
  for (auto& [name, current] : fields_) {
    if (name == key) {
      // The field keeps its position, but its kind may change, for instance from text to integer.
      current = std::move(value);
      return;
    }
  }
  throw std::invalid_argument("Can't edit non-existent field " + std::string(key));
}

std::string Event::EscapeQuote(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Looks back at the source text, not at the output: a"b gains a backslash, while a\"b is
    // copied unchanged.
    if (text[i] == '"' && (i == 0 || text[i - 1] != '\\')) out += '\\';
    out += text[i];
  }
  return out;
}

Json Event::ToJson() const {
  Json object = Json::object();
  for (const auto& [name, value] : fields_) object[name] = ToJsonValue(value);
  return object;
}

Event Event::FromJson(const Json& object, std::vector<std::string>* skipped) {
  Fields fields;
  if (!object.is_object()) return Event(std::move(fields));
  for (const auto& [name, value] : object.items()) {
    if (value.is_string()) {
      fields.emplace_back(name, value.get<std::string>());
    } else if (value.is_boolean()) {
      fields.emplace_back(name, value.get<bool>());
    } else if (value.is_number_integer() &&
               !(value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX)) {
      // Non-negative integers parse as unsigned, hence the range test above: 9223372036854775808
      // does not fit and falls through to the float branch.
      fields.emplace_back(name, value.get<std::int64_t>());
    } else if (value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max()) {
      // The bound keeps the narrowing defined; 1e39 exceeds a float, so it is left out.
      fields.emplace_back(name, static_cast<float>(value.get<double>()));
    } else if (skipped != nullptr) {
      // Nulls, arrays and objects end here too, so a non-finite float, written as null, does not
      // survive a round trip.
      skipped->push_back(name);
    }
  }
  return Event(std::move(fields));
}

// ---- Builder ----

Event::Builder::Builder(const char* eventType, const char* eventValue) {
  // Must come before the std::string conversions, which are undefined for a null pointer.
  Precondition::CheckNotNull(eventType, kShouldNotBeNull);
  Precondition::CheckNotNull(eventValue, kShouldNotBeNull);
  fields_.emplace_back("event_type", std::string(eventType));
  fields_.emplace_back("value", std::string(eventValue));
  used_ = fields_.size();
}

Event::Builder::Builder(std::string eventType, std::string eventValue) {
  fields_.emplace_back("event_type", std::move(eventType));
  fields_.emplace_back("value", std::move(eventValue));
  used_ = fields_.size();
}

Event::Builder::Builder(Event&& recycled, std::string_view eventType, std::string_view eventValue)
    : fields_(std::move(recycled.fields_)) {
  // used_ is still 0, so all the fields taken over count as free slots. If 12 were recycled and 10
  // are put, Build on an rvalue cuts the last two off.
  recycled.fields_.clear();
  // A fresh event takes the room of a sender's usual event at once instead of growing to it.
  constexpr std::size_t kUsualFields = 16;
  if (fields_.capacity() < kUsualFields) fields_.reserve(kUsualFields);
  PutText("event_type", eventType);
  PutText("value", eventValue);
}

bool Event::Builder::Has(std::string_view fieldName) const {
  // Stops at used_ because later slots still carry names from the recycled event, which would be
  // mistaken for duplicates.
  for (std::size_t i = 0; i < used_; ++i) {
    if (fields_[i].first == fieldName) return true;
  }
  return false;
}

std::pair<std::string, EventFieldValue>& Event::Builder::NextField(std::string_view fieldName) {
  // Checked before anything changes, so a refused name leaves the builder as it was.
  if (Has(fieldName)) throw std::invalid_argument("Key already put: " + std::string(fieldName));
  if (used_ == fields_.size()) fields_.emplace_back();
  // A reused slot still holds its old value, which the caller must overwrite. The reference lasts
  // only until the next call, since growing the vector may move the slots.
  auto& field = fields_[used_++];
  field.first.assign(fieldName);
  return field;
}

Event::Builder& Event::Builder::Put(const char* fieldName, EventFieldValue fieldValue) {
  Precondition::CheckNotNull(fieldName, kShouldNotBeNull);
  NextField(fieldName).second = std::move(fieldValue);
  return *this;
}

Event::Builder& Event::Builder::Put(const std::string& fieldName, EventFieldValue fieldValue) {
  NextField(fieldName).second = std::move(fieldValue);
  return *this;
}

Event::Builder& Event::Builder::PutText(std::string_view fieldName, std::string_view text) {
  EventFieldValue& value = NextField(fieldName).second;
  // Assigning into an existing string reuses its capacity; a slot of another kind has to switch to
  // text first.
  if (auto* kept = std::get_if<std::string>(&value)) {
    kept->assign(text);
  } else {
    value.emplace<std::string>(text);
  }
  return *this;
}

// ---- EventList ----

std::string Event::EventList::ToJson() const {
  std::string text = "{\"events\":[";
  bool first = true;
  for (const Event& event : events) {
    if (!first) text += ',';
    first = false;
    event.AppendJson(text);
  }
  text += "]}";
  return text;
}

std::optional<Event::EventList> Event::EventList::FromJson(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<EventList> {
    if (error != nullptr) *error = std::move(why);
    return std::nullopt;
  };
  Json envelope;
  try {
    // Malformed text makes the parser throw; the handler turns that into an empty result with the
    // parser's message.
    envelope = Json::parse(text);
  } catch (const Json::exception& e) {
    return fail(e.what());
  }
  if (!envelope.is_object()) return fail("not a JSON object");
  auto it = envelope.find("events");
  if (it == envelope.end() || !it->is_array()) return fail("no \"events\" array");
  EventList list;
  for (const Json& item : *it) {
    // One element of the wrong kind is dropped without failing the list, so the result can hold
    // fewer events than the array has elements.
    if (!item.is_object()) continue;
    list.events.push_back(Event::FromJson(item));
  }
  return list;
}

}  // namespace pellora
