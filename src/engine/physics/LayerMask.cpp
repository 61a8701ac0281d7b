/*
 * Keeps one process-wide table of layer names and translates between names, indices and bit masks.
 * Some names are fixed when the table is first built; the other slots start empty and can be named
 * at run time through SetLayerName, which the lookups then see.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {
namespace {

struct Table {
  std::array<std::string, LayerMask::kLayerCount> names;
  std::array<bool, LayerMask::kLayerCount> fixed{};
  Table() {
    auto set = [this](int layer, const char* name) {
      names[static_cast<std::size_t>(layer)] = name;
      fixed[static_cast<std::size_t>(layer)] = true;
    };
    set(0, "Default");
    set(1, "TransparentFX");
    set(2, "Ignore Raycast");
    set(4, "Water");
    set(5, "UI");
    set(8, "Walkable");
    set(9, "Interactable");
    set(10, "Player");
  }
};

Table& Layers() {
  static Table table;
  return table;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  const Table& t = Layers();
  for (int i = 0; i < kLayerCount; ++i) {
    if (t.names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Layers().names[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    // Unknown names add nothing to the mask. "Default" and "Water" give 1 | 16 = 17.
    if (layer >= 0) mask |= static_cast<int>(1u << layer);
  }
  return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
  int mask = 0;
  for (const std::string& name : names) {
    int layer = NameToLayer(name);
    if (layer >= 0) mask |= static_cast<int>(1u << layer);
  }
  return mask;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount || name.empty()) return false;
  Table& t = Layers();
  const auto slot = static_cast<std::size_t>(layer);
  // A fixed layer cannot be renamed; asking for the name it already has still succeeds.
  if (t.fixed[slot]) return t.names[slot] == name;
  int existing = NameToLayer(name);
  // Names stay unique: one used by another layer is refused, while repeating this layer's own
  // succeeds.
  if (existing >= 0) return existing == layer;
  t.names[slot] = std::string(name);
  return true;
}

}  // namespace engine
