/*
 * Binds authored JSON to the map's components, assets and nested records. RegisterWorldContent
 * gives the registry a type name and, where a type has authored fields, a function that declares
 * them; the ReadValue overloads do the same for the records nested inside those types, by way of
 * ReadRecord. Plain members are bound by member pointer, while colliders and bodies are filled
 * through their setters, with DeclareColliderBase and FloatSetter. A reader reports failure by
 * returning false. The quoted names are the spelling used in content files, so renaming a C++
 * member must leave its string alone.
 */
#include "game/world/WorldContent.h"

#include "engine/content/RecordReader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/HexPrismCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/save/CurrencySOImpl.h"
#include "game/world/BiomeInfo.h"
#include "game/world/BiomeInfoSo.h"
#include "game/world/Map.h"
#include "game/world/MappedObject.h"
#include "game/world/River.h"
#include "game/world/RiverElement.h"
#include "game/world/SpawnLocation.h"
#include "game/world/KeepStateOnTileActivation.h"
#include "game/world/TileHexa.h"
#include "game/world/TileSquare.h"
#include "game/world/TileVisualSwitcher.h"
#include "game/world/WorldData.h"
#include "game/world/WorldZone.h"

namespace pellora {

using engine::content::FieldSet;
using engine::content::Json;
using engine::content::ReadContext;
using engine::content::ReadRecord;

namespace {

// Shared by the hexagonal and square readers, so the two kinds of tile cannot drift apart in their
// field names. The direction is the one entry declared with Field; the others have defaults in the
// struct: SELF for the zone and null for the custom tile.
template <class TDirection>
void DeclareUnlockZoneData(FieldSet<UnlockZoneData<TDirection>>& f) {
  using Data = UnlockZoneData<TDirection>;
  f.Optional("m_Auto", &Data::m_Auto)
      .Optional("m_NextUnlockZone", &Data::m_NextUnlockZone)
      .Optional("m_CustomTile", &Data::m_CustomTile)
      .Field("m_NextDirection", &Data::m_NextDirection);
}

// One declaration for both tile shapes, as for the zones above. TDirection decides which direction
// words m_Direction accepts, through the EnumNames table of that enum.
template <class TDirection>
void DeclareUnlockData(FieldSet<UnlockData<TDirection>>& f) {
  using Data = UnlockData<TDirection>;
  f.Optional("m_DisableOnActivation", &Data::m_DisableOnActivation)
      .Field("m_Direction", &Data::m_Direction)
      .Optional("m_NextTiles", &Data::m_NextTiles)
      .Optional("m_NextUnlockZones", &Data::m_NextUnlockZones)
      .Optional("m_Scenarios", &Data::m_Scenarios)
      .Optional("m_CurrencyObjectives", &Data::m_CurrencyObjectives);
}

// Holds the two settings that the box, sphere, capsule and prism colliders have in common. It is a
// template over the concrete collider because the handlers must belong to a FieldSet of exactly
// that type.
template <class C>
void DeclareColliderBase(FieldSet<C>& f) {
  // The value is read into a local first and handed to the setter afterwards, so a value that
  // fails to read leaves the collider untouched.
  f.Custom("isTrigger", false, [](const Json& j, C& c, ReadContext& ctx) {
    bool trigger = false;
    if (!engine::content::ReadValue(j, trigger, ctx)) return false;
    c.SetIsTrigger(trigger);
    return true;
  });
  f.Custom("center", false, [](const Json& j, C& c, ReadContext& ctx) {
    glm::vec3 v{0};
    if (!engine::content::ReadValue(j, v, ctx)) return false;
    c.SetCenter(v);
    return true;
  });
}

// Binds a field to a one-argument setter. Despite the name it is not tied to floats: V is deduced
// from the setter, which is how the box's size and the body's flags pass through it too. C is
// deduced from both the field set and the setter, so a setter inherited from a base class does not
// compile here.
template <class C, class V>
void FloatSetter(FieldSet<C>& f, const char* name, void (C::*set)(V)) {
  // The setter pointer is captured by value, so the handler does not depend on this function's
  // parameter still being alive when it runs.
  f.Custom(name, false, [set](const Json& j, C& c, ReadContext& ctx) {
    // A setter that takes const T& makes V a reference, which could not be declared empty and then
    // read into. Stripping the reference and const gives a plain T, value-initialised.
    std::remove_cvref_t<V> v{};
    if (!engine::content::ReadValue(j, v, ctx)) return false;
    (c.*set)(v);
    return true;
  });
}

}  // namespace

bool ReadValue(const Json& j, CurrencyAmount& out, ReadContext& ctx) {
  return ReadRecord<CurrencyAmount>(j, out, ctx, "CurrencyAmount", [](FieldSet<CurrencyAmount>& f) {
    f.Field("currency", &CurrencyAmount::currency).Field("amount", &CurrencyAmount::amount);
  });
}

bool ReadValue(const Json& j, CurrencyObjective& out, ReadContext& ctx) {
  return ReadRecord<CurrencyObjective>(j, out, ctx, "CurrencyObjective", [](FieldSet<CurrencyObjective>& f) {
    f.Field("currency", &CurrencyObjective::currency).Field("amount", &CurrencyObjective::amount);
  });
}

// The authored key is BiomeType with a capital while the member is biomeType; the string is what
// content files have to match.
bool ReadValue(const Json& j, BiomeData& out, ReadContext& ctx) {
  return ReadRecord<BiomeData>(j, out, ctx, "BiomeData", [](FieldSet<BiomeData>& f) {
    f.Field("BiomeType", &BiomeData::biomeType).Optional("CurrencyAmounts", &BiomeData::CurrencyAmounts);
  });
}

bool ReadValue(const Json& j, TypeTile& out, ReadContext& ctx) {
  return ReadRecord<TypeTile>(j, out, ctx, "TypeTile", [](FieldSet<TypeTile>& f) {
    f.Field("m_TypeTile", &TypeTile::m_TypeTile)
        .Optional("m_TileObj", &TypeTile::m_TileObj)
        .Optional("m_Collider", &TypeTile::m_Collider);
  });
}

bool ReadValue(const Json& j, TileToUnlockData& out, ReadContext& ctx) {
  return ReadRecord<TileToUnlockData>(j, out, ctx, "TileToUnlockData", [](FieldSet<TileToUnlockData>& f) {
    f.Optional("m_Auto", &TileToUnlockData::m_Auto)
        .Optional("m_TileToUnlock", &TileToUnlockData::m_TileToUnlock);
  });
}

// This overload and the next share the record name and the declaration, and differ in the
// direction enum. TOP_LEFT is a known word here, while TOP is known to the square one.
bool ReadValue(const Json& j, UnlockZoneData<EDirectionHexa>& out, ReadContext& ctx) {
  return ReadRecord<UnlockZoneData<EDirectionHexa>>(j, out, ctx, "UnlockZoneData",
                                                    &DeclareUnlockZoneData<EDirectionHexa>);
}

bool ReadValue(const Json& j, UnlockZoneData<EDirectionSquare>& out, ReadContext& ctx) {
  return ReadRecord<UnlockZoneData<EDirectionSquare>>(j, out, ctx, "UnlockZoneData",
                                                      &DeclareUnlockZoneData<EDirectionSquare>);
}

// The same split for whole unlocks: a hexagonal and a square unlock are distinct C++ types, so
// each needs an overload of its own that the list readers can pick by element type.
bool ReadValue(const Json& j, UnlockData<EDirectionHexa>& out, ReadContext& ctx) {
  return ReadRecord<UnlockData<EDirectionHexa>>(j, out, ctx, "UnlockData",
                                                &DeclareUnlockData<EDirectionHexa>);
}

bool ReadValue(const Json& j, UnlockData<EDirectionSquare>& out, ReadContext& ctx) {
  return ReadRecord<UnlockData<EDirectionSquare>>(j, out, ctx, "UnlockData",
                                                  &DeclareUnlockData<EDirectionSquare>);
}

bool ReadValue(const Json& j, TileStepInfo& out, ReadContext& ctx) {
  return ReadRecord<TileStepInfo>(j, out, ctx, "TileStepInfo", [](FieldSet<TileStepInfo>& f) {
    f.Optional("Objects", &TileStepInfo::Objects).Optional("Particles", &TileStepInfo::Particles);
  });
}

// The track shape is declared with Field and the object as Optional, so an entry can name a shape,
// NONE included, without giving an object for it.
bool ReadValue(const Json& j, TileModelData& out, ReadContext& ctx) {
  return ReadRecord<TileModelData>(j, out, ctx, "TileModelData", [](FieldSet<TileModelData>& f) {
    f.Field("m_TrackShapeType", &TileModelData::m_TrackShapeType)
        .Optional("m_Object", &TileModelData::m_Object);
  });
}

// Has to run on a registry before content that uses these types is read from it. The strings are
// the type names written in content, and they need not equal the class name: CurrencySOImpl is
// authored as CurrencySO.
void RegisterWorldContent(engine::content::TypeRegistry& registry) {
  // Lets the loader turn a layer's name into its number without depending on LayerMask itself; the
  // lookup happens when the resolver is called, not here.
  registry.SetLayerResolver([](const std::string& name) { return engine::LayerMask::NameToLayer(name); });

  registry.RegisterAsset<CurrencySOImpl>("CurrencySO", [](FieldSet<CurrencySOImpl>& f) {
    f.Field("currencyName", &CurrencySOImpl::currencyName)
        .Optional("pickupTemplate", &CurrencySOImpl::pickupTemplate)
        .Optional("multipleResourceIcon", &CurrencySOImpl::multipleResourceIcon)
        .Optional("color", &CurrencySOImpl::color)
        .Optional("icon", &CurrencySOImpl::icon);
  });
  registry.RegisterAsset<BiomeInfoSo>(
      "BiomeInfoSo", [](FieldSet<BiomeInfoSo>& f) { f.Optional("BiomeDatas", &BiomeInfoSo::BiomeDatas); });
  // Neither field is declared Optional. The id defaults to 0 and names the save file, so two
  // worlds left at the default would both save to World_0.
  registry.RegisterAsset<WorldData>("WorldData", [](FieldSet<WorldData>& f) {
    f.Field("id", &WorldData::id).Field("map", &WorldData::map);
  });

  registry.RegisterComponent<Map>("Map", [](FieldSet<Map>& f) {
    f.Field("distancesBetweenTilesCenters", &Map::distancesBetweenTilesCenters)
        .Optional("DebugForceSpawn", &Map::DebugForceSpawn)
        .Optional("ShowGizmosTilesPosition", &Map::ShowGizmosTilesPosition)
        .Optional("ShowGizmosTilesLink", &Map::ShowGizmosTilesLink);
  });
  // The first four fields are members of the base class Tile and are bound through it;
  // m_UnlockDatas comes from TileHexa itself because its entries depend on the shape. A new field
  // on Tile has to be added here and in the TileSquare list below.
  registry.RegisterComponent<TileHexa>("TileHexa", [](FieldSet<TileHexa>& f) {
    f.Optional("m_TileType", &Tile::m_TileType)
        .Optional("m_UnlockAtStart", &Tile::m_UnlockAtStart)
        .Optional("m_CanUnlock", &Tile::m_CanUnlock)
        .Optional("m_StartHere", &Tile::m_StartHere)
        .Optional("m_UnlockDatas", &TileHexa::m_UnlockDatas);
  });
  registry.RegisterComponent<TileSquare>("TileSquare", [](FieldSet<TileSquare>& f) {
    f.Optional("m_TileType", &Tile::m_TileType)
        .Optional("m_UnlockAtStart", &Tile::m_UnlockAtStart)
        .Optional("m_CanUnlock", &Tile::m_CanUnlock)
        .Optional("m_StartHere", &Tile::m_StartHere)
        .Optional("m_UnlockDatas", &TileSquare::m_UnlockDatas);
  });
  registry.RegisterComponent<BiomeInfo>(
      "BiomeInfo", [](FieldSet<BiomeInfo>& f) { f.Field("BiomeType", &BiomeInfo::biomeType); });
  // This type and the next two are registered without a field function: content can attach them,
  // but no field of theirs is declared here.
  registry.RegisterComponent<SpawnLocation>("SpawnLocation");
  registry.RegisterComponent<MappedObject>("MappedObject");
  registry.RegisterComponent<KeepStateOnTileActivation>("KeepStateOnTileActivation");
  registry.RegisterComponent<WorldZone>(
      "WorldZone", [](FieldSet<WorldZone>& f) { f.Optional("m_Tiles", &WorldZone::m_Tiles); });
  registry.RegisterComponent<TileVisualSwitcher>("TileVisualSwitcher", [](FieldSet<TileVisualSwitcher>& f) {
    f.Optional("m_TypeTiles", &TileVisualSwitcher::m_TypeTiles);
  });
  registry.RegisterComponent<TileStepEvolution>("TileStepEvolution", [](FieldSet<TileStepEvolution>& f) {
    f.Optional("hubStepInfos", &TileStepEvolution::hubStepInfos);
  });
  registry.RegisterComponent<TileModel>("TileModel", [](FieldSet<TileModel>& f) {
    f.Optional("m_SilhouettePass", &TileModel::m_SilhouettePass)
        .Optional("m_BaseModel", &TileModel::m_BaseModel)
        .Optional("m_TriTurn", &TileModel::m_TriTurn)
        .Optional("m_TilesModelsData", &TileModel::m_TilesModelsData);
  });
  registry.RegisterComponent<River>("River", [](FieldSet<River>& f) {
    f.Optional("completionSpeed", &River::completionSpeed)
        .Optional("blending", &River::blending)
        .Optional("elements", &River::elements);
  });
  registry.RegisterComponent<RiverElement>("RiverElement");

  // The colliders tiles and what stands on them are made of.
  registry.RegisterComponent<engine::HexPrismCollider>(
      "HexPrismCollider", [](FieldSet<engine::HexPrismCollider>& f) {
        DeclareColliderBase(f);
        FloatSetter(f, "radius", &engine::HexPrismCollider::SetRadius);
        FloatSetter(f, "height", &engine::HexPrismCollider::SetHeight);
        // Read by hand, as there is no name table for this nested enum here. The comparison is
        // exact, so "flatTop" is refused just like a number is, with the same message.
        f.Custom("orientation", false, [](const Json& j, engine::HexPrismCollider& c, ReadContext& ctx) {
          if (!j.is_string() || (j != "FlatTop" && j != "PointyTop")) {
            return ctx.Fail("expected \"FlatTop\" or \"PointyTop\"");
          }
          // Only the two accepted words get this far, so whatever is not FlatTop must be
          // PointyTop.
          c.SetOrientation(j == "FlatTop" ? engine::HexPrismCollider::Orientation::FlatTop
                                          : engine::HexPrismCollider::Orientation::PointyTop);
          return true;
        });
      });
  // The size goes through the same helper as the radii and heights; the type that is read follows
  // from SetSize.
  registry.RegisterComponent<engine::BoxCollider>("BoxCollider", [](FieldSet<engine::BoxCollider>& f) {
    DeclareColliderBase(f);
    FloatSetter(f, "size", &engine::BoxCollider::SetSize);
  });
  registry.RegisterComponent<engine::SphereCollider>("SphereCollider", [](FieldSet<engine::SphereCollider>& f) {
    DeclareColliderBase(f);
    FloatSetter(f, "radius", &engine::SphereCollider::SetRadius);
  });
  registry.RegisterComponent<engine::CapsuleCollider>("CapsuleCollider", [](FieldSet<engine::CapsuleCollider>& f) {
    DeclareColliderBase(f);
    FloatSetter(f, "radius", &engine::CapsuleCollider::SetRadius);
    FloatSetter(f, "height", &engine::CapsuleCollider::SetHeight);
  });
  // Bodies the game moves itself: kinematic or not, with or without gravity.
  registry.RegisterComponent<engine::Rigidbody>("Rigidbody", [](FieldSet<engine::Rigidbody>& f) {
    FloatSetter(f, "isKinematic", &engine::Rigidbody::SetIsKinematic);
    FloatSetter(f, "useGravity", &engine::Rigidbody::SetUseGravity);
    FloatSetter(f, "mass", &engine::Rigidbody::SetMass);
  });
}

}  // namespace pellora
