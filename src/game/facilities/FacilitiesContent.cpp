/*
 * Tells the content loader how to fill the facilities and their UI from JSON.
 * RegisterFacilitiesContent gives the registry a type name for each component and, except for
 * PickableObject, a function that ties JSON keys to class members through a FieldSet. The
 * ReadValue overloads do the same for three records through ReadRecord. No facility logic runs
 * here: checks on the values, such as a loot bag's amount being above 0, are left to the
 * components.
 */
#include "game/facilities/FacilitiesContent.h"

#include "engine/anim/Animator.h"
#include "engine/content/RecordReader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "game/facilities/FacilityVisual.h"
#include "game/facilities/LootBag.h"
#include "game/facilities/LootBagUI.h"
#include "game/facilities/MagicLootBag.h"
#include "game/facilities/PickableObject.h"
#include "game/facilities/PickableObjectSlot.h"
#include "game/facilities/ResourceConverter.h"
#include "game/facilities/ResourceConverterButtonUI.h"
#include "game/facilities/ResourceConverterProgressUI.h"
#include "game/facilities/RewardedButtonUI.h"
#include "game/facilities/ToolUpgradeButtonUI.h"
#include "game/facilities/ToolUpgradeFacility.h"
#include "game/facilities/ToolUpgradeProgressUI.h"
#include "game/fx/FXAnim.h"
#include "game/resources/ResourceAnimation.h"
#include "game/save/CurrencySOImpl.h"
#include "game/unlock/InteractableArea.h"
#include "game/world/WorldContent.h"

namespace pellora {

using engine::content::FieldSet;
using engine::content::Json;
using engine::content::ReadContext;
using engine::content::ReadRecord;

namespace {

// Written once for both visual kinds, since they inherit these five members from FacilityVisual
// and add none of their own. V has to be the concrete kind, because the registry wants a FieldSet
// of the class being registered. A field added to FacilityVisual needs a line here to be
// authorable, and both kinds then get it.
template <class V>
void DeclareVisual(FieldSet<V>& f) {
  // Every part is optional: SetWorking skips a null animator, and GainResourceLabelTransform falls
  // back to the visual's own transform.
  f.Optional("animator", &V::animator)
      .Optional("particleSystems", &V::particleSystems)
      .Optional("resourceAnimationInput", &V::resourceAnimationInput)
      .Optional("resourceAnimationRewarded", &V::resourceAnimationRewarded)
      .Optional("gainResourceLabelTransform", &V::gainResourceLabelTransform);
}

}  // namespace

// The result is whatever ReadRecord reports. The name passed beside the context is that of the
// record, while the strings in the lambda are the JSON keys, so renaming a C++ member leaves
// authored data valid as long as its string stays.
bool ReadValue(const Json& j, CurrencyConversion& out, ReadContext& ctx) {
  return ReadRecord<CurrencyConversion>(
      j, out, ctx, "CurrencyConversion", [](FieldSet<CurrencyConversion>& f) {
        f.Field("input", &CurrencyConversion::input)
            .Field("output", &CurrencyConversion::output)
            .Optional("delayInSeconds", &CurrencyConversion::delayInSeconds);
      });
}

// Both keys are declared with Field because a bag is worthless without either. No range is
// declared, though: an amount of 0 is not refused by this list. LootBag::Awake then logs it, and
// LootBag::ChangeState keeps the bag disabled and off the map.
bool ReadValue(const Json& j, LootBagData& out, ReadContext& ctx) {
  return ReadRecord<LootBagData>(j, out, ctx, "LootBagData", [](FieldSet<LootBagData>& f) {
    f.Field("m_Currency", &LootBagData::m_Currency).Field("m_AmountReward", &LootBagData::m_AmountReward);
  });
}

// Unlike LootBagData, neither key is declared as required, so an item may be authored with just an
// amount or just a button.
bool ReadValue(const Json& j, MagicLootBagItem& out, ReadContext& ctx) {
  return ReadRecord<MagicLootBagItem>(j, out, ctx, "MagicLootBagItem", [](FieldSet<MagicLootBagItem>& f) {
    f.Optional("amount", &MagicLootBagItem::amount).Optional("buttonTake", &MagicLootBagItem::buttonTake);
  });
}

// Each call pairs the name used in content with a C++ class. A new facility component needs its
// own call here before content can name it, and a new authored member needs its own line in that
// component's list. The lambdas capture nothing, so they hold no reference to the registry or to
// this call.
void RegisterFacilitiesContent(engine::content::TypeRegistry& registry) {
  registry.RegisterComponent<RewardedButtonUI>("RewardedButtonUI", [](FieldSet<RewardedButtonUI>& f) {
    f.Optional("labelAmount", &RewardedButtonUI::labelAmount)
        .Optional("fxAnimShow", &RewardedButtonUI::fxAnimShow)
        .Optional("fxAnimHide", &RewardedButtonUI::fxAnimHide)
        .Optional("canvas", &RewardedButtonUI::canvas)
        .Optional("button", &RewardedButtonUI::button)
        .Optional("enabledLook", &RewardedButtonUI::enabledLook)
        .Optional("disabledLook", &RewardedButtonUI::disabledLook);
  });
  // The lists of the button and progress classes repeat keys such as "canvas" and "button" because
  // a FieldSet is typed by its class. A key added to one list does not reach the others.
  registry.RegisterComponent<ResourceConverterButtonUI>(
      "ResourceConverterButtonUI", [](FieldSet<ResourceConverterButtonUI>& f) {
        f.Optional("labelIn", &ResourceConverterButtonUI::labelIn)
            .Optional("labelInMissing", &ResourceConverterButtonUI::labelInMissing)
            .Optional("labelOut", &ResourceConverterButtonUI::labelOut)
            .Optional("fxAnimShow", &ResourceConverterButtonUI::fxAnimShow)
            .Optional("fxAnimHide", &ResourceConverterButtonUI::fxAnimHide)
            .Optional("canvas", &ResourceConverterButtonUI::canvas)
            .Optional("button", &ResourceConverterButtonUI::button)
            .Optional("canvasGroup", &ResourceConverterButtonUI::canvasGroup)
            .Optional("layoutElement", &ResourceConverterButtonUI::layoutElement);
      });
  registry.RegisterComponent<ResourceConverterProgressUI>(
      "ResourceConverterProgressUI", [](FieldSet<ResourceConverterProgressUI>& f) {
        f.Optional("resourceSprite", &ResourceConverterProgressUI::resourceSprite)
            .Optional("countdownLabel", &ResourceConverterProgressUI::countdownLabel)
            .Optional("filledImage", &ResourceConverterProgressUI::filledImage)
            .Optional("animator", &ResourceConverterProgressUI::animator)
            .Optional("canvas", &ResourceConverterProgressUI::canvas)
            .Optional("canvasGroup", &ResourceConverterProgressUI::canvasGroup);
      });
  // The address of the DeclareVisual instance takes the place of a lambda. The two visual kinds
  // share their keys and differ only in the registered name.
  registry.RegisterComponent<ResourceConverterVisual>("ResourceConverterVisual",
                                                      &DeclareVisual<ResourceConverterVisual>);
  registry.RegisterComponent<ToolUpgradeFacilityVisual>("ToolUpgradeFacilityVisual",
                                                        &DeclareVisual<ToolUpgradeFacilityVisual>);
  // What is converted and the area belong to the required fields, while the buttons, the gauge,
  // the visual and the reward label are optional. A converter can thus be authored without, say, a
  // rewarded button.
  registry.RegisterComponent<ResourceConverter>("ResourceConverter", [](FieldSet<ResourceConverter>& f) {
    f.Field("conversion", &ResourceConverter::conversion)
        .Optional("reward", &ResourceConverter::reward)
        .Field("interactableArea", &ResourceConverter::interactableArea)
        .Optional("singleConversionButtonUI", &ResourceConverter::singleConversionButtonUI)
        .Optional("multipleConversionButtonUI", &ResourceConverter::multipleConversionButtonUI)
        .Optional("rewardedButtonUI", &ResourceConverter::rewardedButtonUI)
        .Optional("resourceConverterProgressUI", &ResourceConverter::resourceConverterProgressUI)
        .Optional("resourceConverterVisual", &ResourceConverter::resourceConverterVisual)
        .Optional("m_LabelRewardResource", &ResourceConverter::m_LabelRewardResource);
  });
  // The two colours are authored values beside the references, so the look of the price can be
  // tuned in content without touching code.
  registry.RegisterComponent<ToolUpgradeButtonUI>(
      "ToolUpgradeButtonUI", [](FieldSet<ToolUpgradeButtonUI>& f) {
        f.Optional("toolImage", &ToolUpgradeButtonUI::toolImage)
            .Optional("descriptionLabel", &ToolUpgradeButtonUI::descriptionLabel)
            .Optional("priceLabel", &ToolUpgradeButtonUI::priceLabel)
            .Optional("availableColor", &ToolUpgradeButtonUI::availableColor)
            .Optional("missingColor", &ToolUpgradeButtonUI::missingColor)
            .Optional("fxAnimShow", &ToolUpgradeButtonUI::fxAnimShow)
            .Optional("fxAnimHide", &ToolUpgradeButtonUI::fxAnimHide)
            .Optional("canvas", &ToolUpgradeButtonUI::canvas)
            .Optional("button", &ToolUpgradeButtonUI::button);
      });
  registry.RegisterComponent<ToolUpgradeProgressUI>(
      "ToolUpgradeProgressUI", [](FieldSet<ToolUpgradeProgressUI>& f) {
        f.Optional("toolImage", &ToolUpgradeProgressUI::toolImage)
            .Optional("filledImage", &ToolUpgradeProgressUI::filledImage)
            .Optional("maxedLabel", &ToolUpgradeProgressUI::maxedLabel)
            .Optional("animator", &ToolUpgradeProgressUI::animator)
            .Optional("canvas", &ToolUpgradeProgressUI::canvas)
            .Optional("canvasGroup", &ToolUpgradeProgressUI::canvasGroup);
      });
  // Only the area is required. The buttons, the gauge and the visual are separate components
  // registered in this function under their own names, and the facility merely refers to them.
  registry.RegisterComponent<ToolUpgradeFacility>(
      "ToolUpgradeFacility", [](FieldSet<ToolUpgradeFacility>& f) {
        f.Field("interactableArea", &ToolUpgradeFacility::interactableArea)
            .Optional("upgradeButtonUI", &ToolUpgradeFacility::upgradeButtonUI)
            .Optional("rewardedButtonUI", &ToolUpgradeFacility::rewardedButtonUI)
            .Optional("upgradeProgressUI", &ToolUpgradeFacility::upgradeProgressUI)
            .Optional("upgradeFacilityVisual", &ToolUpgradeFacility::upgradeFacilityVisual)
            .Optional("m_LabelRewardResource", &ToolUpgradeFacility::m_LabelRewardResource);
      });
  // The animations come in On and Off pairs, for the ad panel and for the price bubble, and
  // LootBagUI plays one against the other. It tests labels, panel, bubble, animations and button
  // looks for null before using them, so a null one drops just its own part of the display.
  registry.RegisterComponent<LootBagUI>("LootBagUI", [](FieldSet<LootBagUI>& f) {
    f.Optional("m_Canvas", &LootBagUI::m_Canvas)
        .Optional("m_PriceLabel", &LootBagUI::m_PriceLabel)
        .Optional("m_PriceLabelWatchAds", &LootBagUI::m_PriceLabelWatchAds)
        .Optional("m_WatchAds", &LootBagUI::m_WatchAds)
        .Optional("m_WatchAdsButtonAnimOn", &LootBagUI::m_WatchAdsButtonAnimOn)
        .Optional("m_WatchAdsButtonAnimOff", &LootBagUI::m_WatchAdsButtonAnimOff)
        .Optional("m_PriceBubble", &LootBagUI::m_PriceBubble)
        .Optional("m_PriceBubbleButtonAnimOn", &LootBagUI::m_PriceBubbleButtonAnimOn)
        .Optional("m_PriceBubbleButtonAnimOff", &LootBagUI::m_PriceBubbleButtonAnimOff)
        .Optional("m_ButtonEnable", &LootBagUI::m_ButtonEnable)
        .Optional("m_ButtonDisable", &LootBagUI::m_ButtonDisable);
  });
  // The short list hides what the object must look like: LootBag::Awake finds its MappedObject and
  // ResourceAnimation on the same object, its LootBagUI among the children, the ad button below
  // that UI, and its Tile among the parents. Moving one of them in the hierarchy breaks the link
  // without any key being wrong here.
  registry.RegisterComponent<LootBag>("LootBag", [](FieldSet<LootBag>& f) {
    f.Field("m_LootBagData", &LootBag::m_LootBagData).Optional("m_Animator", &LootBag::m_Animator);
  });
  registry.RegisterComponent<MagicLootBagUI>("MagicLootBagUI", [](FieldSet<MagicLootBagUI>& f) {
    f.Optional("items", &MagicLootBagUI::items)
        .Optional("buttonRewarded", &MagicLootBagUI::buttonRewarded)
        .Optional("buttonRewardedPictos", &MagicLootBagUI::buttonRewardedPictos)
        .Optional("buttonRewardedEnable", &MagicLootBagUI::buttonRewardedEnable)
        .Optional("buttonRewardedDisable", &MagicLootBagUI::buttonRewardedDisable)
        .Optional("canvas", &MagicLootBagUI::canvas)
        .Optional("panel", &MagicLootBagUI::panel);
  });
  // In contrast to LootBag, the panel and the area are linked by explicit keys, and both are
  // required. The amounts are optional at this level.
  registry.RegisterComponent<MagicLootBag>("MagicLootBag", [](FieldSet<MagicLootBag>& f) {
    f.Optional("currencyAmounts", &MagicLootBag::currencyAmounts)
        .Optional("animator", &MagicLootBag::animator)
        .Field("magicLootBagUI", &MagicLootBag::magicLootBagUI)
        .Field("interactableArea", &MagicLootBag::interactableArea)
        .Optional("resourceAnimationRewarded", &MagicLootBag::resourceAnimationRewarded);
  });
  // Registered without a field list, so content can place the component but has no keys of its own
  // to set on it.
  registry.RegisterComponent<PickableObject>("PickableObject");
  // The object is optional, so a slot may be authored empty. Picking, dropping and saving have
  // separate switches, which content can combine freely.
  registry.RegisterComponent<PickableObjectSlot>("PickableObjectSlot", [](FieldSet<PickableObjectSlot>& f) {
    f.Field("interactableArea", &PickableObjectSlot::interactableArea)
        .Optional("pickableObject", &PickableObjectSlot::pickableObject)
        .Optional("offsetFromPlayer", &PickableObjectSlot::offsetFromPlayer)
        .Optional("enablePick", &PickableObjectSlot::enablePick)
        .Optional("enableDrop", &PickableObjectSlot::enableDrop)
        .Optional("enableSave", &PickableObjectSlot::enableSave);
  });
}

}  // namespace pellora
