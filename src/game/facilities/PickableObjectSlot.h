// A place where a pickable object rests, with an interactable area: walking in while the slot holds the
// object (and gives it) puts the object on the character, who then carries it with the tool put away
// and at 0.6 of its speed; walking into an empty slot that takes it while carrying puts it down there.
// Several slots share one object. A slot that saves remembers per world whether it holds the object, so
// a delivered object is back in its slot after a restart and the character is not left carrying.
//
// A slot without an object logs an error and does nothing. When the map goes while the character
// carries the object, the character puts it away (the object belongs to the map).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "game/facilities/PRS.h"

namespace engine {
class Transform;
}

namespace pellora {

class GameDataManager;
class InteractableArea;
class PickableObject;
class Tile;

class PickableObjectSlot : public engine::Component, public engine::di::Injectable {
 public:
  static constexpr const char* IsEmptyKeySuffix = "_PickableObjectSlot_IsEmpty";

  // Authored.
  InteractableArea* interactableArea = nullptr;
  PickableObject* pickableObject = nullptr;
  engine::Transform* offsetFromPlayer = nullptr;
  bool enablePick = true;
  bool enableDrop = true;
  bool enableSave = false;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void OnDestroy() override;

  void OnAreaEntered();
  void OnObjectPicked(PickableObjectSlot& slot);
  void OnObjectDropped(PickableObjectSlot& slot);
  void OnTileActivation(bool isInitializing);
  void FetchState();
  void SaveState();
  std::string GetDataManagerIsEmptyKey(const Tile& parentTile);

  bool IsEmpty() const { return _isEmpty; }
  InteractableArea* Area() const { return interactableArea; }
  Tile* ParentTile() const { return _parentTile.Get(); }

  // Raised when this slot gave / took the object: false in play, true for the drop replayed from the save
  // (goals listen to OnDrop).
  engine::Event<bool> OnPick;
  engine::Event<bool> OnDrop;
  // Every delivery in play, to any slot.
  static inline engine::Event<PickableObjectSlot&> OnAnyObjectDropped;

 private:
  GameDataManager* _gameDataManager = nullptr;
  PRS _offsetPrs;
  PRS _savedPrs;
  bool _isEmpty = true;
  bool _gaveObject = false;  // the object rides on the character from this slot
  bool _restoring = false;
  engine::Ref<Tile> _parentTile;
  engine::Ref<PickableObject> _object;
  std::string _dataManagerIsEmptyKey;

  engine::EventToken enteredToken = 0;
  engine::EventToken pickToken = 0;
  engine::EventToken dropToken = 0;
  engine::EventToken tileToken = 0;
};

}  // namespace pellora
