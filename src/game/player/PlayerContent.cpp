/*
 * Ties the names used in content records to the members of the player, tool, skin and input
 * classes, so that a loader can fill those members from JSON. RegisterPlayerContent is the way in:
 * it runs the skin group and the player and tool group, then adds the joystick and example scripts
 * itself. A registration usually hands the registry a lambda that describes one type, while the
 * ReadValue overloads describe plain structs nested inside those types. The quoted names are the
 * contract with the content, so a C++ member may be renamed as long as its string stays.
 */
#include "game/player/PlayerContent.h"

#include "engine/content/RecordReader.h"
#include "engine/content/TypeRegistry.h"
#include "game/player/LayerMaskField.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/player/Demo_Player_VisualJoystick.h"
#include "game/player/ExampleJoystickMovementScript.h"
#include "game/player/ExampleSwerveMovementScript.h"
#include "game/player/VisualJoystick.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/fx/FXAnim.h"
#include "game/player/MissingToolBubble.h"
#include "game/player/Player.h"
#include "game/player/PlayerDetection.h"
#include "game/player/PlayerSkinManager.h"
#include "game/player/PlayerSkinSO.h"
#include "game/player/SkinRewardOnTile.h"
#include "game/player/ToolHolder.h"
#include "game/player/ToolRaycaster.h"
#include "game/player/ToolReceiver.h"
#include "game/player/ToolSO.h"
#include "game/player/TriggerCallbacks.h"
#include "game/world/WorldContent.h"

namespace pellora {

using engine::content::FieldSet;
using engine::content::Json;
using engine::content::ReadContext;
using engine::content::ReadRecord;

bool ReadValue(const Json& j, ToolSO::Upgrade& out, ReadContext& ctx);

// Reads one entry of a tool's upgrades. It sits outside the unnamed namespace below because lookup
// by argument type does not search unnamed namespaces, so generic reading code elsewhere could not
// pick the overload from there.
bool ReadValue(const Json& j, ToolSO::Upgrade& out, ReadContext& ctx) {
  return ReadRecord<ToolSO::Upgrade>(j, out, ctx, "ToolSO.Upgrade", [](FieldSet<ToolSO::Upgrade>& f) {
    f.Field("sprite", &ToolSO::Upgrade::sprite)
        .Optional("cost", &ToolSO::Upgrade::cost)
        .Optional("durationInSeconds", &ToolSO::Upgrade::durationInSeconds);
  });
}

namespace {


// Registers a material member that content gives as a word. The member pointer is a parameter, so
// one reader serves both of ToolHolder's materials.
template <class C>
void MaterialField(FieldSet<C>& f, const char* name, engine::MeshMaterial C::*member) {
  // The member pointer is captured by value because the lambda may run after this function has
  // returned, when a captured reference would dangle.
  f.Custom(name, false, [member](const Json& j, C& c, ReadContext& ctx) {
    // A value that is not a string becomes an empty text, matches none of the names and ends in
    // the same failure as a misspelt one.
    const std::string text = j.is_string() ? j.get<std::string>() : std::string();
    // The comparison is exact and case-sensitive: "Unlit" stores MeshMaterial::Unlit and returns
    // true, while "unlit" reaches ctx.Fail and leaves the member as it was.
    if (text == "Lit") c.*member = engine::MeshMaterial::Lit;
    else if (text == "Unlit") c.*member = engine::MeshMaterial::Unlit;
    else if (text == "Transparent") c.*member = engine::MeshMaterial::Transparent;
    else return ctx.Fail("expected a material: \"Lit\", \"Unlit\" or \"Transparent\"");
    return true;
  });
}

void RegisterPlayerAndTools(engine::content::TypeRegistry& registry) {
  registry.RegisterComponent<Player>("Player", [](FieldSet<Player>& f) {
    // The speeds and the pivot are plain Fields, while the camera, effects, trails and slot are
    // Optional, so code that uses those pointers has to expect null.
    f.Field("m_Speed", &Player::m_Speed)
        .Field("m_SpeedPowerup", &Player::m_SpeedPowerup)
        .Field("m_SpeedRotation", &Player::m_SpeedRotation)
        .Optional("m_ReachableHeight", &Player::m_ReachableHeight)
        .Field("m_Pivot", &Player::m_Pivot)
        .Optional("m_OffsetHeight", &Player::m_OffsetHeight)
        .Optional("m_ForwardPoint", &Player::m_ForwardPoint)
        .Optional("m_VirtualCamera", &Player::m_VirtualCamera)
        .Optional("m_PickableSlot", &Player::m_PickableSlot)
        .Optional("m_ParticlesWalk", &Player::m_ParticlesWalk)
        .Optional("m_ParticleSwim", &Player::m_ParticleSwim)
        .Optional("m_TrailTool", &Player::m_TrailTool)
        .Optional("m_TrailFly", &Player::m_TrailFly);
    LayerMaskField(f, "m_WalkableLayer", true, &Player::m_WalkableLayer);
  });
  registry.RegisterComponent<PlayerDetection>("PlayerDetection", [](FieldSet<PlayerDetection>& f) {
    // The player may be left out because PlayerDetection::Awake then searches the parents for it.
    // The tool holder has no such fallback: without it the detection reports nothing to hit. Both
    // extents already have values in the class, (1.2, 1.0, 0.1) and (2.0, 1.0, 0.75).
    f.Optional("player", &PlayerDetection::player)
        .Field("toolHolder", &PlayerDetection::toolHolder)
        .Optional("_defaultExtents", &PlayerDetection::_defaultExtents)
        .Optional("_powerUpExtents", &PlayerDetection::_powerUpExtents);
    LayerMaskField(f, "interactableLayer", true, &PlayerDetection::interactableLayer);
  });
  // Without a field list, content can attach this component but has no members to set on it.
  registry.RegisterComponent<TriggerCallbacks>("TriggerCallbacks");
  registry.RegisterComponent<ToolHolder>("ToolHolder", [](FieldSet<ToolHolder>& f) {
    f.Field("tool", &ToolHolder::tool)
        .Field("toolObjects", &ToolHolder::toolObjects)
        .Optional("_powerupTool", &ToolHolder::_powerupTool);
    MaterialField(f, "_toolBaseMaterial", &ToolHolder::_toolBaseMaterial);
    MaterialField(f, "_toolPowerupMaterial", &ToolHolder::_toolPowerupMaterial);
  });
  registry.RegisterComponent<ToolRaycaster>("ToolRaycaster", [](FieldSet<ToolRaycaster>& f) {
    // The start and end points come in two pairs, plain and upsized, and both pairs are plain
    // Fields, unlike the two extents.
    f.Field("m_ToolHolder", &ToolRaycaster::m_ToolHolder)
        .Field("m_StartPos", &ToolRaycaster::m_StartPos)
        .Field("m_EndPos", &ToolRaycaster::m_EndPos)
        .Field("m_StartUpsizedPos", &ToolRaycaster::m_StartUpsizedPos)
        .Field("m_EndUpsizedPos", &ToolRaycaster::m_EndUpsizedPos)
        .Field("m_Duration", &ToolRaycaster::m_Duration)
        .Optional("_defaultExtents", &ToolRaycaster::_defaultExtents)
        .Optional("_powerUpExtents", &ToolRaycaster::_powerUpExtents);
    LayerMaskField(f, "m_ResourceLayerMask", true, &ToolRaycaster::m_ResourceLayerMask);
  });
  registry.RegisterComponent<ToolReceiver>("ToolReceiver", [](FieldSet<ToolReceiver>& f) {
    f.Field("toolRaycaster", &ToolReceiver::toolRaycaster);
  });
  registry.RegisterComponent<MissingToolBubble>("MissingToolBubble", [](FieldSet<MissingToolBubble>& f) {
    f.Optional("canvas", &MissingToolBubble::canvas)
        .Field("toolImageWithMessage", &MissingToolBubble::toolImageWithMessage)
        .Field("toolImageNoMessage", &MissingToolBubble::toolImageNoMessage)
        .Field("message", &MissingToolBubble::message)
        .Optional("fxAnims", &MissingToolBubble::fxAnims);
  });
  // Registered as an asset, not a component, because it is data that tools refer to. Its upgrades
  // are the entries that the ReadValue overload above describes.
  registry.RegisterAsset<ToolSO>("ToolSO", [](FieldSet<ToolSO>& f) {
    f.Field("upgrades", &ToolSO::upgrades).Optional("handlebar", &ToolSO::handlebar);
  });
}

}  // namespace

// A skin of the character's list, as its manager authors it: an object of its fields.
bool ReadValue(const engine::content::Json& j, PlayerSkin& out, engine::content::ReadContext& ctx) {
  // The lock state is not read here: it is private to PlayerSkin, starts as Locked and is filled
  // in by LoadSkinLockedState when PlayerSkinManager awakes.
  return ReadRecord<PlayerSkin>(j, out, ctx, "PlayerSkin", [](FieldSet<PlayerSkin>& f) {
    f.Field("playerSkinSo", &PlayerSkin::playerSkinSo)
        .Optional("skinTransform", &PlayerSkin::skinTransform)
        .Optional("otherTransforms", &PlayerSkin::otherTransforms);
  });
}

void RegisterSkins(engine::content::TypeRegistry& registry) {
  registry.RegisterAsset<PlayerSkinSO>("PlayerSkinSO", [](FieldSet<PlayerSkinSO>& f) {
    // SkinId is both the key under which the lock state is saved and what PlayerSkinManager
    // searches by, so changing it in content detaches the skin from its saved state. With
    // OwnedByDefault set, the saved state is not consulted.
    f.Field("DisplayName", &PlayerSkinSO::DisplayName)
        .Field("SkinId", &PlayerSkinSO::SkinId)
        .Optional("OwnedByDefault", &PlayerSkinSO::OwnedByDefault)
        .Optional("SkinIconPictoOwned", &PlayerSkinSO::SkinIconPictoOwned)
        .Optional("SkinIconPictoUnlocked", &PlayerSkinSO::SkinIconPictoUnlocked)
        .Optional("SkinIconFullSize", &PlayerSkinSO::SkinIconFullSize)
        .Optional("SkinIconSelected", &PlayerSkinSO::SkinIconSelected)
        .Optional("outfitColor", &PlayerSkinSO::outfitColor)
        .Optional("hatColor", &PlayerSkinSO::hatColor);
  });
  registry.RegisterComponent<PlayerSkinManager>("PlayerSkinManager", [](FieldSet<PlayerSkinManager>& f) {
    // The effect and the overlay may be left out, as the manager tests both for null before use.
    // The order of playerSkins matters: the first owned skin in it is the fallback when the saved
    // one cannot be worn.
    f.Optional("skinChangeFx", &PlayerSkinManager::skinChangeFx)
        .Field("playerSkins", &PlayerSkinManager::playerSkins)
        .Optional("powerupSkin", &PlayerSkinManager::powerupSkin);
  });
  registry.RegisterComponent<SkinRewardOnTile>("SkinRewardOnTile", [](FieldSet<SkinRewardOnTile>& f) {
    f.Field("skinId", &SkinRewardOnTile::skinId);
  });
}

// Has to run before content that names these types is read, since the loader knows them only
// through the registry.
void RegisterPlayerContent(engine::content::TypeRegistry& registry) {
  RegisterSkins(registry);
  RegisterPlayerAndTools(registry);
  registry.RegisterComponent<VisualJoystick>("VisualJoystick", [](FieldSet<VisualJoystick>& f) {
    f.Field("m_Lock", &VisualJoystick::m_Lock)
        .Field("m_Amplitude", &VisualJoystick::m_Amplitude)
        .Field("m_DeadZone", &VisualJoystick::m_DeadZone)
        .Field("m_ContainerTr", &VisualJoystick::m_ContainerTr)
        .Field("m_DotTr", &VisualJoystick::m_DotTr)
        .Optional("m_Camera", &VisualJoystick::m_Camera);
  });
  registry.RegisterComponent<Demo_Player_VisualJoystick>(
      "Demo_Player_VisualJoystick", [](FieldSet<Demo_Player_VisualJoystick>& f) {
        f.Field("m_Joystick", &Demo_Player_VisualJoystick::m_Joystick)
            .Field("m_Amplitude", &Demo_Player_VisualJoystick::m_Amplitude)
            .Optional("m_PositionMarker", &Demo_Player_VisualJoystick::m_PositionMarker)
            .Optional("m_DirectionMarker", &Demo_Player_VisualJoystick::m_DirectionMarker);
      });

  using PrototypeTemplate::ExampleJoystickMovementScript;
  using PrototypeTemplate::ExampleSwerveMovementScript;
  // The example scripts live in the PrototypeTemplate namespace, hence the using-declarations
  // above. Their fields are all Optional, so a record without fields is enough to add either.
  registry.RegisterComponent<ExampleJoystickMovementScript>(
      "ExampleJoystickMovementScript", [](FieldSet<ExampleJoystickMovementScript>& f) {
        f.Optional("_speed", &ExampleJoystickMovementScript::_speed);
      });
  registry.RegisterComponent<ExampleSwerveMovementScript>(
      "ExampleSwerveMovementScript", [](FieldSet<ExampleSwerveMovementScript>& f) {
        f.Optional("_sensitivity", &ExampleSwerveMovementScript::_sensitivity)
            .Optional("_minX", &ExampleSwerveMovementScript::_minX)
            .Optional("_maxX", &ExampleSwerveMovementScript::_maxX);
      });
}

}  // namespace pellora
