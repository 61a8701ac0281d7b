// An authored currency (wood, stone, coins ...). The asset also holds the live amount for the whole game
// scene; CurrencyManager ties it to the currency store, where it is kept as one float under CurrencyKey.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/content/DataAsset.h"
#include "engine/core/ObjectTemplate.h"
#include "game/save/ICurrency.h"
#include "game/save/IKeyValueStore.h"

namespace pellora {

class CurrencySOImpl : public engine::DataAsset, public ICurrency {
 public:
  // Authored.
  std::string currencyName;
  const engine::ObjectTemplate* pickupTemplate = nullptr;  // the pickup visual, taken from the pool
  std::string multipleResourceIcon;                        // sprite name of the "many resources" icon
  glm::vec4 color{0.6f, 0.6f, 0.6f, 1.0f};                 // its icon's colour, where icons are drawn
  std::string icon;  // the picture its icon shows ("log", "coin" ...); none: a disc with its initial


  // Keeps the store (none detaches the currency: it then lives in memory only) and reads the saved
  // amount, rounded to the nearest integer (halves to even); `unlocked` tells whether one was saved.
  void Init(IKeyValueStore* currencyData);

  engine::Event<float>& OnValueChanged() override { return onValueChanged; }
  // Raised after every gain and spend with the change and where a gain came from (spends carry NONE);
  // the traces of the headless runner record it.
  engine::Event<const CurrencySOImpl&, float, EEARNTYPE>& OnChanged() { return onChanged; }
  const std::string& CurrencyName() const override { return currencyName; }
  float Value() const override { return value; }
  // Stores the value in memory and in the store (written by the next save) and unlocks the currency.
  void SetCurrency(float newValue) override;
  void GainCurrency(float gain, EEARNTYPE earnType) override;
  bool SpendCurrency(float spend) override;
  bool CanSpendCurrency(float spend) const override { return spend <= value; }
  void Reset() override { SetCurrency(0); }

  bool Unlocked() const { return unlocked; }
  const std::string& MultipleResourceIcon() const { return multipleResourceIcon; }
  std::string CurrencyKey() const { return "Currency_" + currencyName + "_value"; }
  // Inline sprite tags of the rich-text labels.
  std::string GetTagIcon() const { return "<sprite name=" + currencyName + ">"; }
  std::string GetTagIconCurved() const { return "<sprite name=" + currencyName + "_Curved>"; }

 private:
  engine::Event<float> onValueChanged;
  engine::Event<const CurrencySOImpl&, float, EEARNTYPE> onChanged;
  float value = 0;
  bool unlocked = false;
  IKeyValueStore* currencyData = nullptr;
  std::string storeKey;  // CurrencyKey(), kept by Init
};

}  // namespace pellora
