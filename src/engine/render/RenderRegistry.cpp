/*
 * Registers and unregisters renderable components by forwarding every overload to the AddTo and
 * RemoveFrom templates, one list per component type. The component headers are needed here because
 * the templates read and write `renderSlot_`, which takes the complete types.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

// The version moves only when the list really changed, so a repeated Add does not make the batches
// rebuild.
void RenderRegistry::Add(MeshRenderer& c) {
  if (AddTo(meshRenderers_, c)) ++meshRenderersVersion_;
}

// Removing A from [A, B, C] leaves [C, B] with C's slot set to 0, so list order is not
// registration order.
void RenderRegistry::Remove(MeshRenderer& c) {
  if (RemoveFrom(meshRenderers_, c)) ++meshRenderersVersion_;
}

void RenderRegistry::Add(Camera& c) {
  AddTo(cameras_, c);
}
void RenderRegistry::Remove(Camera& c) {
  RemoveFrom(cameras_, c);
}
void RenderRegistry::Add(Light& c) {
  AddTo(lights_, c);
}
void RenderRegistry::Remove(Light& c) {
  RemoveFrom(lights_, c);
}
void RenderRegistry::Add(LineRenderer& c) {
  AddTo(lineRenderers_, c);
}
void RenderRegistry::Remove(LineRenderer& c) {
  RemoveFrom(lineRenderers_, c);
}
void RenderRegistry::Add(TrailRenderer& c) {
  AddTo(trailRenderers_, c);
}
void RenderRegistry::Remove(TrailRenderer& c) {
  RemoveFrom(trailRenderers_, c);
}
void RenderRegistry::Add(ParticleSystem& c) {
  AddTo(particleSystems_, c);
}
void RenderRegistry::Remove(ParticleSystem& c) {
  RemoveFrom(particleSystems_, c);
}
void RenderRegistry::Add(VirtualCamera& c) {
  AddTo(virtualCameras_, c);
}
void RenderRegistry::Remove(VirtualCamera& c) {
  RemoveFrom(virtualCameras_, c);
}
void RenderRegistry::Add(Billboard& c) {
  AddTo(billboards_, c);
}
void RenderRegistry::Remove(Billboard& c) {
  RemoveFrom(billboards_, c);
}

}  // namespace engine
