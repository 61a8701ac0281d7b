// Owns the character's tool level: the level in use and the level already paid for (which runs ahead
// while the facility works), both kept in the tool's own save file shared by every world. Shows the model
// of the current level, hides it while the character carries something, and gives the tool its powerup
// look (a bigger model, another material, the powerup model).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class GameObject;
}

namespace pellora {

class IGameEventManager;
class KeyValueJsonStore;
struct ToolSO;

class ToolHolder : public engine::Component, public engine::di::Injectable {
 public:
  static constexpr const char* PendingLevelKey = "PendingLevel";
  static constexpr const char* CurrentLevelKey = "CurrentLevel";
  static constexpr const char* FileName = "tool";
  static constexpr const char* FileExtension = ".json";

  ToolHolder();
  ~ToolHolder() override;

  // Authored.
  ToolSO* tool = nullptr;
  std::vector<engine::GameObject*> toolObjects;
  engine::GameObject* _powerupTool = nullptr;
  engine::MeshMaterial _toolBaseMaterial = engine::MeshMaterial::Lit;
  engine::MeshMaterial _toolPowerupMaterial = engine::MeshMaterial::Unlit;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;

  const ToolSO* Tool() const { return tool; }
  // Both read the save file first when it is not open yet.
  int Level();
  int PendingLevel();

  void ShowTool();
  void HideTool();
  bool IsVisible() const { return _visible; }
  // Shows the model of `level`, clamped to the models there are.
  void ApplyTool(int level);
  // An upgrade was paid: the pending level goes up and is saved.
  void IncrementPendingLevel();
  // An upgrade completed: the current level goes up (the pending level with it when behind), is saved
  // and shown.
  void ApplyNextUpgrade();

  void ActivatePowerupStrengthUp();
  void DeactivatePowerupStrengthUp();
  void ActivatePowerupSizeUp();
  void DeactivatePowerupSizeUp();
  void RefreshToolModifier();
  void ToggleToolFx() {}

  bool InvokeOperation(const std::string& name) override;

  engine::GameObject* CurrentTool() const { return _currentTool; }

  engine::Event<> OnPendingLevelChanged;
  engine::Event<> OnLevelChanged;

 private:
  void EnsureLoaded();

  IGameEventManager* _eventManager = nullptr;
  std::unique_ptr<KeyValueJsonStore> _toolData;
  int _pendingLevel = 0;
  int _currentLevel = 0;
  bool _visible = true;
  engine::GameObject* _currentTool = nullptr;
  bool _isPowerupStrengthActive = false;
  bool _isPowerupSizeActive = false;
};

}  // namespace pellora
