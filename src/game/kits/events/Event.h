// One analytics record: an insertion-ordered map from field name to value (text, 32- or 64-bit integer,
// 32-bit float, boolean), built with Event::Builder and sent in batches as Event::EventList, whose JSON
// form {"events":[{...},...]} is used both on the wire and in the offline file.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace pellora {

using EventFieldValue = std::variant<std::string, std::int32_t, std::int64_t, float, bool>;

class Event {
 public:
  using Fields = std::vector<std::pair<std::string, EventFieldValue>>;

  class Builder;
  struct EventList;

  // An event without fields: the room a sender keeps for the next event it builds.
  Event() = default;

  const Fields& fields() const { return fields_; }
  bool HasField(std::string_view key) const { return Find(key) != nullptr; }
  // Nothing when the field is absent.
  std::optional<EventFieldValue> GetField(std::string_view key) const;
  // Replaces the value of an existing field; std::invalid_argument "Can't edit non-existent field " + key.
  void EditField(std::string_view key, EventFieldValue value);

  // A backslash before every double quote that does not already follow one.
  static std::string EscapeQuote(std::string_view text);

  // The field map as a JSON object, in field order. Floats are written in their shortest form.
  nlohmann::ordered_json ToJson() const;
  // The same object as compact text appended to `out`, byte for byte what ToJson().dump() writes (text
  // that is not valid UTF-8 replaced), without building the JSON value: nothing is allocated once `out`
  // has grown, unless a text that is not valid UTF-8 is written.
  void AppendJson(std::string& out) const;
  // Fields of an object read back (integers as 64-bit, other numbers as floats); members of other
  // kinds are left out and named in `skipped`.
  static Event FromJson(const nlohmann::ordered_json& object, std::vector<std::string>* skipped = nullptr);

 private:
  friend class Builder;
  explicit Event(Fields fields) : fields_(std::move(fields)) {}
  const EventFieldValue* Find(std::string_view key) const;

  Fields fields_;
};

class Event::Builder {
 public:
  // Puts "event_type" and "value", in that order. A null text fails with "Should not be null".
  Builder(const char* eventType, const char* eventValue);
  Builder(std::string eventType, std::string eventValue);
  // The same on the storage of an event that is no longer needed: its fields' names and texts are
  // written over in place, so that a sender building events all game long allocates nothing once its
  // recycled events have grown.
  Builder(Event&& recycled, std::string_view eventType, std::string_view eventValue);

  // Adds one field; a name already present fails with std::invalid_argument "Key already put: " + name,
  // a null name with "Should not be null".
  Builder& Put(const char* fieldName, EventFieldValue fieldValue);
  Builder& Put(const std::string& fieldName, EventFieldValue fieldValue);
  // A text field, copied into the room of the field it takes (the same checks).
  Builder& PutText(std::string_view fieldName, std::string_view text);

  bool Has(std::string_view fieldName) const;
  // A copy of the map: later changes to the builder do not reach the event.
  Event Build() const& { return Event(Fields(fields_.begin(), fields_.begin() + static_cast<std::ptrdiff_t>(used_))); }
  // The map itself, for a builder that is done with.
  Event Build() && {
    fields_.resize(used_);
    return Event(std::move(fields_));
  }

 private:
  // The next field's slot, named `fieldName` (a slot kept from a recycled event when there is one).
  std::pair<std::string, EventFieldValue>& NextField(std::string_view fieldName);

  Fields fields_;         // the fields put, then the recycled room not used yet
  std::size_t used_ = 0;  // fields put
};

struct Event::EventList {
  std::vector<Event> events;

  // {"events":[...]}, compact; text that is not valid UTF-8 is replaced rather than refused.
  std::string ToJson() const;
  // Nothing (with the reason in `error`) when the text is not such an envelope.
  static std::optional<EventList> FromJson(std::string_view text, std::string* error = nullptr);
};

// `text` as a JSON string (quoted, escaped as nlohmann's compact dump escapes it) appended to `out`.
void AppendJsonString(std::string& out, std::string_view text);
// Numbers appended as nlohmann's dump writes them, without building a JSON value (nothing allocated once
// `out` has grown): an integer; a double in its shortest round-trip form ("1.0", "0.1", null when not
// finite); a 32-bit float as FloatToJson(value).dump() writes it.
void AppendJsonInteger(std::string& out, std::int64_t value);
void AppendJsonDouble(std::string& out, double value);
void AppendJsonFloat(std::string& out, float value);
// A field's value (text, integer, float or boolean, of either of the game's value kinds) appended as
// the functions above write it.
template <typename... Kinds>
void AppendJsonValue(std::string& out, const std::variant<Kinds...>& value) {
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          AppendJsonString(out, v);
        } else if constexpr (std::is_same_v<T, bool>) {
          out += v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, float>) {
          AppendJsonFloat(out, v);
        } else {
          AppendJsonInteger(out, v);
        }
      },
      value);
}

// The JSON value of one field (floats in their shortest form: 0.1f is written 0.1).
nlohmann::ordered_json ToJsonValue(const EventFieldValue& value);
// A 32-bit float as the JSON number that reads back to the same float.
nlohmann::ordered_json FloatToJson(float value);

}  // namespace pellora
