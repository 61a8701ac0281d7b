#include "game/save/KeyValueJsonStore.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "engine/content/RapidJson.h"
#include "engine/core/Log.h"
#include "engine/platform/DamagedFiles.h"
#include "engine/platform/DataFolder.h"
#include "game/save/StoreErrors.h"

namespace pellora {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kBool = 0;
constexpr std::size_t kInt64 = 1;
constexpr std::size_t kDouble = 2;
constexpr std::size_t kString = 3;
static_assert(std::is_same_v<std::variant_alternative_t<kBool, StoreValue>, bool>);
static_assert(std::is_same_v<std::variant_alternative_t<kInt64, StoreValue>, std::int64_t>);
static_assert(std::is_same_v<std::variant_alternative_t<kDouble, StoreValue>, double>);
static_assert(std::is_same_v<std::variant_alternative_t<kString, StoreValue>, std::optional<std::string>>);

std::string BuildPath(std::string_view filename, std::string_view extension) {
  std::string path = engine::platform::DataFolder::PersistentDataPath();
  path += '/';
  path += filename;
  path += extension;
  return path;
}

bool IsJsonBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Whether the 64-bit float has a float of its own: finite values that round to a finite float (beyond
// the rounding boundary of FLT_MAX a float would be infinite, which no save means), and the non-finite
// values, which stay what they are. Values too small for a float round towards zero as floats do.
bool FitsFloat(double value) {
  constexpr double kBoundary = 0x1.ffffffp127;  // (2 - 2^-24) * 2^127: halfway from FLT_MAX to 2^128
  return !std::isfinite(value) || std::fabs(value) < kBoundary;
}

bool FitsInt32(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

const char* StoreValueKindName(const StoreValue& value) {
  switch (value.index()) {
    case kBool:
      return "Boolean";
    case kInt64:
      return "Int64";
    case kDouble:
      return "Double";
    default:
      return "String";
  }
}

std::string StoreValueText(const StoreValue& value) {
  switch (value.index()) {
    case kBool:
      return std::get<kBool>(value) ? "True" : "False";
    case kInt64:
      return fmt::format("{}", std::get<kInt64>(value));
    case kDouble: {
      double d = std::get<kDouble>(value);
      if (std::isnan(d)) return "NaN";
      if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
      return fmt::format("{}", d);
    }
    default: {
      const auto& text = std::get<kString>(value);
      return text.value_or(std::string());
    }
  }
}

KeyValueJsonStore::KeyValueJsonStore(std::string filename, std::string_view extension)
    : filename_(std::move(filename)),
      path_(BuildPath(filename_, extension)),
      slot_(path_, [path = path_](const std::string& why) {
        engine::Log::Error(
            fmt::format("[KeyValueJsonStore] Cannot serialize into file at path={0}, reason={1}.", path, why));
      }) {
  ReadFile();
}

bool KeyValueJsonStore::Exists(std::string_view filename, std::string_view extension) {
  engine::platform::FileWriter::Drain();  // a first write may still be on its way
  std::error_code ec;
  return std::filesystem::exists(BuildPath(filename, extension), ec);
}

// ---- map ----

const StoreValue* KeyValueJsonStore::Find(const std::string& key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void KeyValueJsonStore::Put(const std::string& key, StoreValue value) {
  auto [it, inserted] = index_.try_emplace(key, entries_.size());
  if (inserted) {
    entries_.emplace_back(key, std::move(value));
  } else {
    entries_[it->second].second = std::move(value);
  }
  flushNeeded_ = true;
}

bool KeyValueJsonStore::Contains(const std::string& key) const { return index_.contains(key); }

void KeyValueJsonStore::Remove(const std::string& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return;
  std::size_t position = it->second;
  index_.erase(it);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
  for (auto& [name, slot] : index_) {
    if (slot > position) --slot;
  }
  flushNeeded_ = true;
}

void KeyValueJsonStore::Clear() {
  entries_.clear();
  index_.clear();
  engine::platform::FileWriter::Drain();  // no write of the file may land after its deletion
  std::error_code ec;
  if (std::filesystem::exists(path_, ec)) {
    std::filesystem::remove(path_, ec);
    if (ec) {
      engine::Log::Error(
          fmt::format("[KeyValueJsonStore] Cannot delete file at path={0}, reason={1}.", path_, ec.message()));
    }
  }
}

std::vector<std::string> KeyValueJsonStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& [key, value] : entries_) keys.push_back(key);
  return keys;
}

std::optional<StoreValue> KeyValueJsonStore::GetValue(const std::string& key) const {
  const StoreValue* value = Find(key);
  if (value == nullptr) return std::nullopt;
  return *value;
}

template <typename T>
const T& KeyValueJsonStore::GetRequired(const std::string& key) const {
  const StoreValue* value = Find(key);
  if (value == nullptr) {
    throw KeyNotFoundException("Key not found, store='" + filename_ + "', key='" + key + "'");
  }
  if (const T* typed = std::get_if<T>(value)) return *typed;
  throw InvalidCastException(fmt::format("Invalid value type, store='{0}', key='{1}', value='{2}', type='{3}'",
                                         filename_, key, StoreValueText(*value), StoreValueKindName(*value)));
}

namespace {

template <typename T>
constexpr const char* ReadTypeName() {
  if constexpr (std::is_same_v<T, bool>) return "Boolean";
  if constexpr (std::is_same_v<T, std::int64_t>) return "Int32";
  if constexpr (std::is_same_v<T, double>) return "Single";
  return "String";
}

}  // namespace

template <typename T>
const T* KeyValueJsonStore::GetFitting(const std::string& key) const {
  const StoreValue* value = Find(key);
  if (value == nullptr) return nullptr;
  const T* typed = std::get_if<T>(value);
  bool fits = typed != nullptr;
  if constexpr (std::is_same_v<T, std::int64_t>) fits = fits && FitsInt32(*typed);
  if constexpr (std::is_same_v<T, double>) fits = fits && FitsFloat(*typed);
  if (fits) return typed;
  // The game wrote every key with its own kind: another kind, or a number beyond the type, is damage,
  // told once per key however often it is read.
  if (!refusedKeys_.insert(key).second) return nullptr;
  const std::string kept = KeepDamagedFile();
  engine::Log::Error(fmt::format(
      "[KeyValueJsonStore] Refused the value of key '{0}' in file at path={1}: {2} '{3}' is not a {4}; the "
      "default is used{5}.",
      key, path_, StoreValueKindName(*value), StoreValueText(*value), ReadTypeName<T>(),
      kept.empty() ? std::string() : ", and the file is kept as " + kept));
  return nullptr;
}

void KeyValueJsonStore::ThrowOutOfRange(const std::string& key, const char* type) const {
  const StoreValue* value = Find(key);
  throw InvalidCastException(fmt::format("Value out of range, store='{0}', key='{1}', value='{2}', type='{3}'",
                                         filename_, key, value != nullptr ? StoreValueText(*value) : std::string(),
                                         type));
}

std::string KeyValueJsonStore::KeepDamagedFile() const {
  if (!damagedCopy_.empty()) return damagedCopy_;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path_, ec)) return {};
  std::string error;
  damagedCopy_ = engine::platform::DamagedFiles::KeepAside(path_, &error);
  if (damagedCopy_.empty()) {
    engine::Log::Error(fmt::format("[KeyValueJsonStore] Cannot keep a copy of the damaged file at path={0}, reason={1}.",
                                   path_, error));
  }
  return damagedCopy_;
}

// ---- typed reads and writes ----

std::string KeyValueJsonStore::GetString(const std::string& key) const {
  return GetRequired<std::optional<std::string>>(key).value_or(std::string());
}

std::string KeyValueJsonStore::GetStringOrDefault(const std::string& key, const std::string& defaultValue) const {
  const auto* value = GetFitting<std::optional<std::string>>(key);
  return value == nullptr ? defaultValue : value->value_or(std::string());
}

std::string KeyValueJsonStore::GetStringOrDefault(const std::string& key, const Getter<std::string>& getter) const {
  const auto* value = GetFitting<std::optional<std::string>>(key);
  return value == nullptr ? getter() : value->value_or(std::string());
}

void KeyValueJsonStore::SetString(const std::string& key, std::optional<std::string> value) {
  Put(key, StoreValue(std::in_place_index<kString>, std::move(value)));
}

bool KeyValueJsonStore::GetBool(const std::string& key) const { return GetRequired<bool>(key); }

bool KeyValueJsonStore::GetBoolOrDefault(const std::string& key, bool defaultValue) const {
  const bool* value = GetFitting<bool>(key);
  return value == nullptr ? defaultValue : *value;
}

bool KeyValueJsonStore::GetBoolOrDefault(const std::string& key, const Getter<bool>& getter) const {
  const bool* value = GetFitting<bool>(key);
  return value == nullptr ? getter() : *value;
}

void KeyValueJsonStore::SetBool(const std::string& key, bool value) {
  Put(key, StoreValue(std::in_place_index<kBool>, value));
}

// An int64 beyond the int32 range and a double beyond the float range have no value of the type read:
// they are refused, never truncated or made infinite.
std::int32_t KeyValueJsonStore::GetInt(const std::string& key) const {
  const std::int64_t value = GetRequired<std::int64_t>(key);
  if (!FitsInt32(value)) ThrowOutOfRange(key, "Int32");
  return static_cast<std::int32_t>(value);
}

std::int32_t KeyValueJsonStore::GetIntOrDefault(const std::string& key, std::int32_t defaultValue) const {
  const std::int64_t* value = GetFitting<std::int64_t>(key);
  return value == nullptr ? defaultValue : static_cast<std::int32_t>(*value);
}

std::int32_t KeyValueJsonStore::GetIntOrDefault(const std::string& key, const Getter<std::int32_t>& getter) const {
  const std::int64_t* value = GetFitting<std::int64_t>(key);
  return value == nullptr ? getter() : static_cast<std::int32_t>(*value);
}

void KeyValueJsonStore::SetInt(const std::string& key, std::int32_t value) {
  Put(key, StoreValue(std::in_place_index<kInt64>, std::int64_t{value}));
}

float KeyValueJsonStore::GetFloat(const std::string& key) const {
  const double value = GetRequired<double>(key);
  if (!FitsFloat(value)) ThrowOutOfRange(key, "Single");
  return static_cast<float>(value);
}

float KeyValueJsonStore::GetFloatOrDefault(const std::string& key, float defaultValue) const {
  const double* value = GetFitting<double>(key);
  return value == nullptr ? defaultValue : static_cast<float>(*value);
}

float KeyValueJsonStore::GetFloatOrDefault(const std::string& key, const Getter<float>& getter) const {
  const double* value = GetFitting<double>(key);
  return value == nullptr ? getter() : static_cast<float>(*value);
}

void KeyValueJsonStore::SetFloat(const std::string& key, float value) {
  Put(key, StoreValue(std::in_place_index<kDouble>, double{value}));
}

// ---- file ----

namespace {

// Reads the members of the top-level object in file order, straight into the store's values. Parsing into
// an ordered JSON object instead searches every key among those before it (quadratic: 75 ms for the
// 5,000 tile keys of a large world). A later duplicate key replaces the value in place, as the document
// parser does. Members that are arrays or objects are remembered with their type, to be reported.
class TopLevelMembers {
 public:
  struct Member {
    std::string key;
    std::optional<StoreValue> value;  // none: an array or an object
    const char* type = "";
  };

  std::vector<Member> members;
  const char* rootType = nullptr;  // set once the root is known

  // The reader's events (rapidjson's handler).
  bool Null() { return Scalar(StoreValue(std::in_place_index<kString>, std::nullopt), "null"); }
  bool Bool(bool v) { return Scalar(StoreValue(std::in_place_index<kBool>, v), "boolean"); }
  bool Int(int v) { return Number(StoreValue(std::in_place_index<kInt64>, std::int64_t{v})); }
  bool Int64(std::int64_t v) { return Number(StoreValue(std::in_place_index<kInt64>, v)); }
  bool Uint(unsigned v) { return Number(StoreValue(std::in_place_index<kInt64>, std::int64_t{v})); }
  bool Uint64(std::uint64_t v) {
    if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return Number(StoreValue(std::in_place_index<kInt64>, static_cast<std::int64_t>(v)));
    }
    return Number(StoreValue(std::in_place_index<kDouble>, static_cast<double>(v)));  // beyond int64
  }
  bool Double(double v) {
    // A number beyond the range of a double is damage, as the JSON library has it (the reader may make
    // it infinite or not a number).
    if (!std::isfinite(v)) {
      refusal = "number out of range";
      return false;
    }
    return Number(StoreValue(std::in_place_index<kDouble>, v));
  }
  bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    if (!ValidText(text, length)) return false;
    return Scalar(StoreValue(std::in_place_index<kString>, std::string(text, length)), "string");
  }
  bool StartObject() { return Open("object"); }
  bool StartArray() { return Open("array"); }
  bool EndObject(rapidjson::SizeType) { return Close(); }
  bool EndArray(rapidjson::SizeType) { return Close(); }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    if (!ValidText(text, length)) return false;
    if (depth_ == 1) {
      key_.assign(text, length);
      lastConfirmed_ = true;  // a comma came after the member before
    }
    return true;
  }
  // Why the handler stopped the reading, when it did.
  std::string refusal;

  // After a parse error: a number read last may have been cut short (`{"Wood":12` of `{"Wood":1234.0}`)
  // when the text ends in it; it is then dropped (or the value it replaced restored). Anything else the
  // parser completed was delimited (a string by its quote, a number by what follows it).
  void DropCutNumber(std::string_view text) {
    if (!lastIsNumber_ || lastConfirmed_ || lastIndex_ >= members.size()) return;
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    const char last = end == std::string_view::npos ? ' ' : text[end];
    const bool endsInNumber = (last >= '0' && last <= '9') || last == '.' || last == 'e' || last == 'E' ||
                              last == '+' || last == '-';
    if (!endsInNumber) return;
    if (lastReplaced_) {
      members[lastIndex_].value = std::move(*lastReplaced_);
      members[lastIndex_].type = lastReplacedType_;
    } else {
      index_.erase(members[lastIndex_].key);
      members.erase(members.begin() + static_cast<std::ptrdiff_t>(lastIndex_));
    }
    lastConfirmed_ = true;
  }

 private:
  // A surrogate half written as an escape (\uDC00) comes out of the reader as bytes that are not UTF-8,
  // which the file format refuses.
  bool ValidText(const char* text, std::size_t length) {
    for (const char* p = text, *end = text + length; p != end; ++p) {
      if (static_cast<unsigned char>(*p) == 0xED && p + 1 != end && static_cast<unsigned char>(p[1]) >= 0xA0) {
        refusal = "invalid string: a surrogate half that is not part of a pair";
        return false;
      }
    }
    return true;
  }

  bool Number(StoreValue value) {
    const bool result = Scalar(std::move(value), "number");
    lastIsNumber_ = depth_ == 1;
    return result;
  }
  bool Scalar(StoreValue value, const char* type) {
    lastIsNumber_ = false;
    if (depth_ == 0) {
      rootType = type;
    } else if (depth_ == 1) {
      Put(std::optional<StoreValue>(std::move(value)), type);
    }
    return true;
  }
  bool Open(const char* type) {
    lastIsNumber_ = false;
    if (depth_ == 0) {
      rootType = type;
    } else if (depth_ == 1) {
      Put(std::nullopt, type);
    }
    ++depth_;
    return true;
  }
  bool Close() {
    --depth_;
    if (depth_ == 0) lastConfirmed_ = true;
    return true;
  }
  void Put(std::optional<StoreValue> value, const char* type) {
    auto [it, inserted] = index_.try_emplace(key_, members.size());
    lastIndex_ = it->second;
    lastConfirmed_ = false;
    lastReplaced_.reset();
    if (inserted) {
      members.push_back({key_, std::move(value), type});
    } else {
      lastReplaced_ = std::move(members[it->second].value);
      lastReplacedType_ = members[it->second].type;
      members[it->second].value = std::move(value);
      members[it->second].type = type;
    }
  }

  std::size_t lastIndex_ = 0;
  bool lastConfirmed_ = true;
  bool lastIsNumber_ = false;
  std::optional<std::optional<StoreValue>> lastReplaced_;
  const char* lastReplacedType_ = "";
  int depth_ = 0;
  std::string key_;
  std::unordered_map<std::string, std::size_t> index_;
};

// Reads `text` into `document`; empty, or why the text is not one whole JSON value (as the JSON library
// refuses them: invalid UTF-8, a byte-order mark alone, anything but spaces after the value).
std::string Parse(const std::string& text, TopLevelMembers& document) {
  std::size_t start = 0;
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  rapidjson::Reader reader;
  rapidjson::StringStream stream(text.c_str() + start);
  // Checked as UTF-8 only when the text is not all ASCII (a save's keys and values nearly always are).
  constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;
  const rapidjson::ParseResult result =
      engine::content::IsAscii(text.data() + start, text.size() - start)
          ? reader.Parse<kFlags>(stream, document)
          : reader.Parse<kFlags | rapidjson::kParseValidateEncodingFlag>(stream, document);
  if (result.IsError()) {
    const std::string why = result.Code() == rapidjson::kParseErrorTermination && !document.refusal.empty()
                                ? document.refusal
                                : rapidjson::GetParseError_En(result.Code());
    return fmt::format("parse error at byte {}: {}", start + result.Offset(), why);
  }
  // A zero byte ends the text for this reader as for the JSON library: what follows it is not read.
  return {};
}

}  // namespace

// A damaged file is kept aside (engine/platform/DamagedFiles) before the game can write over it, and what
// could be read before the damage is loaded: the members the parser completed, without one it may have
// cut short.
void KeyValueJsonStore::ReadFile() {
  // What this program handed to the writer is read back as written (another store may have saved it).
  engine::platform::FileWriter::Drain();
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;
  std::string damage;  // why the file could not be read whole
  TopLevelMembers document;
  try {
    if (!std::filesystem::is_regular_file(path_, ec)) throw std::runtime_error("not a regular file");
    std::string text;
    {
      std::ifstream in(path_, std::ios::binary);
      if (!in) throw std::runtime_error("cannot open the file");
      // Through the buffer rather than character iterators, which g++ 12 at -O3 flags as a possible null
      // dereference (a false positive that fails the optimised build with warnings as errors).
      std::ostringstream contents;
      contents << in.rdbuf();
      if (in.bad()) throw std::runtime_error("cannot read the file");
      text = std::move(contents).str();
    }  // closed here, and on every exception by the stream's destructor
    if (IsJsonBlank(text)) {
      engine::Log::Error(fmt::format("[KeyValueJsonStore] Cannot deserialize from file at path={0}.", path_));
      return;
    }
    if (std::string why = Parse(text, document); !why.empty()) {
      damage = std::move(why);
      document.DropCutNumber(text);
    } else if (document.rootType == std::string_view("null")) {
      engine::Log::Error(fmt::format("[KeyValueJsonStore] Cannot deserialize from file at path={0}.", path_));
      return;
    } else if (document.rootType != std::string_view("object")) {
      damage = fmt::format("expected a JSON object, found {}", document.rootType);
    }
  } catch (const std::exception& e) {
    damage = e.what();
  }

  int skipped = 0;
  if (document.rootType != nullptr && document.rootType == std::string_view("object")) {
    entries_.reserve(document.members.size());
    index_.reserve(document.members.size());
    for (auto& member : document.members) {
      if (!member.value) {
        ++skipped;
        engine::Log::Error(fmt::format(
            "[KeyValueJsonStore] Got an error when deserializing from file at path={0}, reason={1}", path_,
            fmt::format(
                "the value of key '{}' is of type {}, which the store does not hold; the key is skipped",
                member.key, member.type)));
        continue;
      }
      index_.try_emplace(member.key, entries_.size());
      entries_.emplace_back(std::move(member.key), std::move(*member.value));
    }
  }
  if (!damage.empty()) {
    const std::string kept = KeepDamagedFile();
    std::string keeping;
    if (!kept.empty()) {
      keeping = entries_.empty() ? fmt::format(" The file is kept as {}.", kept)
                                 : fmt::format(" The file is kept as {}, and the {} values read before the damage are loaded.",
                                               kept, entries_.size());
    }
    engine::Log::Error(fmt::format("[KeyValueJsonStore] Cannot deserialize from file at path={0}, reason={1}.{2}",
                                   path_, damage, keeping));
  } else if (skipped > 0) {
    if (const std::string kept = KeepDamagedFile(); !kept.empty()) {
      engine::Log::Error(
          fmt::format("[KeyValueJsonStore] The file at path={0} held values the store cannot read; it is kept as {1}.",
                      path_, kept));
    }
  }
}

void KeyValueJsonStore::Flush() {
  if (!flushNeeded_) return;
  WriteFile();
  flushNeeded_ = false;  // whether or not the write succeeded; the data stays in memory
}

namespace {

// Plain printable ASCII without quote or backslash: written as it stands, exactly as the JSON writer
// would, without building a JSON value. Anything else goes through the writer, which escapes it and
// refuses what is not valid UTF-8.
bool IsPlainJsonText(std::string_view text) {
  for (char c : text) {
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
  }
  return true;
}

// Appends `text` as a JSON string; false (with the writer's complaint) when it cannot be one.
bool AppendJsonString(std::string& out, const std::string& text, std::string& problem) {
  if (IsPlainJsonText(text)) {
    out += '"';
    out += text;
    out += '"';
    return true;
  }
  try {
    out += Json(text).dump();
    return true;
  } catch (const Json::exception& e) {
    problem = e.what();
    return false;
  }
}

}  // namespace

void KeyValueJsonStore::WriteFile() const {
  auto reportMemberError = [this](const std::string& reason) {
    engine::Log::Error(
        fmt::format("[KeyValueJsonStore] Got an error when serializing into file at path={0}, reason={1}.",
                    path_, reason));
  };
  try {
    // The compact form of the JSON writer, written member by member into the kept buffer: large stores
    // (the 5,000 tiles of a world) are saved without building a document of them, and a save allocates
    // nothing once the buffer has grown. A member that cannot be written is taken back out.
    std::string& contents = writeBuffer_;
    contents.clear();
    contents += '{';
    std::string problem;
    char digits[64];
    for (const auto& [key, value] : entries_) {
      const std::size_t start = contents.size();
      if (start > 1) contents += ',';
      if (!AppendJsonString(contents, key, problem)) {
        contents.resize(start);
        reportMemberError("a key is not valid UTF-8 (" + problem + "); the key is left out");
        continue;
      }
      contents += ':';
      switch (value.index()) {
        case kBool:
          contents += std::get<kBool>(value) ? "true" : "false";
          break;
        case kInt64: {
          const auto written = std::to_chars(digits, digits + sizeof digits, std::get<kInt64>(value));
          contents.append(digits, written.ptr);
          break;
        }
        case kDouble: {
          const double number = std::get<kDouble>(value);
          if (!std::isfinite(number)) {
            contents.resize(start);
            reportMemberError(
                fmt::format("the value of key '{}' is {}, which JSON cannot hold; the key is left out", key,
                            StoreValueText(value)));
            continue;
          }
          // The JSON writer's own number form: the shortest text that reads back the same, with ".0"
          // for whole numbers.
          contents.append(digits, nlohmann::detail::to_chars(digits, digits + sizeof digits, number));
          break;
        }
        default: {
          const auto& text = std::get<kString>(value);
          if (!text.has_value()) {
            contents += "null";
            break;
          }
          if (!AppendJsonString(contents, *text, problem)) {
            contents.resize(start);
            reportMemberError(fmt::format(
                "the value of key '{}' is not valid UTF-8 ({}); the key is left out", key, problem));
            continue;
          }
          break;
        }
      }
    }
    contents += '}';
    std::string error;
    if (!slot_.Write(contents, &error)) {
      engine::Log::Error(fmt::format(
          "[KeyValueJsonStore] Cannot serialize into file at path={0}, reason={1}.", path_, error));
    }
  } catch (const std::exception& e) {
    engine::Log::Error(fmt::format("[KeyValueJsonStore] Cannot serialize into file at path={0}, reason={1}.",
                                   path_, e.what()));
  }
}

}  // namespace pellora
