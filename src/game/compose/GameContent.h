// Every component and asset type the game's content may name, from all the subsystems, registered once
// before content is loaded: by the game program, its benchmarks and the tests of the shipped content. A
// new subsystem adds its registration function here.
#pragma once

#include <string>

#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"

namespace pellora {

class GameContent {
 public:
  // Settings files (deployment, keys) live beside the content in this folder and are read by their own
  // services, not by the content database.
  static constexpr const char* ConfigFolder = "config";
  // Templates shared by the other files (pooled objects, resources, the character), loaded first.
  static constexpr const char* TemplatesFolder = "templates";

  static void Register(engine::content::TypeRegistry& registry);
  // Every content file (.json) under `folder` but those of the settings folder, in path order (files
  // may link assets of files before them). False, with `error`, at the first file that fails.
  static bool Load(engine::content::ContentDatabase& database, const std::string& folder, std::string* error);
};

}  // namespace pellora
