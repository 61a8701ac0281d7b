/*
 * Moves one shared object between its resting places and the character. Walking into the area
 * calls Pick() or Drop() on the object, whose events then reach the slots subscribed to it. The
 * slot named in the event does the reparenting, the player calls and the saving, while the others
 * just mark themselves empty, so no slot changes another directly. On tile activation a saving
 * slot reads its stored flag and, if that says it holds the object, replays a pick and a drop
 * through the same handlers.
 */
#include "game/facilities/PickableObjectSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/facilities/PickableObject.h"
#include "game/player/Player.h"
#include "game/save/KeyValueJsonStore.h"
#include "game/unlock/InteractableArea.h"
#include "game/world/GameDataManager.h"
#include "game/world/Tile.h"

namespace pellora {

void PickableObjectSlot::Inject(const engine::di::Container& container) {
  _gameDataManager = container.TryResolve<GameDataManager>();
}

void PickableObjectSlot::Awake() {
  _offsetPrs = offsetFromPlayer != nullptr ? PRS::FromLocal(*offsetFromPlayer) : PRS::Identity();
  _parentTile = gameObject().GetComponentInParent<Tile>();
  if (pickableObject == nullptr) {
    engine::Log::Error("[PickableObjectSlot] '" + gameObject().name() +
                       "' names no pickable object; the slot is off.");
    return;
  }
  _object = pickableObject;
  // Applied under this slot's transform at each drop here, also in a slot that did not hold the
  // object at the start.
  _savedPrs = PRS::FromLocal(pickableObject->transform());
  if (interactableArea != nullptr) {
    enteredToken = interactableArea->OnAreaEntered.Add([this] { OnAreaEntered(); });
  } else {
    engine::Log::Error("[PickableObjectSlot] '" + gameObject().name() +
                       "' has no interactable area: no one can reach it.");
  }
  pickToken = pickableObject->OnPick.Add([this](PickableObjectSlot& slot) { OnObjectPicked(slot); });
  dropToken = pickableObject->OnDrop.Add([this](PickableObjectSlot& slot) { OnObjectDropped(slot); });
  _isEmpty = !pickableObject->transform().IsChildOf(transform());
  if (enableSave) {
    if (Tile* tile = _parentTile.Get())
      tileToken = tile->OnActivate.Add([this](bool init) { OnTileActivation(init); });
  }
}

void PickableObjectSlot::OnDestroy() {
  if (interactableArea != nullptr) interactableArea->OnAreaEntered.Remove(enteredToken);
  if (Tile* tile = _parentTile.Get()) tile->OnActivate.Remove(tileToken);
  PickableObject* object = _object.Get();
  if (object == nullptr) return;
  object->OnPick.Remove(pickToken);
  object->OnDrop.Remove(dropToken);
  // The map goes while the character carries its object: put the object away with the map.
  if (_gaveObject && object->Picked()) {
    _gaveObject = false;
    Player* player = Player::Instance();
    if (player != nullptr && player->PickableSlot() != nullptr &&
        object->transform().IsChildOf(*player->PickableSlot())) {
      player->DropObject();
      runtime().Destroy(&object->gameObject());
    }
  }
}

void PickableObjectSlot::OnAreaEntered() {
  PickableObject* object = _object.Get();
  if (object == nullptr) return;
  // The two branches must exclude each other: Pick() leaves this slot empty and the object carried
  // before it returns, so a separate second test would put the object straight back down.
  if (!_isEmpty && enablePick && !object->Picked()) {
    object->Pick(*this);
  } else if (_isEmpty && enableDrop && object->Picked()) {
    object->Drop(*this);
  }
}

void PickableObjectSlot::OnObjectPicked(PickableObjectSlot& slot) {
  _isEmpty = true;
  // Another slot gave the object, so this one holds nothing and is not the one to put it away in
  // OnDestroy().
  if (&slot != this) {
    _gaveObject = false;
    return;
  }
  PickableObject* object = _object.Get();
  Player* player = Player::Instance();
  engine::Transform* carry = player != nullptr ? player->PickableSlot() : nullptr;
  if (object != nullptr && carry != nullptr) {
    object->transform().SetParent(carry, false);
    // The offset is local to the new parent, so it is applied after SetParent().
    _offsetPrs.ApplyLocal(object->transform());
    _gaveObject = true;
  }
  if (player != nullptr) player->CarryObject();
  // A saving slot that gave its object away remembers it, or a restart would bring the object back here.
  if (enableSave && !_restoring) SaveState();
  OnPick.Invoke(false);
}

void PickableObjectSlot::OnObjectDropped(PickableObjectSlot& slot) {
  _gaveObject = false;
  if (&slot != this) {
    _isEmpty = true;
    return;
  }
  _isEmpty = false;
  if (Player* player = Player::Instance()) player->DropObject();
  if (PickableObject* object = _object.Get()) {
    object->transform().SetParent(&transform(), false);
    _savedPrs.ApplyLocal(object->transform());
  }
  if (enableSave) SaveState();
  // A drop replayed from the save reports as restoring, so that goals on the slot do not reward it again.
  OnDrop.Invoke(_restoring);
  if (!_restoring) OnAnyObjectDropped.Invoke(*this);
}

// Made from the tile alone, so the key has room for one saving slot per tile.
std::string PickableObjectSlot::GetDataManagerIsEmptyKey(const Tile& parentTile) {
  return GameDataManager::GetZoneTag(parentTile, 0) + IsEmptyKeySuffix;
}

void PickableObjectSlot::FetchState() {
  KeyValueJsonStore* store = _gameDataManager != nullptr ? _gameDataManager->GetWorldData() : nullptr;
  if (store == nullptr || _dataManagerIsEmptyKey.empty()) return;
  // The current value is the default: with nothing stored, the placement found in Awake() counts.
  _isEmpty = store->GetBoolOrDefault(_dataManagerIsEmptyKey, _isEmpty);
}

void PickableObjectSlot::SaveState() {
  KeyValueJsonStore* store = _gameDataManager != nullptr ? _gameDataManager->GetWorldData() : nullptr;
  // The key is built at tile activation; until then nothing is stored.
  if (store == nullptr || _dataManagerIsEmptyKey.empty()) return;
  store->SetBool(_dataManagerIsEmptyKey, _isEmpty);
  store->Flush();
}

void PickableObjectSlot::OnTileActivation(bool /*isInitializing*/) {
  PickableObject* object = _object.Get();
  if (object == nullptr) return;
  if (_dataManagerIsEmptyKey.empty()) {
    if (const Tile* tile = _parentTile.Get()) _dataManagerIsEmptyKey = GetDataManagerIsEmptyKey(*tile);
  }
  FetchState();
  // The object moves only for a slot that holds it. Say slot A is authored with the object and
  // slot B has `false` stored: FetchState() makes B non-empty, Pick(B) empties A through A's own
  // handler, and Drop(B) places the object under B.
  if (_isEmpty || object->Picked()) return;
  // The saved holder takes the object in one step: picked and dropped here, the character's carrying state
  // set and cleared together.
  _restoring = true;
  object->Pick(*this);
  object->Drop(*this);
  _restoring = false;
}

}  // namespace pellora
