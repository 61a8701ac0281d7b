// The common part of the three ad adapters: per placement name, the record of the ad in flight
// (`placementDictionary`) and the placement's settings (`placementMapping`, the settings of this
// adapter's format). A record serves one ad only: every outcome removes it, and the next load makes a
// new one. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/kits/ads/AdsKitSetting.h"
#include "game/kits/ads/Debugger.h"
#include "game/kits/ads/MaxWrapper.h"
#include "game/kits/events/DeviceManager.h"

namespace pellora {

// The delegate through which the kit sends analytics events (the event kit's SendEvent).
using EventObserver = std::function<void(const std::string& eventType, const std::string& eventValue)>;

// The ad unit id of a placement on the device's platform; std::out_of_range "Unsupported plateform "
// + name on any other.
const std::string& PlacementIdFor(const AdPlacementSetting& setting, DeviceTarget target);

// The value of the kit's request events: {"zorvik_placement", "type", "med_id", "med_placement"}.
// Fails (std::invalid_argument) for a placement without settings.
std::string BaseEvent(const std::string& placementName, AdType type, const std::string& adUnitId);
// The same value as compact JSON text appended to `out`, byte for byte what BaseEvent returns, without
// building a JSON value (the request events come with every ad).
void AppendBaseEvent(std::string& out, std::string_view placementName, AdType type, std::string_view adUnitId);

template <class T>
class APlacement : public IAdCallbacks {
 public:
  APlacement(DeviceManager& deviceManager, MaxWrapper& wrapper, EventObserver eventObserver, const char* adapterName)
      : deviceManager_(deviceManager), wrapper_(wrapper), eventObserver_(std::move(eventObserver)),
        adapterName_(adapterName) {}
  ~APlacement() override = default;

  // Takes the settings of `type`; a placement whose ad unit id is not 16 hexadecimal digits is left out
  // with an error line (its ads never load). A second call fails.
  void Setup(const std::vector<AdPlacementSetting>& settings, AdPlacementType type) {
    if (isSetUp_) {
      throw std::logic_error(std::string("[Ads-kit] Setup method from ") + adapterName_ + " called multiple times");
    }
    isSetUp_ = true;
    for (const AdPlacementSetting& setting : settings) {
      if (setting.PlacementType != type) continue;
      std::string id;
      try {
        id = PlacementIdFor(setting, deviceManager_.GetDeviceTarget());
      } catch (const std::out_of_range& e) {
        Debugger::Error(e.what());
        continue;
      }
      if (!IsValidAdUnitId(id)) {
        Debugger::Error("The ad unit id of the placement \"" + setting.PlacementName +
                        "\" is not 16 hexadecimal digits; its ads will not load");
        continue;
      }
      placementMapping[setting.PlacementName] = setting;
    }
  }

  bool HasPlacement(const std::string& name) const { return placementMapping.count(name) != 0; }
  bool IsLoaded(const std::string& name) const {
    auto found = placementDictionary.find(name);
    return found != placementDictionary.end() && found->second.IsLoaded;
  }

  // Loads unless an ad is on its way (its load callbacks are replaced) or loaded (adLoaded at once).
  void LoadAd(const std::string& name, std::function<void()> adLoaded, std::function<void()> adFailToLoad) {
    Debugger::Log("load an ad");
    auto found = placementDictionary.find(name);
    if (found == placementDictionary.end()) {
      CreateAdPlacement(name, std::move(adLoaded), std::move(adFailToLoad));
    } else if (!found->second.IsLoaded) {
      AddCallbackToPlacement(found->second, std::move(adLoaded), std::move(adFailToLoad));
    } else if (adLoaded) {
      adLoaded();
    }
  }

 protected:
  virtual void CreateAdPlacement(const std::string& name, std::function<void()> adLoaded,
                                 std::function<void()> adFailToLoad) = 0;
  virtual void AddCallbackToPlacement(T& record, std::function<void()> adLoaded,
                                      std::function<void()> adFailToLoad) = 0;

  // The ad unit id of a configured placement, or none (logged).
  std::optional<std::string> AdUnitIdOf(const std::string& name) const {
    auto found = placementMapping.find(name);
    if (found == placementMapping.end()) {
      Debugger::Error("The placement \"" + name + "\" has no usable setting in " + adapterName_);
      return std::nullopt;
    }
    return PlacementIdFor(found->second, deviceManager_.GetDeviceTarget());
  }

  // The placement name whose record waits for this ad unit, or none (logged: an answer nobody asked for,
  // or a second answer to one question).
  std::optional<std::string> FindByAdUnit(const std::string& adUnitId, const char* what) const {
    for (const auto& [name, record] : placementDictionary) {
      if (record.PlacementId == adUnitId) return name;
    }
    Debugger::Log(std::string(adapterName_) + ": " + what + " for the ad unit " + adUnitId +
                  ", which no ad waits for; ignored");
    return std::nullopt;
  }

  void SendRequestEvent(const char* eventType, const std::string& name, AdType type) {
    try {
      auto setting = placementMapping.find(name);
      if (setting == placementMapping.end()) {
        throw std::invalid_argument("no setting for the placement \"" + name + "\"");
      }
      const std::string& id = PlacementIdFor(setting->second, deviceManager_.GetDeviceTarget());
      if (!eventObserver_) return;
      // Written into kept buffers: these events come with every ad.
      eventType_.assign(eventType);
      eventValue_.clear();
      AppendBaseEvent(eventValue_, name, type, id);
      eventObserver_(eventType_, eventValue_);
    } catch (const std::exception& e) {
      Debugger::Error(std::string("Cannot build the event ") + eventType + ": " + e.what());
    }
  }

  DeviceManager& deviceManager_;
  MaxWrapper& wrapper_;
  EventObserver eventObserver_;
  const char* adapterName_;
  std::map<std::string, T> placementDictionary;
  std::map<std::string, AdPlacementSetting> placementMapping;
  bool isSetUp_ = false;
  std::string eventType_;   // the request event being sent
  std::string eventValue_;
};

}  // namespace pellora
