/*
 * Stores meshes in a list whose index is the MeshId, with a map from name to index beside it. Both
 * constructors fill it with the built-in shapes through the same Register that later callers use,
 * so a built-in can be replaced by registering its name again. Entries are not removed, which
 * keeps an id valid for the library's lifetime.
 */
#include "engine/render/MeshLibrary.h"

#include <utility>

#include "engine/render/FacilityMeshes.h"
#include "engine/render/LandmarkMeshes.h"
#include "engine/render/NatureMeshes.h"
#include "engine/render/MeshNames.h"
#include "engine/render/ProceduralMeshes.h"

namespace engine {

MeshLibrary::MeshLibrary() {
  RegisterBuiltIns();
}

MeshLibrary::MeshLibrary(Runtime& /*runtime*/) {
  RegisterBuiltIns();
}

// A new name may make the list reallocate, so references from Get or NameOf must not be held
// across this call.
MeshId MeshLibrary::Register(const std::string& name, Mesh mesh) {
  ++version_;
  if (auto it = byName_.find(name); it != byName_.end()) {
    Entry& entry = entries_[static_cast<std::size_t>(it->second)];
    entry.mesh = std::move(mesh);
    // Only a replacement raises the revision; a new entry starts at 0.
    ++entry.revision;
    return it->second;
  }
  // The id is taken before the push, when the size equals the new entry's index.
  auto id = static_cast<MeshId>(entries_.size());
  entries_.push_back({name, std::move(mesh), 0});
  byName_.emplace(name, id);
  return id;
}

MeshId MeshLibrary::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? kNoMesh : it->second;
}

// Ids follow the order of these calls, so kHexTile is 0 and kHexTileFlat is 1. The 42 names are
// distinct, which leaves version() at 42 after construction.
void MeshLibrary::RegisterBuiltIns() {
  using P = ProceduralMeshes;
  Register(MeshNames::kHexTile, P::HexPrism());
  // Differs from the tile above only in pointyTop; the other options keep their defaults.
  HexPrismOptions flat;
  flat.pointyTop = false;
  Register(MeshNames::kHexTileFlat, P::HexPrism(flat));
  Register(MeshNames::kTreeConifer, P::ConiferTree(3, 2.4f, 1));
  Register(MeshNames::kTreeConiferTall, P::ConiferTree(4, 3.2f, 2));
  Register(MeshNames::kTreeRound, P::RoundTree(2.2f, 3));
  Register(MeshNames::kTreeRoundSmall, P::RoundTree(1.6f, 4));
  Register(MeshNames::kRock, P::Rock(0.8f, 1));
  Register(MeshNames::kRockLarge, P::Rock(1.4f, 7));
  Register(MeshNames::kCrop, P::Crop());
  Register(MeshNames::kBuilding, P::Building());
  Register(MeshNames::kStation, P::Station());
  Register(MeshNames::kTrack, P::TrackPiece());
  Register(MeshNames::kLocomotive, P::Locomotive());
  Register(MeshNames::kWagon, P::Wagon());
  Register(MeshNames::kCharacter, P::Character());
  Register(MeshNames::kCharacterBody, P::CharacterBody());
  Register(MeshNames::kCharacterOutfit, P::CharacterOutfit());
  Register(MeshNames::kCharacterHead, P::CharacterHead());
  Register(MeshNames::kAxe, P::Axe());
  Register(MeshNames::kCoin, P::Coin());
  Register(MeshNames::kIconQuad, P::IconQuad());
  Register(MeshNames::kZoneMarker, P::ZoneMarker());
  Register(MeshNames::kZoneDisk, P::Disc());
  Register(MeshNames::kCube, P::Cube());
  Register(MeshNames::kSphere, P::Sphere());
  Register(MeshNames::kPlane, P::Plane());
  Register(MeshNames::kSawmill, FacilityMeshes::Sawmill());
  Register(MeshNames::kWorkshop, FacilityMeshes::Workshop());
  Register(MeshNames::kMarket, FacilityMeshes::Market());
  Register(MeshNames::kLootBag, FacilityMeshes::LootBag());
  Register(MeshNames::kMagicLootBag, FacilityMeshes::MagicLootBag());
  Register(MeshNames::kCrate, FacilityMeshes::Crate());
  Register(MeshNames::kPlinth, FacilityMeshes::Plinth());
  Register(MeshNames::kBridge, LandmarkMeshes::Bridge());
  Register(MeshNames::kBeacon, LandmarkMeshes::Beacon());
  Register(MeshNames::kPalm, NatureMeshes::Palm());
  Register(MeshNames::kFern, NatureMeshes::Fern());
  Register(MeshNames::kBamboo, NatureMeshes::Bamboo());
  Register(MeshNames::kTreeJungle, NatureMeshes::JungleTree());
  Register(MeshNames::kReeds, NatureMeshes::Reeds());
  Register(MeshNames::kToadstool, NatureMeshes::Toadstool());
  Register(MeshNames::kLilyPad, NatureMeshes::LilyPad());
}

}  // namespace engine
