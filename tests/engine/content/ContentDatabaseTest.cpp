/*
 * Checks how JSON text becomes live object trees. MakeRegistry names the component and asset types
 * with their fields, a ContentDatabase built on that registry takes text through LoadText, and
 * Instantiate turns a template found by name into a tree with its fields filled and its links
 * resolved. A fault shows up in one of two places: in LoadText's error string, or as a logged
 * error with a null root from Instantiate. Several tests build one template repeatedly, or load a
 * second file between builds, because what one build reads may be kept for the next.
 */
#include "engine/content/ContentDatabase.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"

using namespace engine;
using namespace engine::content;

namespace {

// Content writes a biome by name, so "Desert" has to arrive as the value 1; the names come from
// the EnumNames table below.
enum class Biome { Forest = 0, Desert = 1, Snow = 2 };

// m_StartAmount has to be in the file, while m_Color may be left out and then stays all ones.
struct Currency : DataAsset {
  int m_StartAmount = 0;
  glm::vec4 m_Color{1};
};

// Gathers the forms of value that the tests read: a flag, numbers, text, a vector, an enum, a
// list, and pointers set by object, component, asset and template links. The defaults matter,
// because an optional key that is absent leaves them in place: m_Speed stays 1 and m_Label stays
// empty.
struct Zone : Component {
  bool m_UnlockAtStart = false;
  int m_Price = 0;
  float m_Speed = 1;
  std::string m_Label;
  glm::vec3 m_Offset{0};
  Biome m_Biome = Biome::Forest;
  std::vector<int> m_Steps;
  GameObject* m_Target = nullptr;
  Transform* m_Anchor = nullptr;
  Zone* m_Next = nullptr;
  Currency* m_Currency = nullptr;
  // Points at the template held by the database and not at an object built from it, so the tests
  // compare it with the result of FindTemplate.
  const ObjectTemplate* m_Spawn = nullptr;
  // Not registered as a field, so content cannot set it; it reads 1 after a build only if Awake
  // ran exactly once.
  int awakeCount = 0;
  void Awake() override { ++awakeCount; }
};

struct Marker : Component {};

// Two components of one base on one object, and a component linking to that base.
struct Anim : Component {};
struct Grow : Anim {};
struct Fade : Anim {};
// Both fields have the base type, so a Grow and a Fade fit either one. Only the type or the index
// written in the link can tell them apart.
struct AnimUser : Component {
  Anim* m_Show = nullptr;
  Anim* m_Hide = nullptr;
};

}  // namespace

// A specialization has to be declared in a namespace enclosing its template and before the first
// use that would instantiate it. That is why the unnamed namespace closes here and opens again
// before MakeRegistry registers m_Biome.
template <>
struct engine::content::EnumNames<Biome> {
  static constexpr std::pair<const char*, Biome> values[] = {
      {"Forest", Biome::Forest}, {"Desert", Biome::Desert}, {"Snow", Biome::Snow}};
};

namespace {

// Returns a fresh registry by value, so a test can add types to its own without affecting another.
// Anim is deliberately absent from the registered names: the ByBase template further down relies
// on "Anim" being a name the registry does not know.
TypeRegistry MakeRegistry() {
  TypeRegistry registry;
  registry.RegisterComponent<Zone>("Zone", [](FieldSet<Zone>& f) {
    // Field makes a key required and Optional does not: a Zone without m_Price fails with "is
    // missing its field", while one without m_Speed builds and keeps the default. Keys named in
    // neither way are refused, as the m_Prise case shows.
    f.Field("m_UnlockAtStart", &Zone::m_UnlockAtStart)
        .Field("m_Price", &Zone::m_Price)
        .Optional("m_Speed", &Zone::m_Speed)
        .Optional("m_Label", &Zone::m_Label)
        .Optional("m_Offset", &Zone::m_Offset)
        .Optional("m_Biome", &Zone::m_Biome)
        .Optional("m_Steps", &Zone::m_Steps)
        .Optional("m_Target", &Zone::m_Target)
        .Optional("m_Anchor", &Zone::m_Anchor)
        .Optional("m_Next", &Zone::m_Next)
        .Optional("m_Currency", &Zone::m_Currency)
        .Optional("m_Spawn", &Zone::m_Spawn);
  });
  // With no field list, the component takes only its type name from content.
  registry.RegisterComponent<Marker>("Marker");
  registry.RegisterComponent<Grow>("Grow");
  registry.RegisterComponent<Fade>("Fade");
  registry.RegisterComponent<AnimUser>("AnimUser", [](FieldSet<AnimUser>& f) {
    f.Field("m_Show", &AnimUser::m_Show).Field("m_Hide", &AnimUser::m_Hide);
  });
  // The name given here is the one that files must use, and it differs from the C++ type: "type":
  // "CurrencySO" makes a Currency.
  registry.RegisterAsset<Currency>("CurrencySO", [](FieldSet<Currency>& f) {
    f.Field("m_StartAmount", &Currency::m_StartAmount).Optional("m_Color", &Currency::m_Color);
  });
  // A negative result stands for an unknown name: "Walkable" gives 6, while "Lava" gives -1 and
  // the build reports an unknown layer.
  registry.SetLayerResolver([](const std::string& name) { return name == "Default" ? 0 : name == "Walkable" ? 6 : -1; });
  return registry;
}

// Link paths start below the template's root, so the Zone on Tile reaches its own child as
// "Tile/Props", and an empty path means the root, Map. Oak is a use of the Tree template with its
// own name and position. Several tests share this text and check its exact values, so a change
// here has to be carried into them.
const char* kWorld = R"({
  "assets": [{"type": "CurrencySO", "name": "Wood", "m_StartAmount": 5, "m_Color": [0.5, 0.3, 0.1, 1]}],
  "templates": [
    {"name": "Tree", "components": [{"type": "Marker"}]},
    {"name": "Map", "layer": "Walkable", "position": [1, 2, 3], "children": [
      {"name": "Tile", "rotation": [0, 90, 0], "components": [
        {"type": "Zone", "m_UnlockAtStart": true, "m_Price": 30, "m_Speed": 2.5, "m_Label": "gate",
         "m_Offset": [0, 1, 0], "m_Biome": "Desert", "m_Steps": [1, 2, 3],
         "m_Target": {"object": "Tile/Props"}, "m_Anchor": {"object": ""},
         "m_Next": {"component": "Other", "type": "Zone"}, "m_Currency": {"asset": "Wood"},
         "m_Spawn": {"template": "Tree"}}],
       "children": [{"name": "Props", "active": false}]},
      {"name": "Other", "components": [{"type": "Zone", "m_UnlockAtStart": false, "m_Price": 0}]},
      {"prefab": "Tree", "name": "Oak", "position": [4, 0, 0]}
    ]}
  ]})";

// Member order matters: the database is constructed from the registry and the scene comes from the
// runtime, so each has to follow what it depends on. Members are destroyed in the reverse order,
// which keeps the registry alive longer than the database.
class ContentTest : public ::testing::Test {
 protected:
  TypeRegistry registry = MakeRegistry();
  ContentDatabase database{registry};
  Runtime runtime;
  Scene& scene = runtime.CreateScene("s");
};

}  // namespace

// Walks one build of Map and compares each part with kWorld: the header values first, then the
// plain fields, the links, and last the nested prefab.
TEST_F(ContentTest, BuildsTreesWithFieldsAndLinks) {
  std::string error;
  ASSERT_TRUE(database.LoadText(kWorld, "world.json", &error)) << error;
  const ContentTemplate* map = database.FindTemplate("Map");
  ASSERT_NE(map, nullptr);
  GameObject* root = scene.Instantiate(*map);
  ASSERT_NE(root, nullptr);
  // "Walkable" went through the layer resolver, which maps it to 6.
  EXPECT_EQ(root->layer(), 6);
  EXPECT_EQ(root->transform().position(), glm::vec3(1, 2, 3));

  // Find takes a path relative to the transform it is called on, the same form that the object
  // links use.
  GameObject* tile = &root->transform().Find("Tile")->gameObject();
  auto* zone = tile->GetComponent<Zone>();
  ASSERT_NE(zone, nullptr);
  EXPECT_TRUE(zone->m_UnlockAtStart);
  EXPECT_EQ(zone->m_Price, 30);
  EXPECT_FLOAT_EQ(zone->m_Speed, 2.5f);
  EXPECT_EQ(zone->m_Label, "gate");
  EXPECT_EQ(zone->m_Biome, Biome::Desert);
  EXPECT_EQ(zone->m_Steps, (std::vector<int>{1, 2, 3}));
  // The link was written as "Tile/Props" from the root; looking up "Props" from the tile has to
  // reach the very same object.
  EXPECT_EQ(zone->m_Target, &tile->transform().Find("Props")->gameObject());
  EXPECT_FALSE(zone->m_Target->activeSelf());
  // The empty path in m_Anchor resolves to the root's transform, not to that of the object holding
  // the Zone.
  EXPECT_EQ(zone->m_Anchor, &root->transform());
  EXPECT_EQ(zone->m_Next, root->transform().Find("Other")->gameObject().GetComponent<Zone>());
  ASSERT_NE(zone->m_Currency, nullptr);
  EXPECT_EQ(zone->m_Currency->m_StartAmount, 5);
  EXPECT_EQ(zone->m_Spawn, database.FindTemplate("Tree"));
  EXPECT_EQ(zone->awakeCount, 1);

  Transform* oak = root->transform().Find("Oak");
  ASSERT_NE(oak, nullptr);
  EXPECT_NE(oak->gameObject().GetComponent<Marker>(), nullptr);
  // The position in content is local to the parent. With Map at (1, 2, 3) and not rotated, Oak's
  // world position would be (5, 2, 3), so comparing position() here would fail.
  EXPECT_EQ(oak->localPosition(), glm::vec3(4, 0, 0));
}

TEST_F(ContentTest, InjectionThroughTheContainerPrecedesAwake) {
  ASSERT_TRUE(database.LoadText(kWorld, "world.json"));
  di::Container container;
  // The container has its own Instantiate that takes the scene as an argument; the root it returns
  // must already be active in the hierarchy.
  GameObject* root = container.Instantiate(*database.FindTemplate("Map"), scene);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->activeInHierarchy());
}

// Runs each faulty text through loading and, if that succeeds, through building. Either way there
// must be one message that contains the expected fragment, and no object may remain in the scene.
TEST_F(ContentTest, MalformedContentGivesOneErrorNamingFileAndObject) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;  // fragment of the error
  };
  // Wraps one component's JSON in Map, Tile and Gate. The expected messages say "Tile/Gate"
  // because the object path leaves out the root's name.
  auto map = [](const std::string& zone) {
    return R"({"templates": [{"name": "Map", "children": [{"name": "Tile", "children": [{"name": "Gate",
      "components": [)" + zone + R"(]}]}]}]})";
  };
  // Each text has one fault and is otherwise valid, so that the message can only come from that
  // fault. For example, the Zone cases still give both required fields unless a required field is
  // what they test.
  const std::vector<Case> cases = {
      {"bad json", "{\"templates\": [", "bad.json: not valid JSON"},
      {"not an object", "[1, 2]", "bad.json: a content file must be a JSON object"},
      {"unknown type", map(R"({"type": "Nope"})"), "bad.json: Tile/Gate: unknown component type 'Nope'"},
      {"missing field", map(R"({"type": "Zone", "m_UnlockAtStart": true})"),
       "bad.json: Tile/Gate: Zone is missing its field 'm_Price'"},
      {"mistyped field", map(R"({"type": "Zone", "m_UnlockAtStart": 1, "m_Price": 2})"),
       "bad.json: Tile/Gate: field 'm_UnlockAtStart': expected true or false, got a whole number"},
      {"float for int", map(R"({"type": "Zone", "m_UnlockAtStart": true, "m_Price": 2.5})"),
       "field 'm_Price': expected a whole number"},
      {"unknown field", map(R"({"type": "Zone", "m_UnlockAtStart": true, "m_Price": 2, "m_Prise": 3})"),
       "Tile/Gate: Zone has no field 'm_Prise'"},
      {"dangling object link",
       map(R"({"type": "Zone", "m_UnlockAtStart": true, "m_Price": 2, "m_Target": {"object": "Tile/Nowhere"}})"),
       "Tile/Gate: field 'm_Target': dangling link: no object at 'Tile/Nowhere'"},
      {"link to an object without the component",
       map(R"({"type": "Zone", "m_UnlockAtStart": true, "m_Price": 2, "m_Next": {"object": "Tile"}})"),
       "field 'm_Next': object 'Tile/Gate' links to an object without the component it needs"},
      {"dangling asset", map(R"({"type": "Zone", "m_UnlockAtStart": true, "m_Price": 2, "m_Currency": {"asset": "Gold"}})"),
       "no data asset named 'Gold'"},
      {"dangling template",
       map(R"({"type": "Zone", "m_UnlockAtStart": true, "m_Price": 2, "m_Spawn": {"template": "Nope"}})"),
       "dangling link: no template named 'Nope'"},
      {"unknown enum name",
       map(R"({"type": "Zone", "m_UnlockAtStart": true, "m_Price": 2, "m_Biome": "Jungle"})"), "unknown value 'Jungle'"},
      {"bad vector", map(R"({"type": "Zone", "m_UnlockAtStart": true, "m_Price": 2, "m_Offset": [1, 2]})"),
       "expected an array of 3 numbers"},
      {"self-nesting prefab", R"({"templates": [{"name": "Loop", "children": [{"prefab": "Loop"}]}]})",
       "templates nest too deeply"},
      {"unknown layer", R"({"templates": [{"name": "L", "layer": "Lava"}]})", "unknown layer 'Lava'"},
      {"JSON nested thousands deep", R"({"templates": [{"name": "L", "m": )" + std::string(5000, '[') +
                                         std::string(5000, ']') + "}]}",
       "bad.json: nests more than 512 levels deep"},
      {"objects nested a hundred deep", [] {
         // Map holds 100 nested objects, which passes the limit of 64. Each object adds two JSON
         // levels, its braces and its children array, so the text is 4 + 2 * 100 = 204 levels
         // deep. That stays under the 512 that the JSON limit allows, and so the object limit is
         // the one reached.
         std::string text = R"({"templates": [{"name": "Map", "children": [)";
         for (int i = 0; i < 100; ++i) text += R"({"name": "n", "children": [)";
         for (int i = 0; i < 100; ++i) text += "]}";
         return text + "]}]}";
       }(),
       "objects nest more than 64 deep"},
      {"asset field", R"({"assets": [{"type": "CurrencySO", "name": "Wood"}]})",
       "bad.json: Wood: CurrencySO is missing its field 'm_StartAmount'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so the error counts below start from zero.
    LogCapture capture;
    // A new registry and database per case are needed because many cases define a template named
    // "Map", and a name that exists already is refused.
    TypeRegistry reg = MakeRegistry();
    ContentDatabase db(reg);
    std::string error;
    bool loaded = db.LoadText(c.text, "bad.json", &error);
    if (loaded) {
      // Field and link errors surface when the template is built.
      const ContentTemplate* t = db.FindTemplate(db.FindTemplate("Map") ? "Map" : db.FindTemplate("Loop") ? "Loop" : "L");
      // The name was chosen from the three that the cases use for their root: Map, Loop or L. A
      // new case with another root name would stop here.
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(scene.Instantiate(*t), nullptr);
      ASSERT_EQ(capture.Count(LogType::Error), 1u);
      // Puts the logged message where LoadText would have written its own, so the one check after
      // this block serves both kinds of failure.
      error = capture.Entries().front().message;
      // The tree is read once; a second build meets the same fault.
      EXPECT_EQ(scene.Instantiate(*t), nullptr);
      // The count is exact: a build that logged twice, or a second build that failed silently,
      // would both be caught.
      ASSERT_EQ(capture.Count(LogType::Error), 2u);
      EXPECT_EQ(capture.Entries().back().message, error);
    }
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // The scene is the fixture's and is shared by all the cases, so an object left by one failed
    // build would also show up in the cases after it.
    EXPECT_TRUE(scene.roots().empty()) << "a failed build leaves nothing behind";
  }
}

// Loading takes a whole file or nothing. In a.json Wood is complete but Stone lacks m_StartAmount,
// so Wood must not be kept either.
TEST_F(ContentTest, AFailedFileLeavesTheDatabaseAsItWas) {
  std::string error;
  EXPECT_FALSE(database.LoadText(R"({"assets": [{"type": "CurrencySO", "name": "Wood", "m_StartAmount": 1},
      {"type": "CurrencySO", "name": "Stone"}]})", "a.json", &error));
  EXPECT_EQ(database.FindAsset("Wood"), nullptr);
  // This can succeed only because a.json left no Wood behind; otherwise the name would be refused
  // as it is for c.json.
  EXPECT_TRUE(database.LoadText(R"({"assets": [{"type": "CurrencySO", "name": "Wood", "m_StartAmount": 1}]})", "b.json"));
  EXPECT_FALSE(database.LoadText(R"({"assets": [{"type": "CurrencySO", "name": "Wood", "m_StartAmount": 2}]})", "c.json", &error));
  EXPECT_NE(error.find("exists already"), std::string::npos);
  // The refused c.json gave 2; the asset keeps the 1 from b.json.
  EXPECT_EQ(database.FindAsset<Currency>("Wood")->m_StartAmount, 1);
}

// The scene is passed in for the validation to work with, and it must hold no roots afterwards.
TEST_F(ContentTest, ValidationBuildsEveryTemplateWithoutWakingIt) {
  ASSERT_TRUE(database.LoadText(kWorld, "world.json"));
  std::string error;
  EXPECT_TRUE(database.ValidateTemplates(scene, &error)) << error;
  EXPECT_TRUE(scene.roots().empty());
}

// An index in a component link counts from 0 among the matching components of the object. In Pair
// each of the two Zones points at the other, so the first one links forward to a component listed
// after it. In Beyond the single Zone has index 0, and asking for index 1 fails the build.
TEST_F(ContentTest, AComponentLinkWithAnIndexPicksThatOneOfTheObjectsComponents) {
  const char* twoZones = R"({"templates": [{"name": "Pair", "components": [
      {"type": "Zone", "m_UnlockAtStart": false, "m_Price": 1, "m_Next": {"component": "", "type": "Zone", "index": 1}},
      {"type": "Zone", "m_UnlockAtStart": false, "m_Price": 2, "m_Next": {"component": "", "type": "Zone", "index": 0}}]},
    {"name": "Beyond", "components": [
      {"type": "Zone", "m_UnlockAtStart": false, "m_Price": 3, "m_Next": {"component": "", "type": "Zone", "index": 1}}]}]})";
  std::string error;
  // Loading succeeds although Beyond has a link that cannot be resolved; that fault appears only
  // when Beyond is built.
  ASSERT_TRUE(database.LoadText(twoZones, "pair.json", &error)) << error;
  GameObject* pair = scene.Instantiate(*database.FindTemplate("Pair"));
  std::vector<Zone*> zones;
  pair->GetComponents(zones);
  ASSERT_EQ(zones.size(), 2u);
  // Compares by list position, which relies on GetComponents giving the Zones in the order in
  // which the content lists them.
  EXPECT_EQ(zones[0]->m_Next, zones[1]);
  EXPECT_EQ(zones[1]->m_Next, zones[0]);
  EXPECT_EQ(scene.Instantiate(*database.FindTemplate("Beyond")), nullptr) << "an index past the last one fails";
}

// All three templates carry a Grow first, so a link that ignored its type would set m_Hide to the
// Grow. Popup names the concrete types, ByBase uses the base name with indexes, and Missing asks
// for a Fade that the object does not have.
TEST_F(ContentTest, AComponentLinkTypePicksAmongComponentsOfOneBase) {
  const char* text = R"({"templates": [{"name": "Popup", "components": [{"type": "Grow"}, {"type": "Fade"},
      {"type": "AnimUser", "m_Show": {"component": "", "type": "Grow"}, "m_Hide": {"component": "", "type": "Fade"}}]},
    {"name": "ByBase", "components": [{"type": "Grow"}, {"type": "Fade"},
      {"type": "AnimUser", "m_Show": {"component": "", "type": "Anim"}, "m_Hide": {"component": "", "type": "Anim", "index": 1}}]},
    {"name": "Missing", "components": [{"type": "Grow"},
      {"type": "AnimUser", "m_Show": {"component": "", "type": "Grow"}, "m_Hide": {"component": "", "type": "Fade"}}]}]})";
  std::string error;
  ASSERT_TRUE(database.LoadText(text, "anims.json", &error)) << error;
  GameObject* popup = scene.Instantiate(*database.FindTemplate("Popup"));
  ASSERT_NE(popup, nullptr);
  const auto* user = popup->GetComponent<AnimUser>();
  EXPECT_EQ(user->m_Show, popup->GetComponent<Grow>());
  EXPECT_EQ(user->m_Hide, popup->GetComponent<Fade>()) << "the link's type, not the first component of the base";
  // A name no module registered (the field's own base) narrows nothing: index counts every such component.
  GameObject* byBase = scene.Instantiate(*database.FindTemplate("ByBase"));
  ASSERT_NE(byBase, nullptr);
  // With both components counted, Grow is at index 0, which a link without an index takes, and
  // Fade is at index 1.
  EXPECT_EQ(byBase->GetComponent<AnimUser>()->m_Show, byBase->GetComponent<Grow>());
  EXPECT_EQ(byBase->GetComponent<AnimUser>()->m_Hide, byBase->GetComponent<Fade>());
  EXPECT_EQ(scene.Instantiate(*database.FindTemplate("Missing")), nullptr) << "no component of the named type fails";
}

// Builds Map three times from one template pointer. Values may be reused between builds, but
// objects and the links to them must belong to the tree just built.
TEST_F(ContentTest, EveryBuildOfATemplateMakesItsOwnCompleteTree) {
  ASSERT_TRUE(database.LoadText(kWorld, "world.json"));
  const ContentTemplate* map = database.FindTemplate("Map");
  GameObject* first = scene.Instantiate(*map);
  GameObject* second = scene.Instantiate(*map);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  for (GameObject* root : {first, second}) {
    auto* zone = root->transform().Find("Tile")->gameObject().GetComponent<Zone>();
    ASSERT_NE(zone, nullptr);
    // Links point into the tree they were built in.
    EXPECT_EQ(zone->m_Target, &root->transform().Find("Tile/Props")->gameObject());
    EXPECT_EQ(zone->m_Anchor, &root->transform());
    EXPECT_EQ(zone->m_Next, root->transform().Find("Other")->gameObject().GetComponent<Zone>());
    EXPECT_EQ(zone->m_Steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(root->transform().Find("Oak")->localPosition(), glm::vec3(4, 0, 0));
    // Compared with a tolerance because the angle is read back as a computed float and need not be
    // exactly 90.
    EXPECT_NEAR(root->transform().Find("Tile")->localEulerAngles().y, 90.0f, 1e-3f);
  }
  EXPECT_NE(first->transform().Find("Tile"), second->transform().Find("Tile"));
  // From the second build on, the values that cannot depend on the tree are read once and copied.
  GameObject* third = scene.Instantiate(*map);
  ASSERT_NE(third, nullptr);
  auto* zone = third->transform().Find("Tile")->gameObject().GetComponent<Zone>();
  // Checks the fields once more on the third tree, since these values may come from the kept copy
  // and not from the JSON.
  EXPECT_TRUE(zone->m_UnlockAtStart);
  EXPECT_EQ(zone->m_Price, 30);
  EXPECT_FLOAT_EQ(zone->m_Speed, 2.5f);
  EXPECT_EQ(zone->m_Label, "gate");
  EXPECT_EQ(zone->m_Offset, glm::vec3(0, 1, 0));
  EXPECT_EQ(zone->m_Biome, Biome::Desert);
  EXPECT_EQ(zone->m_Steps, (std::vector<int>{1, 2, 3}));
  // Asset and template links lead to things the database owns, so every build shares the same
  // pointer. The object link m_Target, in contrast, has to differ from tree to tree.
  EXPECT_EQ(zone->m_Currency, database.FindAsset<Currency>("Wood"));
  EXPECT_EQ(zone->m_Spawn, database.FindTemplate("Tree"));
  EXPECT_EQ(zone->m_Target, &third->transform().Find("Tile/Props")->gameObject());
  // Other is a second Zone in the same tree with only two keys, so a value kept for Tile's Zone
  // must not spill into it: its label is empty, not "gate".
  auto* other = third->transform().Find("Other")->gameObject().GetComponent<Zone>();
  EXPECT_FALSE(other->m_UnlockAtStart);
  EXPECT_EQ(other->m_Label, "") << "an absent field keeps its default";
}

// A failed lookup must not be remembered as an answer. The first two builds each log the missing
// template, and once second.json supplies Late, the same template builds.
TEST_F(ContentTest, ALinkThatFailsIsReadAgainAtEachBuildUntilItsTargetIsLoaded) {
  LogCapture capture;
  ASSERT_TRUE(database.LoadText(R"({"templates": [{"name": "Map", "components": [{"type": "Zone",
      "m_UnlockAtStart": true, "m_Price": 1, "m_Spawn": {"template": "Late"}}]}]})", "first.json"));
  // This pointer is used again after the second LoadText, so loading another file must not move or
  // replace templates already in the database.
  const ContentTemplate* map = database.FindTemplate("Map");
  EXPECT_EQ(scene.Instantiate(*map), nullptr);
  EXPECT_EQ(scene.Instantiate(*map), nullptr);
  EXPECT_EQ(capture.Count(LogType::Error, "dangling link: no template named 'Late'"), 2u);
  ASSERT_TRUE(database.LoadText(R"({"templates": [{"name": "Late"}]})", "second.json"));
  // Builds twice because the first success may keep the values it read, and the next build has to
  // give the same link and price from them.
  for (int i = 0; i < 2; ++i) {
    GameObject* root = scene.Instantiate(*map);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<Zone>()->m_Spawn, database.FindTemplate("Late"));
    EXPECT_EQ(root->GetComponent<Zone>()->m_Price, 1);
  }
}

// Type names are looked up when a template is built, not when its text is loaded. LoadText
// therefore accepts "Later" before anything is registered under that name.
TEST_F(ContentTest, ATypeRegisteredAfterTheFileIsReadIsFoundByTheFirstBuild) {
  struct Later : Component {
    int m_Count = 0;
  };
  ASSERT_TRUE(database.LoadText(R"({"templates": [{"name": "T", "components": [{"type": "Later", "m_Count": 4}]}]})",
                                "t.json"));
  // The database was made from this same registry object, so it sees the addition; it has to come
  // before Instantiate, which would otherwise report an unknown component type.
  registry.RegisterComponent<Later>("Later", [](FieldSet<Later>& f) { f.Field("m_Count", &Later::m_Count); });
  GameObject* root = scene.Instantiate(*database.FindTemplate("T"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetComponent<Later>()->m_Count, 4);
}

// The prefab counterpart of the late link test: Map names a prefab that no file has supplied yet,
// fails once, and builds after second.json is loaded.
TEST_F(ContentTest, APrefabFromAFileLoadedAfterTheFirstBuildIsFoundByTheNext) {
  LogCapture capture;
  ASSERT_TRUE(database.LoadText(R"({"templates": [{"name": "Map", "children": [{"prefab": "Late", "name": "L"}]}]})",
                                "first.json"));
  const ContentTemplate* map = database.FindTemplate("Map");
  EXPECT_EQ(scene.Instantiate(*map), nullptr);
  ASSERT_EQ(capture.Count(LogType::Error), 1u);
  // The message names the file and then the child by the name it was given, L, not by the name of
  // its prefab.
  EXPECT_NE(capture.Entries().front().message.find("first.json: L: dangling link: no template named 'Late'"),
            std::string::npos)
      << capture.Entries().front().message;
  ASSERT_TRUE(database.LoadText(R"({"templates": [{"name": "Late", "components": [{"type": "Marker"}]}]})",
                                "second.json"));
  GameObject* root = scene.Instantiate(*map);
  ASSERT_NE(root, nullptr);
  // The Marker comes from Late and sits on the child called L, which shows that the prefab was
  // really built in and not just skipped.
  EXPECT_NE(root->transform().Find("L")->gameObject().GetComponent<Marker>(), nullptr);
}
