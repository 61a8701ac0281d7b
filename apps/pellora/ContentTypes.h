// Every component and asset type the game's content may name, from all the subsystems: what the game
// program, its benchmarks and the tests of the shipped content register before loading it.
#pragma once

namespace engine::content {
class TypeRegistry;
}

namespace pellora::app {

void RegisterContentTypes(engine::content::TypeRegistry& registry);

}  // namespace pellora::app
