/*
 * Builds the rich text of a zone's label in one reused string and hands it to the text component.
 * Initialize places and hides the label; a refresh with something to show turns it on again. The
 * text and the bump may both be missing, and the calls then skip them.
 */
#include "game/unlock/ResourceGoalPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/fx/BumpAnim.h"
#include "game/save/CurrencyObjective.h"
#include "game/save/CurrencySOImpl.h"
#include "game/save/NumberAbbreviationExtensions.h"
#include "game/world/Tile.h"

namespace pellora {

void ResourceGoalPanel::Awake() {
  stringBuilder.reserve(TextCapacity);
  if (tmpText == nullptr) tmpText = gameObject().GetComponentInChildren<engine::Text>(true);
  if (tmpText == nullptr)
    engine::Log::Error("[ResourceGoalPanel] '" + gameObject().name() + "' has no text to show objectives.");
}

void ResourceGoalPanel::Initialize(Tile* tile, const glm::vec3& position) {
  parentTile = tile;
  transform().SetPosition(position);
  SetTextVisible(false);
}

void ResourceGoalPanel::RefreshUI(const std::vector<CurrencyObjective>& objectives) {
  // Just the display is hidden; Text() still answers the string built last.
  if (objectives.empty()) {
    SetTextVisible(false);
    return;
  }
  stringBuilder.clear();
  for (const CurrencyObjective& objective : objectives) {
    // An objective without a currency has no icon name, so it is logged and left out while the
    // others keep their lines.
    if (objective.currency == nullptr) {
      const Tile* tile = parentTile.Get();
      engine::Log::Error("Null currency on tile [" + (tile != nullptr ? tile->name() : std::string()) + "]");
      continue;
    }
    stringBuilder += "<size=125%>";
    stringBuilder += NumberAbbreviationExtensions::Abbreviate(objective.delayedAmount);
    // The size tag closes before the slash, so the arrived amount is enlarged and the target is
    // not.
    stringBuilder += "</size>/";
    stringBuilder += NumberAbbreviationExtensions::Abbreviate(objective.amount);
    // The icon is looked up by name: a currency named Wood needs a sprite named Wood_Curved.
    stringBuilder += "<sprite name=";
    stringBuilder += objective.currency->CurrencyName();
    stringBuilder += "_Curved>\n";
  }
  if (tmpText != nullptr) tmpText->AssignText(stringBuilder);
  SetTextVisible(true);
}

// Unlike an empty objective list, an empty string leaves the label switched on.
void ResourceGoalPanel::RefreshUI(const std::string& text) {
  stringBuilder.assign(text);
  if (tmpText != nullptr) tmpText->AssignText(stringBuilder);
  SetTextVisible(true);
}

void ResourceGoalPanel::Nudge() {
  if (bumpAnim != nullptr) bumpAnim->Play();
}

void ResourceGoalPanel::SetTextVisible(bool visible) {
  if (tmpText != nullptr) tmpText->SetEnabled(visible);
}

}  // namespace pellora
