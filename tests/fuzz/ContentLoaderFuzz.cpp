// libFuzzer target for the content loader: arbitrary bytes as a content file. Built and run by
// scripts/fuzz, outside the CMake build.
//
// Each input is loaded as a content file by a database that knows a few component and asset types of
// every field kind (numbers, text, vectors, enums, lists, links to objects, components, templates and
// assets); every template it holds is then built into a scene and destroyed. Malformed input must end
// as a logged error, never as a crash, a sanitizer report or an exception.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

using namespace engine;
using namespace engine::content;

struct Asset : DataAsset {
  int m_Amount = 0;
  Asset* m_Other = nullptr;
  const ObjectTemplate* m_Template = nullptr;
};

struct Thing : Component {
  bool m_Flag = false;
  int m_Count = 0;
  float m_Speed = 0;
  std::string m_Name;
  glm::vec3 m_Offset{0};
  glm::quat m_Turn{1, 0, 0, 0};
  std::vector<int> m_List;
  std::vector<GameObject*> m_Objects;
  GameObject* m_Object = nullptr;
  Transform* m_Transform = nullptr;
  Thing* m_Thing = nullptr;
  Asset* m_Asset = nullptr;
  const ObjectTemplate* m_Template = nullptr;
};

struct Empty : Component {};

TypeRegistry& Registry() {
  static TypeRegistry registry = [] {
    TypeRegistry r;
    r.RegisterComponent<Thing>("Thing", [](FieldSet<Thing>& f) {
      f.Field("m_Flag", &Thing::m_Flag)
          .Optional("m_Count", &Thing::m_Count)
          .Optional("m_Speed", &Thing::m_Speed)
          .Optional("m_Name", &Thing::m_Name)
          .Optional("m_Offset", &Thing::m_Offset)
          .Optional("m_Turn", &Thing::m_Turn)
          .Optional("m_List", &Thing::m_List)
          .Optional("m_Objects", &Thing::m_Objects)
          .Optional("m_Object", &Thing::m_Object)
          .Optional("m_Transform", &Thing::m_Transform)
          .Optional("m_Thing", &Thing::m_Thing)
          .Optional("m_Asset", &Thing::m_Asset)
          .Optional("m_Template", &Thing::m_Template);
    });
    r.RegisterComponent<Empty>("Empty");
    r.RegisterAsset<Asset>("Asset", [](FieldSet<Asset>& f) {
      f.Field("m_Amount", &Asset::m_Amount).Optional("m_Other", &Asset::m_Other).Optional("m_Template", &Asset::m_Template);
    });
    r.SetLayerResolver([](const std::string& name) { return name == "Default" ? 0 : name == "Walkable" ? 6 : -1; });
    return r;
  }();
  return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = [] {
    Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  ContentDatabase database(Registry());
  if (!database.LoadText(text, "fuzz.json")) return 0;
  Runtime runtime;
  Scene& scene = runtime.CreateScene("fuzz");
  std::string error;
  database.ValidateTemplates(scene, &error);
  // Also build and wake the first template for real, then run a frame and tear down.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_object() && doc.contains("templates") && doc["templates"].is_array() && !doc["templates"].empty()) {
    const auto& first = doc["templates"][0];
    if (first.is_object() && first.contains("name") && first["name"].is_string()) {
      if (const ContentTemplate* t = database.FindTemplate(first["name"].get<std::string>())) {
        scene.Instantiate(*t);
        runtime.Frame(1.0 / 60);
      }
    }
  }
  return 0;
}
