// The kit's wrapper around the mediation SDK: sets it up from the publisher setting (key, user id, the
// kit's log level), owns the tracking layer, starts the SDK and turns its answers into the kit's. Every
// SDK callback arrives on the SDK's thread and is handed to EventExecutor; the adapter of the ad's
// format then receives it on the main thread in the next frame. Answers that outlive the wrapper are
// dropped.
#pragma once

#include <memory>
#include <vector>
#include <mutex>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/RecordPool.h"
#include "engine/platform/MediationSdk.h"
#include "game/kits/ads/AdsKitSetting.h"
#include "game/kits/ads/EventExecutor.h"
#include "game/kits/ads/MaxConsent.h"
#include "game/kits/ads/MaxTracking.h"
#include "game/kits/events/DeviceManager.h"

namespace pellora {

// What an adapter hears of the SDK, on the main thread.
class IAdCallbacks {
 public:
  virtual ~IAdCallbacks() = default;
  virtual void OnLoaded(const engine::platform::AdInfo& adInfo) = 0;
  virtual void OnLoadFailed(const std::string& adUnitId, const engine::platform::ErrorInfo& error) = 0;
  virtual void OnDisplayed(const engine::platform::AdInfo& adInfo) = 0;
  virtual void OnDisplayFailed(const engine::platform::AdInfo& adInfo, const engine::platform::ErrorInfo& error) = 0;
  virtual void OnHidden(const engine::platform::AdInfo& adInfo) = 0;
  virtual void OnRevenuePaid(const engine::platform::AdInfo& adInfo) = 0;
  virtual void OnReceivedReward(const engine::platform::AdInfo& adInfo) = 0;
};

class APublishersWrapper {
 public:
  virtual ~APublishersWrapper() = default;
  // Raised once the SDK has answered its initialisation, with whether it initialised.
  engine::Event<bool> OnPublisherInitialized;
  virtual void Initialize() = 0;
};

class MaxWrapper final : public APublishersWrapper, private engine::platform::MediationSdkListener {
 public:
  // All references must outlive the wrapper, except `sdk`, which may go first (its answers stop then).
  MaxWrapper(engine::platform::MediationSdk& sdk, std::shared_ptr<const bool> sdkAlive, const MaxSetting& setting,
             IAdsKitConsent& consent, DeviceManager& deviceManager, TrackingRequestData trackingRequestData);
  ~MaxWrapper() override;

  void Initialize() override;
  bool IsSdkInitialized() const { return sdkInitialized_; }
  engine::platform::MediationSdk& Sdk() { return sdk_; }
  IAdsKitTracking& Tracking() { return *tracking_; }
  MaxTracking& MaxTrackingLayer() { return *tracking_; }

  // The adapter that receives the callbacks of one format (none: they are logged and dropped).
  void SetAdCallbacks(engine::platform::MediationAdFormat format, IAdCallbacks* callbacks);

 private:
  void OnSdkInitialized(const engine::platform::SdkConfiguration& configuration) override;
  void OnAdLoaded(const engine::platform::AdInfo& adInfo) override;
  void OnAdLoadFailed(engine::platform::MediationAdFormat format, const std::string& adUnitId,
                      const engine::platform::ErrorInfo& error) override;
  void OnAdDisplayed(const engine::platform::AdInfo& adInfo) override;
  void OnAdDisplayFailed(const engine::platform::AdInfo& adInfo, const engine::platform::ErrorInfo& error) override;
  void OnAdHidden(const engine::platform::AdInfo& adInfo) override;
  void OnAdRevenuePaid(const engine::platform::AdInfo& adInfo) override;
  void OnAdReceivedReward(const engine::platform::AdInfo& adInfo, const std::string& rewardLabel,
                          int rewardAmount) override;

  // One answer of the SDK on its way to the main thread. The records are kept and filled again (their
  // strings and lists keep their room), so an answer costs no allocation once ads have come a few times.
  struct Answer {
    enum class Kind { Loaded, LoadFailed, Displayed, DisplayFailed, Hidden, RevenuePaid, ReceivedReward };
    Kind kind = Kind::Loaded;
    engine::platform::MediationAdFormat format = engine::platform::MediationAdFormat::Interstitial;
    engine::platform::AdInfo adInfo;
    engine::platform::ErrorInfo error;
    std::string adUnitId;
  };
  // Any thread: a free record (a new one when every record is on its way).
  Answer& TakeAnswer(Answer::Kind kind, engine::platform::MediationAdFormat format);
  // Hands the record to the main thread, where the format's adapter gets it next frame.
  void Post(Answer& answer);
  void Deliver(const Answer& answer);

  engine::platform::MediationSdk& sdk_;
  std::shared_ptr<const bool> sdkAlive_;
  IAdsKitConsent& consent_;
  DeviceManager& deviceManager_;
  std::string sdkKey_;
  std::string userId_;
  std::unique_ptr<MaxTracking> tracking_;
  IAdCallbacks* callbacks_[3] = {nullptr, nullptr, nullptr};
  bool sdkInitialized_ = false;
  bool initializeAnswered_ = false;
  // Every answer record made, and those free to fill; under the lock (the SDK's thread takes them).
  std::mutex answersMutex_;
  engine::RecordPool<Answer> answers_;
  // The executor runs the posted answers only while this lives.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
  // Taken on the main thread at construction: the SDK's thread never looks it up.
  EventExecutor& executor_;
};

}  // namespace pellora
