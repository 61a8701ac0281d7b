// Each test runs in its own temporary persistent data folder.
#include "game/save/KeyValueJsonStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DamagedFiles.h"
#include "engine/platform/FileWriter.h"
#include "game/save/StoreErrors.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

namespace pellora {
namespace {

using engine::LogCapture;
using engine::LogType;
using testing_support::TempDir;

// The file name is the store name plus the default extension, so both constants change together.
// Literals such as kv.json.damaged and kv.json.tmp further down repeat the same name and have to
// follow as well.
constexpr const char* kName = "kv";
constexpr const char* kFile = "kv.json";

// The message of the exception `f` throws, checking its type.
template <typename E, typename F>
std::string MessageOf(F&& f) {
  // The handler for E has to stand before the one for std::exception: handlers are tried in order,
  // and the base would take E first. A wrong type or no throw records a non-fatal failure and
  // yields an empty string, so the test goes on and the caller's comparison with its expected text
  // fails too. An exception outside std::exception passes through to GoogleTest.
  try {
    f();
  } catch (const E& e) {
    return e.what();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "unexpected exception type: " << e.what();
    return {};
  }
  ADD_FAILURE() << "no exception";
  return {};
}

// Keeps the Error entries and drops other types, in the order they were logged, so tests can
// compare by index or as a whole list. Where a test must show that nothing at all was logged, it
// looks at log.Entries() itself.
std::vector<std::string> ErrorLines(const LogCapture& log) {
  std::vector<std::string> lines;
  for (const auto& entry : log.Entries()) {
    if (entry.type == LogType::Error) lines.push_back(entry.message);
  }
  return lines;
}

// ---------------------------------------------------------------------------------------------------
// Path, extension, existence

TEST(KeyValueJsonStore, PathIsDataFolderSlashFilenameExtension) {
  // The folder object comes before the stores because they take a name and no folder: the path
  // they build starts at the data folder this object sets up. Being declared earlier, it is also
  // destroyed after the stores that use it.
  TempDir dir;
  EXPECT_EQ(KeyValueJsonStore::Extension, ".json");
  EXPECT_EQ(KeyValueJsonStore(kName).Path(), dir.Path() + "/kv.json");
  EXPECT_EQ(KeyValueJsonStore("World_2", ".data").Path(), dir.Path() + "/World_2.data");
  EXPECT_EQ(KeyValueJsonStore("World_2", ".data").Filename(), "World_2");
}

TEST(KeyValueJsonStore, ExistsLooksForTheFileWithoutReadingIt) {
  TempDir dir;
  EXPECT_FALSE(KeyValueJsonStore::Exists(kName));
  // The content is deliberately no JSON: opening a store on it would log an error, so the empty
  // log below shows that Exists looked no further than the file's presence.
  dir.Write("kv.data", "not json");
  LogCapture log;
  EXPECT_TRUE(KeyValueJsonStore::Exists(kName, ".data"));
  EXPECT_FALSE(KeyValueJsonStore::Exists(kName));  // default extension .json
  EXPECT_TRUE(log.Entries().empty());
}

TEST(KeyValueJsonStore, ConstructingNeverWrites) {
  TempDir dir;
  {
    // The inner scope ends the store's life before the folder is checked, so a write from the
    // destructor would be caught as well as one from the constructor or from the idle Flush.
    KeyValueJsonStore store(kName);
    EXPECT_EQ(store.Size(), 0u);
    EXPECT_FALSE(store.FlushNeeded());
    store.Flush();  // nothing changed: nothing written
  }
  EXPECT_FALSE(dir.Exists(kFile));

  // This time there is a file to parse, and the store on it is destroyed at once; its text must
  // stay untouched although it was read.
  dir.Write(kFile, R"({"a":1})");
  { KeyValueJsonStore store(kName); }
  EXPECT_EQ(dir.Read(kFile), R"({"a":1})");
}

// ---------------------------------------------------------------------------------------------------
// File format

TEST(KeyValueJsonStore, WritesOneCompactObjectInInsertionOrder) {
  TempDir dir;
  KeyValueJsonStore store(kName);
  store.SetInt("a", 3);
  // The whole number 2 goes out as 2.0 because it was set as a float, while the integer 3 stays 3,
  // and a string without a value becomes null. The spelling in the file is what tells the two
  // number kinds apart on the next read.
  store.SetFloat("b", 2);
  store.SetBool("c", true);
  store.SetString("d", "x");
  store.SetString("e", std::nullopt);
  store.Flush();
  EXPECT_EQ(dir.Read(kFile), R"({"a":3,"b":2.0,"c":true,"d":"x","e":null})");
}

TEST(KeyValueJsonStore, ReplacingKeepsThePositionRemovingAndAddingAgainGoesLast) {
  TempDir dir;
  KeyValueJsonStore store(kName);
  store.SetInt("z", 1);
  store.SetInt("a", 2);
  store.SetInt("m", 3);
  store.SetFloat("z", 5);  // replaces in place, and changes the kind
  // The order goes from z, a, m to z, m when a is removed, and the new a is appended behind m. Had
  // a been set again without the removal, it would have kept its middle place.
  store.Remove("a");
  store.SetBool("a", false);
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"z", "m", "a"}));
  store.Flush();
  EXPECT_EQ(dir.Read(kFile), R"({"z":5.0,"m":3,"a":false})");
}

TEST(KeyValueJsonStore, KeepsTheFileOrderOfARead) {
  TempDir dir;
  // The spaces and line breaks show that formatting is not preserved: the rewrite is compact,
  // while the member order, which is not alphabetical here, stays and the new key goes last.
  dir.Write(kFile, "{ \"zeta\" : 1,\n  \"alpha\" : \"two\",\n  \"mid\" : 3.5 }\n");
  KeyValueJsonStore store(kName);
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
  store.SetBool("new", true);
  store.Flush();
  EXPECT_EQ(dir.Read(kFile), R"({"zeta":1,"alpha":"two","mid":3.5,"new":true})");
}

struct FloatText {
  float value;
  const char* text;
};

// GoogleTest finds this overload through argument-dependent lookup, so it must stay in the
// namespace of its type. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const FloatText& c, std::ostream* os) { *os << c.text; }

class KeyValueJsonStoreFloatFormat : public ::testing::TestWithParam<FloatText> {};

// A float is always written with a decimal point or an exponent, so that it reads back as a float.
TEST_P(KeyValueJsonStoreFloatFormat, WritesAndReadsBack) {
  TempDir dir;
  {
    KeyValueJsonStore store(kName);
    store.SetFloat("f", GetParam().value);
    store.Flush();
  }
  EXPECT_EQ(dir.Read(kFile), std::string(R"({"f":)") + GetParam().text + "}");
  KeyValueJsonStore reopened(kName);
  ASSERT_TRUE(reopened.GetValue("f").has_value());
  EXPECT_EQ(StoreValueKindName(*reopened.GetValue("f")), std::string("Double"));
  float read = reopened.GetFloat("f");
  // Exact equality is right here: the float is widened to a double without loss and written with
  // enough digits to recover that double, so narrowing gives the same float. For example 0.1f is
  // stored as 0.10000000149011612, not as 0.1.
  EXPECT_EQ(read, GetParam().value);
  // Equality treats -0.0 and 0.0 as the same value, so the sign is compared separately; a lost
  // minus would pass the comparison above.
  EXPECT_EQ(std::signbit(read), std::signbit(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(Values, KeyValueJsonStoreFloatFormat,
                         ::testing::Values(FloatText{5.0f, "5.0"}, FloatText{2.0f, "2.0"}, FloatText{0.0f, "0.0"},
                                           FloatText{-0.0f, "-0.0"}, FloatText{-3.0f, "-3.0"},
                                           FloatText{1.5f, "1.5"}, FloatText{0.1f, "0.10000000149011612"},
                                           FloatText{1e10f, "10000000000.0"}, FloatText{1e20f, "1.0000000200408773e+20"},
                                           FloatText{std::numeric_limits<float>::max(), "3.4028234663852886e+38"},
                                           FloatText{std::numeric_limits<float>::denorm_min(), "1.401298464324817e-45"}),
                         [](const auto& testInfo) { return testing_support::CaseName(testInfo.index, testInfo.param.text); });

// Floats read from a file keep a decimal point or an exponent when written back, however large.
TEST(KeyValueJsonStore, IntegralDoublesFromAFileStayFloats) {
  TempDir dir;
  // The last number is 2 to the power 63, one more than the largest 64-bit integer, so it is read
  // as a Double though it has no point or exponent, and it comes back with an exponent. Likewise
  // 1e16 must not turn into a bare 10000000000000000, which a later read would take for an Int64.
  dir.Write(kFile, R"({"a":1e15,"b":1e16,"c":123456789012345.0,"d":1.0E300,"e":4.0,"f":9223372036854775808})");
  {
    KeyValueJsonStore store(kName);
    // An unrelated change is needed because Flush writes nothing while the store is unchanged.
    store.SetBool("x", true);
    store.Flush();
  }
  EXPECT_EQ(dir.Read(kFile),
            R"({"a":1e+15,"b":1e+16,"c":123456789012345.0,"d":1e+300,"e":4.0,"f":9.223372036854776e+18,"x":true})");
  KeyValueJsonStore reopened(kName);
  for (const char* key : {"a", "b", "c", "d", "e", "f"}) {
    EXPECT_EQ(StoreValueKindName(*reopened.GetValue(key)), std::string("Double")) << key;
  }
}

TEST(KeyValueJsonStore, StringsRoundTripWithEscapesAndUtf8) {
  TempDir dir;
  // Covers what a writer must escape (quote, backslash, newline, tab, control byte 1) beside
  // characters of two and three UTF-8 bytes. The key with quotes goes through the same escaping,
  // and its empty value must come back as a present, empty string.
  const std::string tricky = "qu\"ote\\ new\nline tab\t \x01 h\xC3\xA9llo \xE2\x82\xAC";
  {
    KeyValueJsonStore store(kName);
    store.SetString("s", tricky);
    store.SetString("key with \"quotes\"", "");
    store.Flush();
  }
  KeyValueJsonStore reopened(kName);
  EXPECT_EQ(reopened.GetString("s"), tricky);
  EXPECT_EQ(reopened.GetString("key with \"quotes\""), "");
  EXPECT_EQ(reopened.Keys().size(), 2u);
}

// ---------------------------------------------------------------------------------------------------
// Reading kinds

struct ReadCase {
  // A JSON file whose only key is k, and what the store should make of it. The text alone cannot
  // settle the kind, since 5 and 5.0 both give the text 5, so each case states the kind too.
  const char* file;
  const char* kind;
  const char* text;  // StoreValueText of the value read
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.file; }

class KeyValueJsonStoreReadKinds : public ::testing::TestWithParam<ReadCase> {};

TEST_P(KeyValueJsonStoreReadKinds, MapsJsonValuesToTheFourKinds) {
  TempDir dir;
  dir.Write(kFile, GetParam().file);
  LogCapture log;
  KeyValueJsonStore store(kName);
  // Nothing may be logged for any of these files: numbers past the 64-bit range, a byte order mark
  // and a repeated key are readable input, unlike the damaged files further down.
  EXPECT_TRUE(log.Entries().empty());
  auto value = store.GetValue("k");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(StoreValueKindName(*value), std::string(GetParam().kind));
  EXPECT_EQ(StoreValueText(*value), GetParam().text);
}

// Many cases sit on the edges between kinds. 9223372036854775807 is still an Int64 and one more
// becomes a Double; -0 is an integer and loses its sign; a point or exponent makes a Double even
// where the value is whole, as with 1e2. null counts as a String whose text is empty.
INSTANTIATE_TEST_SUITE_P(
    Files, KeyValueJsonStoreReadKinds,
    ::testing::Values(ReadCase{R"({"k":5})", "Int64", "5"}, ReadCase{R"({"k":-7})", "Int64", "-7"},
                      ReadCase{R"({"k":-0})", "Int64", "0"}, ReadCase{R"({"k":5.0})", "Double", "5"},
                      ReadCase{R"({"k":1e2})", "Double", "100"}, ReadCase{R"({"k":2.5E-1})", "Double", "0.25"},
                      ReadCase{R"({"k":9223372036854775807})", "Int64", "9223372036854775807"},
                      ReadCase{R"({"k":-9223372036854775808})", "Int64", "-9223372036854775808"},
                      // beyond int64: not a 64-bit integer, so "any other number"
                      ReadCase{R"({"k":9223372036854775808})", "Double", "9.223372036854776e+18"},
                      ReadCase{R"({"k":-9223372036854775809})", "Double", "-9.223372036854776e+18"},
                      ReadCase{R"({"k":true})", "Boolean", "True"}, ReadCase{R"({"k":false})", "Boolean", "False"},
                      ReadCase{R"({"k":"text"})", "String", "text"}, ReadCase{R"({"k":""})", "String", ""},
                      ReadCase{R"({"k":null})", "String", ""},
                      ReadCase{"\xEF\xBB\xBF{\"k\":1}", "Int64", "1"},                  // byte order mark
                      ReadCase{R"({"k":1,"k":2})", "Int64", "2"}),                    // the last repeat wins
    [](const auto& testInfo) { return testing_support::CaseName(testInfo.index, testInfo.param.file); });

// An int never reads as a float and a float never as an int.
TEST(KeyValueJsonStore, IntAndFloatNeverConvert) {
  TempDir dir;
  {
    KeyValueJsonStore store(kName);
    store.SetInt("a", 3);
    store.SetFloat("b", 2);
    store.Flush();
  }
  EXPECT_EQ(dir.Read(kFile), R"({"a":3,"b":2.0})");
  KeyValueJsonStore store(kName);
  EXPECT_EQ(store.GetInt("a"), 3);
  // a holds an integer, so the float read falls back to 1.5 rather than turning 3 into 3.0, and
  // the integer read of b gives 7 rather than 2. The error texts below show b's value as '2'
  // without the point; the type field is what tells it from an integer.
  EXPECT_EQ(store.GetFloatOrDefault("a", 1.5f), 1.5f);
  EXPECT_EQ(store.GetFloat("b"), 2.0f);
  EXPECT_EQ(store.GetIntOrDefault("b", 7), 7);
  EXPECT_EQ(MessageOf<InvalidCastException>([&] { store.GetFloat("a"); }),
            "Invalid value type, store='kv', key='a', value='3', type='Int64'");
  EXPECT_EQ(MessageOf<InvalidCastException>([&] { store.GetInt("b"); }),
            "Invalid value type, store='kv', key='b', value='2', type='Double'");
}

// A number beyond the type read has no value of that type: the read is refused (the defaulting reads log
// it, keep the file aside and give the default), never truncated or made infinite. The stored value
// itself stays as it is.
TEST(KeyValueJsonStore, NumbersBeyondTheTypeReadAreRefused) {
  struct Case {
    const char* number;
    bool asInt;
  };
  // The integers are chosen so that careless narrowing would show: 4294967297 is 2 to the power 32
  // plus 1 and would become 1 in 32 bits, and 2147483648 is one past the largest int32. The float
  // cases lie within a double but past the largest float, about 3.4e38, and would become infinite.
  for (Case c : {Case{"4294967297", true}, Case{"-4294967297", true}, Case{"2147483648", true},
                 Case{"-2147483649", true}, Case{"9223372036854775807", true}, Case{"1e300", false},
                 Case{"-1e300", false}, Case{"3.5e38", false}}) {
    SCOPED_TRACE(c.number);
    TempDir dir;
    const std::string file = std::string(R"({"k":)") + c.number + "}";
    dir.Write(kFile, file);
    LogCapture log;
    KeyValueJsonStore store(kName);
    if (c.asInt) {
      EXPECT_EQ(store.GetIntOrDefault("k", 7), 7);
      EXPECT_EQ(store.GetIntOrDefault("k", [] { return 8; }), 8);
      // rfind with start position 0 can match at the very beginning only, so a result of 0 means
      // the message starts with this text. What follows the opening quote of the value is left
      // unchecked.
      EXPECT_EQ(MessageOf<InvalidCastException>([&] { store.GetInt("k"); }).rfind(
                    "Value out of range, store='kv', key='k', value='", 0),
                0u);
    } else {
      EXPECT_EQ(store.GetFloatOrDefault("k", 7.0f), 7.0f);
      EXPECT_EQ(store.GetFloatOrDefault("k", [] { return 8.0f; }), 8.0f);
      EXPECT_EQ(MessageOf<InvalidCastException>([&] { store.GetFloat("k"); }).rfind(
                    "Value out of range, store='kv', key='k', value='", 0),
                0u);
    }
    // Exactly one line is expected although both defaulting reads met the same bad key: the first
    // refusal is logged and the second is silent. The kept copy must equal the original text byte
    // for byte.
    EXPECT_EQ(log.Count(LogType::Error, "Refused the value of key 'k' in file at path=" + dir.File(kFile)), 1u);
    EXPECT_EQ(log.Count(LogType::Error, "the file is kept as " + dir.File(kFile) + ".damaged"), 1u);
    EXPECT_EQ(dir.Read("kv.json.damaged"), file);
    store.SetBool("x", true);
    store.Flush();
    // The numbers are compared after parsing because the writer may spell the same value
    // differently, for instance 1e300 as 1e+300.
    EXPECT_EQ(nlohmann::json::parse(dir.Read(kFile))["k"], nlohmann::json::parse(file)["k"]) << "kept in the file";
  }
}

TEST(KeyValueJsonStore, NumbersWithinTheTypeReadWithoutAWord) {
  TempDir dir;
  // Losing precision is no refusal: 0.1 has no exact float and is rounded to the nearest one, and
  // 1e-300 becomes 0. The other three sit exactly on the limits of int32 and float, which must be
  // accepted.
  dir.Write(kFile, R"({"max":2147483647,"min":-2147483648,"fmax":3.4028234663852886e+38,"tenth":0.1,"small":1e-300})");
  LogCapture log;
  KeyValueJsonStore store(kName);
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store.GetIntOrDefault("min", 0), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store.GetFloat("fmax"), std::numeric_limits<float>::max());
  EXPECT_EQ(store.GetFloat("tenth"), 0.1f);
  EXPECT_EQ(store.GetFloatOrDefault("small", 1.0f), 0.0f);  // below a float's precision, not its range
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_FALSE(dir.Exists("kv.json.damaged"));
}

// A value of another kind than the game wrote (a hand edit, a damaged save) is not silently the default.
TEST(KeyValueJsonStore, AValueOfAnotherKindIsRefusedWithALineAndTheFileKeptAside) {
  TempDir dir;
  // Each member clashes with the read made of it below: text for a float, an integer for a bool, a
  // number for a string, and 2.0 for an int. Four reads give four refusals, in reading order,
  // which is why the first line concerns Wood.
  const std::string file = R"({"Wood":"12","open":1,"name":5.0,"level":2.0})";
  dir.Write(kFile, file);
  LogCapture log;
  KeyValueJsonStore store(kName);
  EXPECT_EQ(store.GetFloatOrDefault("Wood", 0.0f), 0.0f);
  EXPECT_FALSE(store.GetBoolOrDefault("open", false));
  EXPECT_EQ(store.GetStringOrDefault("name", std::string("none")), "none");
  EXPECT_EQ(store.GetIntOrDefault("level", 0), 0);
  const auto errors = ErrorLines(log);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0], "[KeyValueJsonStore] Refused the value of key 'Wood' in file at path=" + dir.File(kFile) +
                           ": String '12' is not a Single; the default is used, and the file is kept as " +
                           dir.File(kFile) + ".damaged.");
  EXPECT_EQ(dir.Read("kv.json.damaged"), file);
  // KeptThisRun is static and may hold copies from earlier tests in the same process, so the check
  // looks at its last entry instead of the whole list.
  EXPECT_EQ(engine::platform::DamagedFiles::KeptThisRun().back(), dir.File(kFile) + ".damaged");
  EXPECT_EQ(store.GetFloatOrDefault("Wood", 1.0f), 1.0f);
  EXPECT_EQ(ErrorLines(log).size(), 4u) << "a key is refused with one line however often it is read";
}

// ---------------------------------------------------------------------------------------------------
// Damaged files: logged, absorbed, overwritten at the next flush

TEST(KeyValueJsonStore, NotJsonGivesAnEmptyStoreAndOneErrorAndIsReplacedAtTheNextFlush) {
  TempDir dir;
  dir.Write(kFile, "not json");
  LogCapture log;
  KeyValueJsonStore store(kName);
  EXPECT_EQ(store.Size(), 0u);
  auto errors = ErrorLines(log);
  ASSERT_EQ(errors.size(), 1u);
  // Counting entries of every type as well rules out an extra warning or info line beside the one
  // error.
  EXPECT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(errors[0].rfind("[KeyValueJsonStore] Cannot deserialize from file at path=" + dir.File(kFile) +
                                ", reason=",
                            0),
            0u)
      << errors[0];
  EXPECT_NE(errors[0].find("parse error"), std::string::npos) << errors[0];
  EXPECT_EQ(errors[0].back(), '.');
  EXPECT_EQ(dir.Read(kFile), "not json");  // reading never writes

  store.Flush();  // nothing changed yet
  EXPECT_EQ(dir.Read(kFile), "not json");
  store.SetInt("a", 1);
  store.Flush();
  EXPECT_EQ(dir.Read(kFile), R"({"a":1})");
}

class KeyValueJsonStoreNothingRead : public ::testing::TestWithParam<const char*> {};

// An empty file or a file holding null produce nothing: the short message.
TEST_P(KeyValueJsonStoreNothingRead, LogsCannotDeserialize) {
  TempDir dir;
  // Comparing whole lists further down pins the message to its short form: it ends after the path,
  // with neither a reason nor a note about a kept copy, in contrast to the damaged files of the
  // next test. Text made of whitespace alone counts as empty.
  dir.Write(kFile, GetParam());
  LogCapture log;
  KeyValueJsonStore store(kName);
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_EQ(ErrorLines(log),
            std::vector<std::string>{"[KeyValueJsonStore] Cannot deserialize from file at path=" + dir.File(kFile) + "."});
}

INSTANTIATE_TEST_SUITE_P(Files, KeyValueJsonStoreNothingRead, ::testing::Values("", " \n\t\r ", "null", " null\n"),
                         [](const auto& testInfo) { return testing_support::CaseName(testInfo.index, testInfo.param); });

struct UnreadableCase {
  const char* file;
  std::vector<std::string> loaded;  // the keys read before the damage
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.file; }

class KeyValueJsonStoreUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

// Anything but one whole JSON object: one error with the reason that names the copy kept aside, and the
// members complete before the damage are loaded (not a number the file ends in, which may be cut short).
TEST_P(KeyValueJsonStoreUnreadable, LogsCannotDeserializeKeepsTheFileAsideAndLoadsWhatCanBeRead) {
  TempDir dir;
  dir.Write(kFile, GetParam().file);
  LogCapture log;
  KeyValueJsonStore store(kName);
  // Keys are compared and not values, so a repeated key shows up once. In the case with a set to 1
  // and the file ending in a second a, the first is complete and counts, while the second is
  // dropped as a possibly shortened number.
  EXPECT_EQ(store.Keys(), GetParam().loaded);
  auto errors = ErrorLines(log);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("[KeyValueJsonStore] Cannot deserialize from file at path=" + dir.File(kFile) +
                                ", reason=",
                            0),
            0u)
      << errors[0];
  EXPECT_NE(errors[0].find(". The file is kept as " + dir.File(kFile) + ".damaged"), std::string::npos) << errors[0];
  EXPECT_EQ(dir.Read("kv.json.damaged"), GetParam().file);
}

// A closing brace or a comma after a number proves it complete: {"a":1 loads nothing, since 1
// could be the start of 12, while {"a":1,} loads a. Damage inside a member drops that member and
// keeps earlier ones. A lone byte order mark is reported with a reason here, whereas a file with
// no bytes gets the short message.
INSTANTIATE_TEST_SUITE_P(
    Files, KeyValueJsonStoreUnreadable,
    ::testing::Values(UnreadableCase{"[1,2]", {}}, UnreadableCase{"5", {}}, UnreadableCase{"\"text\"", {}},
                      UnreadableCase{"true", {}}, UnreadableCase{"{\"a\":1", {}},
                      UnreadableCase{"{\"a\":1}}", {"a"}}, UnreadableCase{"{\"a\":1} x", {"a"}},
                      UnreadableCase{"{'a':1}", {}}, UnreadableCase{"{\"a\":1,}", {"a"}},
                      UnreadableCase{"{\"a\":1e400}", {}}, UnreadableCase{"{\"a\":\"\xff\"}", {}},
                      UnreadableCase{"{\"a\":1} // comment", {"a"}}, UnreadableCase{"\xEF\xBB\xBF", {}},
                      // a save cut short: the last number may be cut too, so it is not taken
                      UnreadableCase{"{\"Wood\":12.0,\"Stone\":3", {"Wood"}},
                      UnreadableCase{"{\"Wood\":12.0,\"Stone\":3,\"Coins\"", {"Wood", "Stone"}},
                      UnreadableCase{"{\"a\":1,\"a\":2", {"a"}},
                      // beyond a double, and a surrogate half that is no UTF-8: refused as the JSON library does
                      UnreadableCase{"{\"a\":1,\"b\":-1.8e308}", {"a"}},
                      UnreadableCase{"{\"a\":1,\"b\":\"\\uDE00\"}", {"a"}}),
    [](const auto& testInfo) { return testing_support::CaseName(testInfo.index, testInfo.param.file); });

TEST(KeyValueJsonStore, AFolderInPlaceOfTheFileIsAnError) {
  TempDir dir;
  // The path exists but holds no save, so it must not be mistaken for a missing file, which would
  // give an empty store without a line in the log. The message names no kept copy.
  std::filesystem::create_directory(dir.File(kFile));
  LogCapture log;
  KeyValueJsonStore store(kName);
  EXPECT_EQ(ErrorLines(log), std::vector<std::string>{"[KeyValueJsonStore] Cannot deserialize from file at path=" +
                                                      dir.File(kFile) + ", reason=not a regular file."});
}

// Arrays and objects are none of the four kinds: those members are reported and skipped.
TEST(KeyValueJsonStore, NestedMembersAreReportedAndSkipped) {
  TempDir dir;
  // The nested members sit between plain ones: d must still be read after them, so skipping has to
  // consume the whole array or object. Three errors follow, one for each skipped key and then a
  // single one about the copy kept of the file.
  dir.Write(kFile, R"({"a":1,"list":[1,2],"obj":{"x":1},"d":"kept"})");
  LogCapture log;
  KeyValueJsonStore store(kName);
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "d"}));
  auto errors = ErrorLines(log);
  ASSERT_EQ(errors.size(), 3u);
  const std::string prefix =
      "[KeyValueJsonStore] Got an error when deserializing from file at path=" + dir.File(kFile) + ", reason=";
  EXPECT_EQ(errors[0], prefix + "the value of key 'list' is of type array, which the store does not hold; the key is skipped");
  EXPECT_EQ(errors[1], prefix + "the value of key 'obj' is of type object, which the store does not hold; the key is skipped");
  EXPECT_EQ(errors[2], "[KeyValueJsonStore] The file at path=" + dir.File(kFile) +
                           " held values the store cannot read; it is kept as " + dir.File(kFile) + ".damaged.");
}

// ---------------------------------------------------------------------------------------------------
// Typed reads: errors and defaults

TEST(KeyValueJsonStore, GetBoolOfAMissingKeyRaisesKeyNotFound) {
  TempDir dir;
  // The extension is given separately and does not appear in the message, which names the store by
  // its file name alone.
  KeyValueJsonStore store("game_global_data", ".data");
  EXPECT_EQ(MessageOf<KeyNotFoundException>([&] { store.GetBool("missing"); }),
            "Key not found, store='game_global_data', key='missing'");
}

TEST(KeyValueJsonStore, EveryReadWithoutDefaultRaisesKeyNotFound) {
  TempDir dir;
  KeyValueJsonStore store(kName);
  const std::string expected = "Key not found, store='kv', key='k'";
  EXPECT_EQ(MessageOf<KeyNotFoundException>([&] { store.GetString("k"); }), expected);
  EXPECT_EQ(MessageOf<KeyNotFoundException>([&] { store.GetBool("k"); }), expected);
  EXPECT_EQ(MessageOf<KeyNotFoundException>([&] { store.GetInt("k"); }), expected);
  EXPECT_EQ(MessageOf<KeyNotFoundException>([&] { store.GetFloat("k"); }), expected);
}

TEST(KeyValueJsonStore, InvalidCastNamesTheStoredValueAndKind) {
  TempDir dir;
  KeyValueJsonStore store(kName);
  store.SetBool("b", true);
  store.SetString("s", "x");
  store.SetString("n", std::nullopt);
  store.SetFloat("f", 1.5f);
  store.SetInt("i", -4);
  EXPECT_EQ(MessageOf<InvalidCastException>([&] { store.GetInt("b"); }),
            "Invalid value type, store='kv', key='b', value='True', type='Boolean'");
  EXPECT_EQ(MessageOf<InvalidCastException>([&] { store.GetBool("s"); }),
            "Invalid value type, store='kv', key='s', value='x', type='String'");
  // A null string reports itself as kind String with an empty value, so the message alone does not
  // tell it from an empty string.
  EXPECT_EQ(MessageOf<InvalidCastException>([&] { store.GetFloat("n"); }),
            "Invalid value type, store='kv', key='n', value='', type='String'");
  EXPECT_EQ(MessageOf<InvalidCastException>([&] { store.GetString("f"); }),
            "Invalid value type, store='kv', key='f', value='1.5', type='Double'");
  EXPECT_EQ(MessageOf<InvalidCastException>([&] { store.GetString("i"); }),
            "Invalid value type, store='kv', key='i', value='-4', type='Int64'");
}

// The defaulting reads give the default for a missing key or another kind, the value otherwise.
TEST(KeyValueJsonStore, DefaultingReads) {
  TempDir dir;
  KeyValueJsonStore store(kName);
  store.SetString("s", "text");
  store.SetBool("b", false);
  store.SetInt("i", 9);
  store.SetFloat("f", 0.5f);
  // One row per key and one column per typed read. In a row only the column of the key's own kind
  // differs from the defaults passed below; b is stored as false so that it stands out from the
  // default true, and the missing row consists of defaults throughout.
  struct Row {
    const char* key;
    std::string string;
    bool boolean;
    std::int32_t integer;
    float floating;
  };
  const Row rows[] = {
      {"s", "text", true, -1, -1.0f},
      {"b", "def", false, -1, -1.0f},
      {"i", "def", true, 9, -1.0f},
      {"f", "def", true, -1, 0.5f},
      {"missing", "def", true, -1, -1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(store.GetStringOrDefault(row.key, "def"), row.string);
    EXPECT_EQ(store.GetBoolOrDefault(row.key, true), row.boolean);
    EXPECT_EQ(store.GetIntOrDefault(row.key, -1), row.integer);
    EXPECT_EQ(store.GetFloatOrDefault(row.key, -1.0f), row.floating);
  }
}

// The getter is called only when the stored value is missing or of another kind.
TEST(KeyValueJsonStore, GettersAreCalledOnlyWhenNeeded) {
  TempDir dir;
  KeyValueJsonStore store(kName);
  store.SetString("s", "text");
  store.SetBool("b", false);
  store.SetInt("i", 9);
  store.SetFloat("f", 0.5f);
  int calls = 0;
  // The comma operator counts the call and then returns the value on its right. In the first four
  // reads the stored kind fits, so the count must remain 0; the four after that check meet a wrong
  // kind or a missing key and add one call each.
  EXPECT_EQ(store.GetStringOrDefault("s", [&] { return ++calls, std::string("g"); }), "text");
  EXPECT_FALSE(store.GetBoolOrDefault("b", [&] { return ++calls, true; }));
  EXPECT_EQ(store.GetIntOrDefault("i", [&] { return ++calls, 1; }), 9);
  EXPECT_EQ(store.GetFloatOrDefault("f", [&] { return ++calls, 1.0f; }), 0.5f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(store.GetStringOrDefault("i", [&] { return ++calls, std::string("g"); }), "g");
  EXPECT_TRUE(store.GetBoolOrDefault("missing", [&] { return ++calls, true; }));
  EXPECT_EQ(store.GetIntOrDefault("f", [&] { return ++calls, 1; }), 1);
  EXPECT_EQ(store.GetFloatOrDefault("i", [&] { return ++calls, 1.0f; }), 1.0f);
  EXPECT_EQ(calls, 4);
  // Capture-less lambdas and std::function work too (the bool overloads must not be ambiguous).
  EXPECT_TRUE(store.GetBoolOrDefault("missing", [] { return true; }));
  IKeyValueStore::Getter<bool> getter = [] { return true; };
  EXPECT_TRUE(store.GetBoolOrDefault("missing", getter));
  // Reads through the interface and a const reference, so the overload taking a lambda has to be
  // const and visible on IKeyValueStore itself, not just on the JSON store.
  const IKeyValueStore& contract = store;
  EXPECT_TRUE(contract.GetBoolOrDefault("missing", [] { return true; }));
}

TEST(KeyValueJsonStore, ANullStringIsAStringThatReadsEmpty) {
  TempDir dir;
  dir.Write(kFile, R"({"n":null})");
  KeyValueJsonStore store(kName);
  EXPECT_TRUE(store.Contains("n"));
  // The null is a present value, so the default given below is not used. Of the reads here
  // GetValue alone can tell null from an empty string, as an optional without content, and the
  // flush keeps it as null.
  EXPECT_EQ(store.GetString("n"), "");
  EXPECT_EQ(store.GetStringOrDefault("n", "def"), "");
  EXPECT_EQ(std::get<std::optional<std::string>>(*store.GetValue("n")), std::nullopt);
  store.SetInt("x", 1);
  store.Flush();
  EXPECT_EQ(dir.Read(kFile), R"({"n":null,"x":1})");
}

// ---------------------------------------------------------------------------------------------------
// Flush, Remove, Clear

TEST(KeyValueJsonStore, EverySetMarksTheStoreAndNothingIsWrittenBeforeFlush) {
  TempDir dir;
  KeyValueJsonStore store(kName);
  store.SetInt("a", 1);
  EXPECT_TRUE(store.FlushNeeded());
  EXPECT_FALSE(dir.Exists(kFile));
  store.Flush();
  EXPECT_FALSE(store.FlushNeeded());
  EXPECT_TRUE(dir.Exists(kFile));
  store.SetInt("a", 1);  // the same value still counts as a write
  EXPECT_TRUE(store.FlushNeeded());
}

TEST(KeyValueJsonStore, TwoFlushesWithoutAChangeWriteOnce) {
  TempDir dir;
  KeyValueJsonStore store(kName);
  store.SetInt("a", 1);
  store.Flush();
  ASSERT_TRUE(dir.Exists(kFile));
  // Deleting the file behind the store's back makes a second write visible: had the idle Flush
  // written, the file would be there again. The later flush restores a as well as b because a
  // write holds the whole map, not just the change.
  std::filesystem::remove(dir.File(kFile));
  store.Flush();
  EXPECT_FALSE(dir.Exists(kFile)) << "the second flush wrote the file again";
  store.SetInt("b", 2);
  store.Flush();
  EXPECT_EQ(dir.Read(kFile), R"({"a":1,"b":2})");
}

TEST(KeyValueJsonStore, RemoveOfAPresentKeyReachesTheFile) {
  TempDir dir;
  KeyValueJsonStore store(kName);
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.SetInt("c", 3);
  store.Flush();
  // Removing an absent key changes nothing and must leave the store unmarked; the mark starts out
  // false here because the Flush above cleared it.
  store.Remove("missing");
  EXPECT_FALSE(store.FlushNeeded());
  store.Remove("b");
  EXPECT_FALSE(store.Contains("b"));
  EXPECT_TRUE(store.FlushNeeded());
  store.Flush();
  EXPECT_EQ(dir.Read(kFile), R"({"a":1,"c":3})");
  EXPECT_EQ(KeyValueJsonStore(kName).GetInt("c"), 3);
}

TEST(KeyValueJsonStore, ContainsAnyKind) {
  TempDir dir;
  KeyValueJsonStore store(kName);
  // False and null are telling choices because a presence test built on the value's truth or
  // content would miss them.
  store.SetBool("b", false);
  store.SetString("n", std::nullopt);
  EXPECT_TRUE(store.Contains("b"));
  EXPECT_TRUE(store.Contains("n"));
  EXPECT_FALSE(store.Contains("x"));
  EXPECT_FALSE(store.Contains("B"));  // keys are case sensitive
}

TEST(KeyValueJsonStore, ClearEmptiesTheMapAndDeletesTheFile) {
  TempDir dir;
  KeyValueJsonStore store(kName);
  store.SetInt("a", 1);
  store.Flush();
  ASSERT_TRUE(dir.Exists(kFile));
  // Clear acts on the file at once, without a Flush. The log of the store reopened below stays
  // empty because a missing file is a normal start, not an error.
  store.Clear();
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_FALSE(store.Contains("a"));
  EXPECT_FALSE(dir.Exists(kFile));
  store.Clear();  // no file: nothing to delete, no error
  LogCapture log;
  KeyValueJsonStore reopened(kName);
  EXPECT_EQ(reopened.Size(), 0u);
  EXPECT_TRUE(log.Entries().empty());
}

// Clear is not a write: a change made before it is still pending and the next flush writes the (empty)
// map; without one, nothing is written.
TEST(KeyValueJsonStore, ClearLeavesFlushNeededAsItWas) {
  TempDir dir;
  KeyValueJsonStore store(kName);
  store.SetInt("a", 1);
  // The pending mark of SetInt outlives this Clear, so the flush writes the now empty map as {}.
  // That flush resets the mark, so the second Clear leaves nothing pending, the file it deleted
  // stays away and the last flush does nothing.
  store.Clear();
  EXPECT_TRUE(store.FlushNeeded());
  store.Flush();
  EXPECT_EQ(dir.Read(kFile), "{}");
  store.Clear();
  EXPECT_FALSE(store.FlushNeeded());
  store.Flush();
  EXPECT_FALSE(dir.Exists(kFile));
}

TEST(KeyValueJsonStore, TwoStoresOnOneFileTheLastFlushWins) {
  TempDir dir;
  // Both stores look for the file at construction, find none, and keep separate maps afterwards.
  // Neither rereads it before writing, so the second replaces the file with its own map and a is
  // lost: of two live stores on one file, the changes of just one survive.
  KeyValueJsonStore first(kName);
  KeyValueJsonStore second(kName);
  first.SetInt("a", 1);
  second.SetInt("b", 2);
  first.Flush();
  EXPECT_FALSE(second.Contains("a"));
  second.Flush();
  EXPECT_EQ(dir.Read(kFile), R"({"b":2})");
}

// ---------------------------------------------------------------------------------------------------
// Values JSON cannot hold: left out of the file with an error, kept in memory

TEST(KeyValueJsonStore, NonFiniteFloatsAreLeftOutOfTheFileNeverWrittenAsNull) {
  TempDir dir;
  KeyValueJsonStore store(kName);
  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("ok", 1);
  store.SetFloat("inf", std::numeric_limits<float>::infinity());
  store.SetFloat("-inf", -std::numeric_limits<float>::infinity());
  // The capture starts after the sets, so its lines come from Flush. They follow insertion order,
  // nan before inf before -inf, with the valid ok written in between.
  LogCapture log;
  store.Flush();
  EXPECT_EQ(dir.Read(kFile), R"({"ok":1.0})");
  const std::string prefix =
      "[KeyValueJsonStore] Got an error when serializing into file at path=" + dir.File(kFile) + ", reason=";
  EXPECT_EQ(ErrorLines(log),
            (std::vector<std::string>{
                prefix + "the value of key 'nan' is NaN, which JSON cannot hold; the key is left out.",
                prefix + "the value of key 'inf' is Infinity, which JSON cannot hold; the key is left out.",
                prefix + "the value of key '-inf' is -Infinity, which JSON cannot hold; the key is left out."}));
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));  // still in memory
  EXPECT_FALSE(store.FlushNeeded());
  KeyValueJsonStore reopened(kName);
  EXPECT_FALSE(reopened.Contains("nan"));
  EXPECT_EQ(reopened.GetFloatOrDefault("nan", 3.0f), 3.0f);
  // A missing key gives the default, while a null in the file would read as an empty string.
  // Getting the default therefore proves that the key was left out and not written as null.
  EXPECT_EQ(reopened.GetStringOrDefault("nan", "no null string"), "no null string");
}

TEST(KeyValueJsonStore, TextThatIsNotUtf8IsLeftOutOfTheFile) {
  TempDir dir;
  KeyValueJsonStore store(kName);
  // The byte 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte character whose second byte is
  // missing here. The first entry spoils a value, whose key can be named in the error; the second
  // spoils the key itself, which is reported just as "a key".
  store.SetString("bad", "ab\xff");
  store.SetInt("bad key \xC3", 1);
  store.SetString("good", "ok");
  LogCapture log;
  store.Flush();
  EXPECT_EQ(dir.Read(kFile), R"({"good":"ok"})");
  auto errors = ErrorLines(log);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Got an error when serializing into file at path="), std::string::npos);
  EXPECT_NE(errors[0].find("key 'bad' is not valid UTF-8"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("a key is not valid UTF-8"), std::string::npos) << errors[1];
  EXPECT_EQ(store.GetString("bad"), "ab\xff");
}

// ---------------------------------------------------------------------------------------------------
// The buffer a store keeps between writes

// Each write starts from an empty text: a shorter save after a long one, or one that leaves out a member
// in the middle, keeps nothing of what was written before.
TEST(KeyValueJsonStore, AWriteAfterALongerOneHoldsOnlyItsOwnMembers) {
  TempDir dir;
  KeyValueJsonStore store(kName);
  // The first save holds 200 values of 40 characters, over 8000 bytes, while the second needs 16;
  // a leftover of the long text would show after the closing brace.
  for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'x'));
  store.Flush();
  ASSERT_GT(dir.Read(kFile).size(), 200u * 40u);
  for (int i = 0; i < 200; ++i) store.Remove("key" + std::to_string(i));
  store.SetInt("a", 1);
  // With nan between a and b, leaving it out must also settle its comma, so that a single
  // separator remains between the two neighbours.
  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());  // taken back out of the text
  store.SetBool("b", true);
  LogCapture log;
  store.Flush();
  EXPECT_EQ(dir.Read(kFile), R"({"a":1,"b":true})");
  store.Remove("a");
  store.Flush();
  EXPECT_EQ(dir.Read(kFile), R"({"b":true})");
}

// With the writer in the background (as the game runs): a store opened on a file that another store has
// just flushed reads what it flushed, a shorter save after a longer one leaves nothing of it, and a Clear
// is never undone by a write still on its way.
TEST(KeyValueJsonStore, InTheBackgroundAFreshStoreReadsTheLastFlushAndClearStays) {
  TempDir dir;
  // Declared after the folder and before the stores, so it is in force for as long as the stores
  // live and is destroyed before the folder object.
  engine::platform::BackgroundWriting background;
  {
    KeyValueJsonStore first(kName);
    for (int i = 0; i < 100; ++i) first.SetInt("key" + std::to_string(i), i);
    first.Flush();
    // Leaves key0 of the 100 keys, so the second flush is far shorter than the first. The new
    // store must see just that key, even if neither text has reached the disk by the time it
    // opens.
    for (int i = 1; i < 100; ++i) first.Remove("key" + std::to_string(i));
    first.Flush();
    KeyValueJsonStore second(kName);
    EXPECT_EQ(second.Keys(), std::vector<std::string>{"key0"});
    first.SetInt("key0", 7);
    first.Flush();
    // The flush of the value 7 may still be waiting when Clear deletes the file. Were it carried
    // out afterwards, the file would come back and the Exists check after the block would fail.
    first.Clear();
  }
  EXPECT_FALSE(KeyValueJsonStore::Exists(kName));
}

// What a build that wrote through a JSON document left in the data folder reads and is written back to
// the same text.
TEST(KeyValueJsonStore, AFileOfAnOlderBuildIsWrittenBackAsItWas) {
  TempDir dir;
  const std::string older =
      R"({"TILE_3_5_0":true,"TILE_3_5_2_Wood":10.0,"TILE_3_5_2_Wood_Objective":1.0000000200408773e+20,)"
      R"("neg":-0.0,"small":1.401298464324817e-45,"big":10000000000.0,"count":-42,)"
      R"("Last_Interacted_Tile":"3_5_0","none":null,"text":"\"quoted\" \u00e9\n"})";
  dir.Write(kFile, older);
  KeyValueJsonStore store(kName);
  store.SetInt("count", -42);  // a change that changes nothing, so that the store writes
  store.Flush();
  // The expected text comes from the JSON library's own dump of the same input, so it carries that
  // change too. ordered_json is needed because plain nlohmann::json sorts object keys, while the
  // store keeps the file's order.
  EXPECT_EQ(dir.Read(kFile), nlohmann::ordered_json::parse(older).dump());
  EXPECT_EQ(KeyValueJsonStore(kName).Keys(), store.Keys());
}

// ---------------------------------------------------------------------------------------------------
// Atomic write (a failed write never truncates the old file)

TEST(KeyValueJsonStore, AFailedWriteKeepsThePreviousFile) {
  TempDir dir;
  KeyValueJsonStore store(kName);
  store.SetInt("a", 1);
  store.Flush();
  ASSERT_EQ(dir.Read(kFile), R"({"a":1})");

  // A folder where the temporary file goes makes the write fail before the file is touched.
  std::filesystem::create_directory(dir.File("kv.json.tmp"));
  // The inode is noted because equal content alone would not prove that the file was left alone:
  // replacing it through a renamed temporary file would give it another inode. Same inode and same
  // text together show that the failed write never reached it.
  struct stat before {};
  ASSERT_EQ(::stat(dir.File(kFile).c_str(), &before), 0);
  store.SetInt("a", 2);
  store.SetString("b", "new");
  LogCapture log;
  store.Flush();

  auto errors = ErrorLines(log);
  ASSERT_EQ(errors.size(), 1u);
  const std::string prefix =
      "[KeyValueJsonStore] Cannot serialize into file at path=" + dir.File(kFile) + ", reason=";
  EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("kv.json.tmp"), std::string::npos) << errors[0];
  EXPECT_EQ(errors[0].back(), '.');
  EXPECT_FALSE(store.FlushNeeded());  // cleared whether or not the write succeeded

  EXPECT_EQ(dir.Read(kFile), R"({"a":1})");
  struct stat after {};
  ASSERT_EQ(::stat(dir.File(kFile).c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(KeyValueJsonStore(kName).GetInt("a"), 1);
  EXPECT_EQ(store.GetInt("a"), 2);  // the data stays in memory

  // The next change writes everything once the obstacle is gone.
  std::filesystem::remove(dir.File("kv.json.tmp"));
  // The failed flush cleared the mark, so this one does nothing even though memory and file
  // differ: a is 2 in memory and 1 on disk. Not until SetBool marks the store again are a and b
  // written, along with c.
  store.Flush();
  EXPECT_EQ(dir.Read(kFile), R"({"a":1})");  // nothing changed since the failed flush
  store.SetBool("c", true);
  store.Flush();
  EXPECT_EQ(dir.Read(kFile), R"({"a":2,"b":"new","c":true})");
}

TEST(KeyValueJsonStore, AWriteReplacesTheFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  dir.Write(kFile, R"({"a":1})");
  KeyValueJsonStore store(kName);
  store.SetInt("a", 2);
  store.Flush();
  EXPECT_EQ(dir.Read(kFile), R"({"a":2})");
  EXPECT_FALSE(dir.Exists("kv.json.tmp"));
  std::size_t files = 0;
  // Counting the entries catches a leftover under any name, not just kv.json.tmp; the one file
  // expected is kv.json.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace pellora
