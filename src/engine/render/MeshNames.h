// Names of the shapes every MeshLibrary holds from the start, for MeshRenderer::SetMesh.
#pragma once

namespace engine {

// Gives the built-in shapes' names one shared spelling, used as keys when MeshLibrary registers
// and looks up meshes. Each constant here has a matching Register call in
// MeshLibrary::RegisterBuiltIns; a name added without one would make Find return kNoMesh. The
// texts must stay distinct, because registering the same text twice replaces the first mesh and
// gives both constants one id.
struct MeshNames {
  static constexpr const char* kHexTile = "HexTile";  // pointy-topped, radius 1, height 1, top at y = 0
  // The same prism as kHexTile, built with pointyTop off.
  static constexpr const char* kHexTileFlat = "HexTileFlat";
  static constexpr const char* kTreeConifer = "TreeConifer";
  // From the same generator as kTreeConifer, with larger arguments.
  static constexpr const char* kTreeConiferTall = "TreeConiferTall";
  static constexpr const char* kTreeRound = "TreeRound";
  static constexpr const char* kTreeRoundSmall = "TreeRoundSmall";
  static constexpr const char* kRock = "Rock";
  // From the same generator as kRock, called with 1.4 in place of 0.8 and another second argument.
  static constexpr const char* kRockLarge = "RockLarge";
  static constexpr const char* kCrop = "Crop";
  static constexpr const char* kBuilding = "Building";
  static constexpr const char* kStation = "Station";
  static constexpr const char* kTrack = "Track";
  static constexpr const char* kLocomotive = "Locomotive";
  static constexpr const char* kWagon = "Wagon";
  static constexpr const char* kCharacter = "Character";
  static constexpr const char* kCharacterBody = "CharacterBody";
  static constexpr const char* kCharacterHead = "CharacterHead";
  static constexpr const char* kCharacterOutfit = "CharacterOutfit";
  static constexpr const char* kAxe = "Axe";
  static constexpr const char* kCoin = "Coin";
  static constexpr const char* kIconQuad = "IconQuad";
  static constexpr const char* kZoneMarker = "ZoneMarker";
  // Built by ProceduralMeshes::Disc, despite the different spelling.
  static constexpr const char* kZoneDisk = "ZoneDisk";
  static constexpr const char* kCube = "Cube";
  static constexpr const char* kSphere = "Sphere";
  static constexpr const char* kPlane = "Plane";
  // The facilities' buildings and props (FacilityMeshes).
  static constexpr const char* kSawmill = "Sawmill";
  static constexpr const char* kWorkshop = "Workshop";
  static constexpr const char* kMarket = "Market";
  static constexpr const char* kLootBag = "LootBag";
  static constexpr const char* kMagicLootBag = "MagicLootBag";
  static constexpr const char* kCrate = "Crate";
  static constexpr const char* kPlinth = "Plinth";
  // Landmarks that quests show (LandmarkMeshes).
  static constexpr const char* kBridge = "Bridge";
  // The flame starts at 4.1 and is 0.9 high, so the mesh reaches y = 5.
  static constexpr const char* kBeacon = "Beacon";
  // The plants of the wetter biomes (NatureMeshes).
  static constexpr const char* kPalm = "Palm";
  static constexpr const char* kFern = "Fern";
  static constexpr const char* kBamboo = "Bamboo";
  static constexpr const char* kTreeJungle = "TreeJungle";
  static constexpr const char* kReeds = "Reeds";
  static constexpr const char* kToadstool = "Toadstool";
  static constexpr const char* kLilyPad = "LilyPad";
};

}  // namespace engine
