// The shapes renderers can show, by name: the built-in procedural meshes (MeshNames) and any the game
// registers. A per-runtime system (`runtime.System<MeshLibrary>()`), pure CPU data: the renderer uploads
// each mesh when it first draws it and again when it is replaced.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class Runtime;

using MeshId = int;
inline constexpr MeshId kNoMesh = -1;

class MeshLibrary {
 public:
  MeshLibrary();
  explicit MeshLibrary(Runtime& runtime);

  // Registering a name again replaces its mesh and keeps its id.
  MeshId Register(const std::string& name, Mesh mesh);
  // kNoMesh for an unknown name.
  MeshId Find(const std::string& name) const;
  bool Contains(MeshId id) const { return id >= 0 && static_cast<std::size_t>(id) < entries_.size(); }
  const Mesh& Get(MeshId id) const { return entries_.at(static_cast<std::size_t>(id)).mesh; }
  const std::string& NameOf(MeshId id) const { return entries_.at(static_cast<std::size_t>(id)).name; }
  // Bumped when the mesh of `id` is replaced.
  std::uint64_t Revision(MeshId id) const { return entries_.at(static_cast<std::size_t>(id)).revision; }
  std::size_t size() const { return entries_.size(); }
  // Bumped by every registration.
  std::uint64_t version() const { return version_; }

 private:
  struct Entry {
    std::string name;
    Mesh mesh;
    std::uint64_t revision = 0;
  };
  void RegisterBuiltIns();

  std::vector<Entry> entries_;
  std::unordered_map<std::string, MeshId> byName_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
