// The content reader against the JSON library it stands in for: the same texts refused, the same
// numbers, the last of two equal keys kept; and the header values it converts as it reads.
#include "engine/content/ContentReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;
using namespace engine::content;

namespace {

// All four fields are registered as optional, so a text has to give only the ones its test looks
// at.
struct Numbers : Component {
  double m_Value = 0;
  std::int64_t m_Whole = 0;
  std::vector<double> m_List;
  std::string m_Text;
};

TypeRegistry MakeRegistry() {
  TypeRegistry registry;
  registry.RegisterComponent<Numbers>("Numbers", [](FieldSet<Numbers>& f) {
    f.Optional("m_Value", &Numbers::m_Value)
        .Optional("m_Whole", &Numbers::m_Whole)
        .Optional("m_List", &Numbers::m_List)
        .Optional("m_Text", &Numbers::m_Text);
  });
  registry.SetLayerResolver([](const std::string& name) { return name == "Default" ? 0 : -1; });
  return registry;
}

// The database sits behind a pointer because Build replaces it for each text, while the registry,
// the runtime and the scene last for the whole test.
class ContentReaderTest : public ::testing::Test {
 protected:
  TypeRegistry registry = MakeRegistry();
  std::unique_ptr<ContentDatabase> database;
  Runtime runtime;
  Scene& scene = runtime.CreateScene("s");

  // Builds template "T" of `text`, read by a new database, and returns its root's Numbers.
  Numbers* Build(const std::string& text) {
    // A new database lets each text define "T" again. The trees built before stay in the scene, so
    // callers should use the pointer returned here and not search the scene.
    database = std::make_unique<ContentDatabase>(registry);
    std::string error;
    if (!database->LoadText(text, "n.json", &error)) {
      // ASSERT macros return without a value and so cannot be used in a function that returns a
      // pointer. The failure is recorded here, and null lets the caller stop.
      ADD_FAILURE() << error;
      return nullptr;
    }
    GameObject* root = scene.Instantiate(*database->FindTemplate("T"));
    return root != nullptr ? root->GetComponent<Numbers>() : nullptr;
  }
};

}  // namespace

TEST_F(ContentReaderTest, RefusesAndAcceptsTheTextsTheJsonLibraryDoes) {
  const std::string ok = R"({"templates": [{"name": "T"}]})";
  // The cases carry no expected outcome, because the library's accept decides it for each text; a
  // new case needs only a name and the text. Texts with a zero byte are put together as
  // std::string, since a plain C string would end at that byte.
  const std::vector<std::pair<const char*, std::string>> texts = {
      {"plain", ok},
      {"byte-order mark", "\xEF\xBB\xBF" + ok},
      {"half a byte-order mark", "\xEF\xBB" + ok},
      {"trailing text", ok + " x"},
      {"a second value", ok + " {}"},
      {"a zero byte after the value", ok + std::string(1, '\0') + "{}"},
      {"a zero byte inside the value", std::string(R"({"templates": [)") + '\0' + "]}"},
      {"a zero byte inside a string", std::string(R"({"$comment": "a)") + '\0' + R"(b"})"},
      {"empty", ""},
      {"only spaces", "  \n\t "},
      {"comment", "{/* no */}"},
      {"trailing comma", R"({"templates": [],})"},
      {"NaN", R"({"$comment": NaN})"},
      {"number too large", R"({"$comment": 1e400})"},
      {"negative number too large", R"({"$comment": -1.8e308})"},
      {"largest double", R"({"$comment": 1.7976931348623157e308})"},
      {"integer beyond 64 bits", R"({"$comment": 123456789012345678901234567890})"},
      {"leading zero", R"({"$comment": 01})"},
      {"invalid UTF-8", "{\"$comment\": \"\xC3\x28\"}"},
      {"overlong UTF-8", "{\"$comment\": \"\xC0\xAF\"}"},
      {"valid UTF-8", "{\"$comment\": \"\xE2\x82\xAC\"}"},
      {"escaped surrogate pair", R"({"$comment": "\uD83D\uDE00"})"},
      {"lone high surrogate", R"({"$comment": "\uD83D"})"},
      {"lone low surrogate", R"({"$comment": "\uDE00"})"},
      {"lone low surrogate in a key", R"({"templates": [{"name": "T", "\uDE00": 1}]})"},
      {"escaped backslash before u", R"({"$comment": "\\uDE00"})"},
      {"control character", "{\"$comment\": \"a\x01\"}"},
      {"bad escape", R"({"$comment": "\q"})"},
      {"unclosed", R"({"templates": [{"name": "T"})"},
  };
  for (const auto& [what, text] : texts) {
    SCOPED_TRACE(what);
    LogCapture capture;
    TypeRegistry reg = MakeRegistry();
    ContentDatabase db(reg);
    std::string error;
    const bool loaded = db.LoadText(text, "f.json", &error);
    const bool accepted = nlohmann::json::accept(text);
    // Only the message "not valid JSON" counts as a refusal. A text that is valid JSON but fails
    // for some other reason still counts as accepted, because the library judges the syntax and
    // not the content.
    EXPECT_EQ(loaded || error.find("not valid JSON") == std::string::npos, accepted) << error;
  }
}

TEST_F(ContentReaderTest, NumbersReadAsTheJsonLibraryReadsThem) {
  // The values sit at the edges of double: negative zero, numbers too small for full precision,
  // and more digits than a double can hold. 18446744073709551616 is 2^64 and -9223372036854775809
  // is one below the smallest signed 64-bit integer, so both have to be read as floating point.
  const std::vector<std::string> values = {"0.1",     "-0.0",  "1e-320", "2.2250738585072014e-308", "4.9e-324",
                                           "123456.789e3", "1E2", "0.30000000000000004", "18446744073709551616",
                                           "-9223372036854775809", "3.141592653589793238462643383279"};
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    // Puts the same text in three places, once as a single field and twice in a list, so that both
    // ways of reading a number are tested.
    Numbers* numbers = Build(R"({"templates": [{"name": "T", "components": [{"type": "Numbers", "m_Value": )" + value +
                             R"(, "m_List": [)" + value + ", " + value + "]}]}]}");
    ASSERT_NE(numbers, nullptr);
    const double expected = nlohmann::json::parse(value).get<double>();
    // Compares the bytes because == treats -0.0 and 0.0 as equal, and a lost sign would go
    // unnoticed.
    EXPECT_EQ(std::memcmp(&numbers->m_Value, &expected, sizeof expected), 0) << numbers->m_Value;
    ASSERT_EQ(numbers->m_List.size(), 2u);
    EXPECT_EQ(std::memcmp(&numbers->m_List[1], &expected, sizeof expected), 0);
  }
  // The smallest 64-bit integer has no positive counterpart in the type, so a reader that took the
  // digits as signed and negated them afterwards would overflow.
  Numbers* whole = Build(R"({"templates": [{"name": "T", "components": [{"type": "Numbers",
      "m_Whole": -9223372036854775808, "m_Text": "\u00e9\uD83D\uDE00"}]}]})");
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->m_Whole, std::numeric_limits<std::int64_t>::min());
  // The first escape becomes two UTF-8 bytes. The second and third are a surrogate pair that has
  // to be joined into one character: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, which takes four
  // bytes.
  EXPECT_EQ(whole->m_Text, "\xC3\xA9\xF0\x9F\x98\x80");
}

// The repeated keys are spread over several levels, and the second "children" comes after
// "components", so a reader that gathers children as it goes has to drop the ones it already
// holds, nested ones included.
TEST_F(ContentReaderTest, TheLastOfTwoEqualKeysCounts) {
  // As the JSON library keeps them: a section, an object's name and children, a component's field.
  const char* text = R"({"templates": [{"name": "Old"}], "templates": [{"name": "T", "name": "T",
      "children": [{"name": "Gone", "children": [{"name": "GoneToo"}]}],
      "components": [{"type": "Numbers", "m_Value": 1, "m_Value": 2}],
      "children": [{"name": "Kept", "position": [1, 2, 3], "position": [4, 5, 6]}]}]})";
  Numbers* numbers = Build(text);
  ASSERT_NE(numbers, nullptr);
  EXPECT_EQ(numbers->m_Value, 2);
  EXPECT_EQ(database->FindTemplate("Old"), nullptr);
  Transform& root = numbers->transform();
  // A count of 1 shows that the second "children" replaced the first; had the two lists been
  // joined, there would be two.
  ASSERT_EQ(root.childCount(), 1u);
  EXPECT_EQ(root.Find("Kept")->localPosition(), glm::vec3(4, 5, 6));
  EXPECT_EQ(root.Find("Gone"), nullptr);
}

// The texts load even with a bad header value, and the fault is reported when the template is
// built.
TEST_F(ContentReaderTest, HeaderValuesOfEveryFormReadOrFailAsAuthored) {
  struct Case {
    const char* what;
    const char* header;
    const char* expected;  // a fragment of the build's error; empty: builds
  };
  const std::vector<Case> cases = {
      {"whole numbers", R"("position": [1, -2, 3])", ""},
      {"two numbers", R"("position": [1, 2])", "h.json: C: field 'position': expected an array of 3 numbers"},
      {"four numbers", R"("scale": [1, 2, 3, 4])", "field 'scale': expected an array of 3 numbers"},
      {"a string among them", R"("rotation": [0, "90", 0])", "field 'rotation': expected a number, got a string"},
      {"nested", R"("position": [[1], 2, 3])", "field 'position': expected a number, got an array"},
      {"an object", R"("position": {"x": 1})", "field 'position': expected an array of 3 numbers"},
      {"null", R"("scale": null)", "field 'scale': expected an array of 3 numbers"},
      {"a layer by number", R"("layer": 3)", "field 'layer': expected a string, got a whole number"},
      {"an unknown layer", R"("layer": "Lava")", "field 'layer': unknown layer 'Lava'"},
      {"a name that is no string", R"("name": 5)", "an object's name must be a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture capture;
    TypeRegistry reg = MakeRegistry();
    ContentDatabase db(reg);
    // The header goes on child C and not on the root, so a message can be checked for the object's
    // path. In the "name": 5 case the key appears twice, and the later 5 counts in place of "C".
    const std::string text = std::string(R"({"templates": [{"name": "T", "children": [{"name": "C", )") + c.header +
                             R"(, "components": [{"type": "Numbers"}]}]}]})";
    ASSERT_TRUE(db.LoadText(text, "h.json"));
    GameObject* root = scene.Instantiate(*db.FindTemplate("T"));
    // An empty fragment marks a case that must build. The position compared below is fixed, so a
    // further case of this kind would have to use the same [1, -2, 3] or bring its own value.
    if (c.expected[0] == '\0') {
      ASSERT_NE(root, nullptr);
      EXPECT_EQ(root->transform().Find("C")->localPosition(), glm::vec3(1, -2, 3));
      continue;
    }
    EXPECT_EQ(root, nullptr);
    // One bad value must give exactly one error, without more errors following from it.
    ASSERT_EQ(capture.Count(LogType::Error), 1u);
    EXPECT_NE(capture.Entries().front().message.find(c.expected), std::string::npos)
        << capture.Entries().front().message;
  }
}
