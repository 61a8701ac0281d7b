/*
 * Keeps a short list of recently changed currencies and writes it as rich text, one line each. A
 * change event calls Enqueue, which marks the list for refresh, and LateUpdate rebuilds the text
 * once however many changes the frame brought. The queue gives the order and the set answers
 * whether a currency is listed, so the two must change together. Stored times let Awake restore
 * the list.
 */
#include "game/ui/InventoryView.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/save/NumberAbbreviationExtensions.h"

namespace pellora {

using engine::platform::Preferences;

// A currency named "Wood" gets "currency_wood_last_touch_time". The unsigned char matters: tolower
// is undefined for negative values other than EOF.
std::string InventoryView::LastTouchKey(const CurrencySOImpl& currency) {
  std::string name = currency.name();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return "currency_" + name + "_last_touch_time";
}

void InventoryView::Inject(const engine::di::Container& container) {
  currencyManager = &container.Resolve<CurrencyManager>();
}

void InventoryView::Awake() {
  View<InventoryView>::Awake();
  if (currencyManager == nullptr) {
    engine::Log::Error("[InventoryView] No CurrencyManager was injected; the list stays empty");
    return;
  }
  std::vector<std::pair<float, CurrencySOImpl*>> touched;
  for (CurrencySOImpl* currency : currencyManager->Currencies()) {
    if (currency == nullptr) continue;
    engine::Ref<InventoryView> self(this);
    const engine::EventToken token = currency->OnValueChanged().Add([self, currency](float) {
      if (InventoryView* view = self.Get()) view->Enqueue(currency, true);
    });
    listeners.emplace_back(currency, token);
    const std::string& key = playerPrefsKeys[currency] = LastTouchKey(*currency);
    // A currency without a stored time gets the lowest float, so it sorts to the front and fails
    // the check for 0 or more below.
    touched.emplace_back(Preferences::GetFloat(key, std::numeric_limits<float>::lowest()), currency);
  }
  std::stable_sort(touched.begin(), touched.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The latest times are at the end, so the surplus is skipped at the front.
  const std::size_t first = touched.size() > kMaxItems ? touched.size() - kMaxItems : 0;
  // Restored without a new stamp: the stored times keep the order for the launch after this one too.
  for (std::size_t i = first; i < touched.size(); ++i) {
    if (touched[i].first >= 0) Enqueue(touched[i].second, false);
  }
  refreshNeeded = true;
}

void InventoryView::Start() {
  Show();
  Refresh();
}

void InventoryView::LateUpdate() {
  if (refreshNeeded) Refresh();
}

void InventoryView::Enqueue(CurrencySOImpl* currency, bool stamp) {
  // Set before the duplicate check, because a currency already listed still has a new amount to
  // show. It keeps its place and its stored time.
  if (stamp) refreshNeeded = true;
  if (set.count(currency) != 0) return;
  if (queue.size() >= kMaxItems) {
    // The front has to leave the set before it is popped, while it can still be read.
    set.erase(queue.front());
    queue.pop_front();
  }
  queue.push_back(currency);
  set.insert(currency);
  if (stamp) Preferences::SetFloat(playerPrefsKeys[currency], static_cast<float>(engine::Time::TimeSinceStart()));
}

void InventoryView::Refresh() {
  refreshNeeded = false;
  builder.clear();
  int lines = 0;
  for (const CurrencySOImpl* currency : queue) {
    builder += NumberAbbreviationExtensions::Abbreviate(currency->Value());
    builder += "<size=110%><sprite name=";
    builder += currency->CurrencyName();
    builder += "></size>\n";
    ++lines;
  }
  if (inventoryLabel != nullptr) inventoryLabel->AssignText(builder);
  if (background != nullptr) background->gameObject().SetActive(lines > 0);
  if (lines != itemsCount) {
    itemsCount = lines;
    // The layout follows the number of lines: the background wraps them.
    if (background != nullptr) {
      const glm::vec2 size = background->sizeDelta();
      // Three lines give a height of 2 * padding + 3 * lineHeight; the width is kept.
      background->SetSizeDelta({size.x, padding * 2 + lineHeight * static_cast<float>(lines)});
    }
  }
}

// Forgets the stored times too, but the listeners stay, so the next change lists its currency
// again.
void InventoryView::Clear() {
  queue.clear();
  set.clear();
  for (const auto& [currency, key] : playerPrefsKeys) Preferences::DeleteKey(key);
  refreshNeeded = true;
}

void InventoryView::OnDestroy() {
  // The currencies' events would otherwise keep the handlers of a destroyed view.
  for (auto& [currency, token] : listeners) currency->OnValueChanged().Remove(token);
  listeners.clear();
  View<InventoryView>::OnDestroy();
}

}  // namespace pellora
