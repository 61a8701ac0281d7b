// Registers the engine's drawing components (mesh renderers, the camera, the sun) with the content
// loader, so that worlds and scenes author what is seen beside what plays.
#pragma once

namespace engine::content {
class TypeRegistry;
}

namespace pellora {

void RegisterRenderContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
