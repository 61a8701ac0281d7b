// Registers the camera rig (profiles, the camera manager, tile cameras, the plain follow camera) and the
// rain detection with the content loader, by their content names.
#pragma once

namespace engine::content {
class TypeRegistry;
}

namespace pellora {

// Also registers the engine's CameraTargetGroup when nothing else has, so tile cameras can author theirs.
void RegisterCameraContent(engine::content::TypeRegistry& registry);

}  // namespace pellora
