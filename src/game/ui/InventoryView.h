// The inventory list at the screen's edge: the amounts of the (at most six) resources that changed most
// recently, oldest first, each followed by its currency's icon, so that a player always sees what they
// hold. A resource joins the list when its amount changes; one already listed keeps its place. The time of
// each change is stored per currency (the game clock, in seconds since the program started), so that the
// next launch lists the same resources in the same order. The list is emptied when the player changes
// world.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/ui/View.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace pellora {

class CurrencyManager;
class CurrencySOImpl;

class InventoryView : public View<InventoryView>, public engine::di::Injectable {
 public:
  static constexpr std::size_t kMaxItems = 6;

  // Authored.
  engine::Text* inventoryLabel = nullptr;
  engine::RectTransform* background = nullptr;  // shown only while the list has a line
  float lineHeight = 48;                         // of one line of the label, in canvas units
  float padding = 12;                            // around the lines, inside the background

  // "currency_" + the currency asset's name in lower case + "_last_touch_time".
  static std::string LastTouchKey(const CurrencySOImpl& currency);

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Empties the list and forgets every stored time.
  void Clear();

  // The listed currencies, oldest first.
  const std::deque<CurrencySOImpl*>& Items() const { return queue; }
  // The label's text as of the last refresh.
  const std::string& Text() const { return builder; }

 private:
  void Enqueue(CurrencySOImpl* currency, bool stamp);
  void Refresh();

  CurrencyManager* currencyManager = nullptr;
  std::deque<CurrencySOImpl*> queue;
  std::set<const CurrencySOImpl*> set;
  std::string builder;
  int itemsCount = 0;
  std::vector<std::pair<CurrencySOImpl*, engine::EventToken>> listeners;
  std::map<const CurrencySOImpl*, std::string> playerPrefsKeys;
  bool refreshNeeded = false;
};

}  // namespace pellora
