// Physics layers by name and masks of them. There are 32 layers; a collider is on the layer of its
// GameObject, and queries and bodies filter by a mask with one bit per layer. The fixed names are:
//   0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI",
//   8 "Walkable", 9 "Interactable", 10 "Player";
// the other slots can be named by the game (SetLayerName), which is how content adds its own layers.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kAllLayers = -1;
  // What ray casts and sweeps see unless told otherwise: everything but "Ignore Raycast".
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);

  constexpr LayerMask() = default;
  constexpr LayerMask(int mask) : value(mask) {}    // NOLINT(google-explicit-constructor): masks are ints
  constexpr operator int() const { return value; }  // NOLINT(google-explicit-constructor)
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < kLayerCount && (static_cast<unsigned>(value) & (1u << layer)) != 0;
  }

  // The layer's number, -1 for a name no layer has.
  static int NameToLayer(std::string_view name);
  // The layer's name, empty for an unnamed slot or a number out of range.
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  static int GetMask(const std::vector<std::string>& names);
  // Names a free slot. False (and nothing changes) for a fixed slot, a number out of range, an empty
  // name or a name another layer already has; naming a slot again with its own name succeeds.
  static bool SetLayerName(int layer, std::string_view name);

  int value = 0;
};

}  // namespace engine
