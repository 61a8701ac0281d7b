// Shows a mesh of the MeshLibrary at its object's transform, tinted by a colour. Game code sets the mesh,
// colour and material; the renderer draws every enabled renderer of an active object, instanced by mesh,
// and each frame sets `isVisible()` from its cameras' view, for code that asks whether a thing is seen.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"

namespace engine {

enum class MeshMaterial {
  Lit,          // sun, sky light, shadows and fog
  Unlit,        // the colour as is (markers, icons), still fogged
  Transparent,  // lit, blended by the colour's alpha, drawn after the opaque world, casts no shadow
};

class MeshRenderer : public Component {
 public:
  const std::string& mesh() const { return mesh_; }
  // A name of the MeshLibrary (MeshNames for the built-in shapes). An unknown name draws nothing.
  void SetMesh(std::string name);

  // Multiplies the mesh's tinted parts; the default white keeps the mesh's own colours.
  const glm::vec4& color() const { return color_; }
  void SetColor(const glm::vec4& color);

  MeshMaterial material() const { return material_; }
  void SetMaterial(MeshMaterial material);

  bool castShadows() const { return castShadows_; }
  void SetCastShadows(bool castShadows);

  // Draw order within a pass: lower queues draw first (2000, the default, is the ordinary geometry; a
  // silhouette pass uses 1998 so that what follows draws over it).
  static constexpr int kGeometryQueue = 2000;
  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue);

  // Whether any camera saw the renderer when the last frame was drawn. False while disabled and where
  // nothing draws (headless runs).
  bool isVisible() const { return isVisible_; }

  // Where the mesh stands relative to the object's transform (identity unless set): one object can show
  // a mesh placed, turned and scaled apart from its own pose, as a resource's visual shows its steps
  // without an object per step.
  const glm::mat4& localPose() const { return localPose_; }
  bool hasLocalPose() const { return hasLocalPose_; }
  void SetLocalPose(const glm::mat4& pose);
  void ClearLocalPose();

  // Bumped by every setter, so that the renderer rebuilds only what changed.
  std::uint64_t version() const { return version_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  friend class InstanceBatcher;

  std::string mesh_;
  glm::vec4 color_{1, 1, 1, 1};
  MeshMaterial material_ = MeshMaterial::Lit;
  bool castShadows_ = true;
  int renderQueue_ = kGeometryQueue;
  bool isVisible_ = false;
  std::uint64_t version_ = 0;
  glm::mat4 localPose_{1};
  bool hasLocalPose_ = false;
  int renderSlot_ = -1;
};

}  // namespace engine
