/*
 * Moves the mediation SDK's answers from the SDK's thread to the main thread. Each ad callback
 * copies its arguments into a pooled Answer and posts it; the executor then runs Deliver, which
 * finds the adapter by ad format and the method by kind. The initialisation answer goes through
 * the executor without a record, and settles consent before listeners are told. Both threads use
 * the pool, so answersMutex_ guards it, while the adapter table has no lock and belongs to the
 * main thread.
 */
#include "game/kits/ads/MaxWrapper.h"

#include <cctype>
#include <utility>

#include "game/kits/ads/Debugger.h"
#include "game/kits/ads/EventExecutor.h"

namespace pellora {

using engine::platform::AdInfo;
using engine::platform::ErrorInfo;
using engine::platform::MediationAdFormat;

namespace {

// The switch has no default label, so a compiler that checks enum switches can point out a new
// enumerator. The final return covers a value outside the enum.
const char* RuntimeName(RuntimeType type) {
  switch (type) {
    case RuntimeType::Android:
      return "Android";
    case RuntimeType::Ios:
      return "Ios";
    case RuntimeType::Editor:
      return "Editor";
    case RuntimeType::NotSupported:
      return "NotSupported";
  }
  return "NotSupported";
}

}  // namespace

MaxWrapper::MaxWrapper(engine::platform::MediationSdk& sdk, std::shared_ptr<const bool> sdkAlive,
                       const MaxSetting& setting, IAdsKitConsent& consent, DeviceManager& deviceManager,
                       TrackingRequestData trackingRequestData)
    : sdk_(sdk),
      sdkAlive_(std::move(sdkAlive)),
      consent_(consent),
      deviceManager_(deviceManager),
      sdkKey_(setting.SdkKey()),
      userId_(setting.InstallationID),
      executor_(EventExecutor::Instance()) {
  Debugger::SetLogLevel(setting.LogLevel);
  AppTracking appTracking;
  appTracking.InstallationID = setting.InstallationID;
  appTracking.AppId = setting.AppId;
  // std::tolower is undefined for negative values, hence the cast to unsigned char first. An id
  // "Com.Game" is tracked as "com.game".
  for (char& c : appTracking.AppId) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  appTracking.DeviceType = RuntimeName(deviceManager_.GetRuntimeType());
  tracking_ = std::make_unique<MaxTracking>(std::move(appTracking), std::move(trackingRequestData), setting.isDevMode);
  // Registered last, once the members an answer could reach are built.
  sdk_.SetListener(this);
}

MaxWrapper::~MaxWrapper() {
  // Waits for an answer in flight; after this the SDK tells nobody.
  if (sdkAlive_ == nullptr || *sdkAlive_) sdk_.SetListener(nullptr);
}

void MaxWrapper::Initialize() {
  sdk_.SetSdkKey(sdkKey_);
  sdk_.SetUserId(userId_);
  sdk_.SetExtraParameter("should_use_exoplayer_if_available", "false");
  Debugger::Info("Start initialize");
  // Key, user id and parameter are set before the start. The result comes later, through
  // OnSdkInitialized.
  sdk_.InitializeSdk();
}

void MaxWrapper::SetAdCallbacks(MediationAdFormat format, IAdCallbacks* callbacks) {
  // The format's numeric value is the index, so it must be 0 to 2 to fit the three slots. A second
  // call for a format replaces the first.
  callbacks_[static_cast<int>(format)] = callbacks;
}

MaxWrapper::Answer& MaxWrapper::TakeAnswer(Answer::Kind kind, MediationAdFormat format) {
  Answer* answer = nullptr;
  {
    // The lock covers the pool alone. A taken record belongs to its taker until Give, so it is
    // filled without the lock.
    std::lock_guard<std::mutex> lock(answersMutex_);
    answer = &answers_.Take();
  }
  // A reused record may still hold fields of an earlier answer, so Deliver must read just those
  // that its kind fills in.
  answer->kind = kind;
  answer->format = format;
  return *answer;
}

void MaxWrapper::Post(Answer& answer) {
  // Only `this` and the record are captured: the action fits in std::function's own room.
  executor_.ExecuteInUpdate(lifetime_, [this, record = &answer] {
    Deliver(*record);
    // The record goes back after delivery, since from then on the SDK's thread may refill it. The
    // lock is not held while the adapter runs.
    std::lock_guard<std::mutex> lock(answersMutex_);
    answers_.Give(*record);
  });
}

void MaxWrapper::Deliver(const Answer& answer) {
  IAdCallbacks* callbacks = callbacks_[static_cast<int>(answer.format)];
  if (callbacks == nullptr) {
    Debugger::Error(std::string("No placement handles the ") + engine::platform::ToString(answer.format) +
                    " answer of the SDK; it is dropped");
    return;
  }
  switch (answer.kind) {
    case Answer::Kind::Loaded:
      callbacks->OnLoaded(answer.adInfo);
      break;
    case Answer::Kind::LoadFailed:
      callbacks->OnLoadFailed(answer.adUnitId, answer.error);
      break;
    case Answer::Kind::Displayed:
      callbacks->OnDisplayed(answer.adInfo);
      break;
    case Answer::Kind::DisplayFailed:
      callbacks->OnDisplayFailed(answer.adInfo, answer.error);
      break;
    case Answer::Kind::Hidden:
      callbacks->OnHidden(answer.adInfo);
      break;
    case Answer::Kind::RevenuePaid:
      callbacks->OnRevenuePaid(answer.adInfo);
      break;
    case Answer::Kind::ReceivedReward:
      callbacks->OnReceivedReward(answer.adInfo);
      break;
  }
}

// The SDK's thread from here on: only hand-overs.

void MaxWrapper::OnSdkInitialized(const engine::platform::SdkConfiguration& configuration) {
  executor_.ExecuteInUpdate(lifetime_, [this, configuration] {
    // The flag is touched on the main thread alone and needs no lock. A failed initialisation also
    // counts as the answer, so a later success would be ignored.
    if (initializeAnswered_) {
      Debugger::Error("The SDK reported its initialisation twice; the second report is ignored");
      return;
    }
    initializeAnswered_ = true;
    consent_.SetUserConcernedByGdpr(configuration.consentDialogState ==
                                        engine::platform::ConsentDialogState::Applies ||
                                    deviceManager_.IsEditor());
    sdkInitialized_ = configuration.isSuccessfullyInitialized;
    // Consent and sdkInitialized_ are set by now, so a handler that asks IsSdkInitialized gets the
    // value it was passed.
    OnPublisherInitialized.Invoke(sdkInitialized_);
    Debugger::Info(std::string("Init state of the SDK: ") + (sdkInitialized_ ? "True" : "False"));
  });
}

void MaxWrapper::OnAdLoaded(const AdInfo& adInfo) {
  Answer& answer = TakeAnswer(Answer::Kind::Loaded, adInfo.format);
  answer.adInfo = adInfo;
  Post(answer);
}

// A failed load has no AdInfo, so format and ad unit id come as separate arguments.
void MaxWrapper::OnAdLoadFailed(MediationAdFormat format, const std::string& adUnitId, const ErrorInfo& error) {
  Answer& answer = TakeAnswer(Answer::Kind::LoadFailed, format);
  answer.adUnitId = adUnitId;
  answer.error = error;
  Post(answer);
}

void MaxWrapper::OnAdDisplayed(const AdInfo& adInfo) {
  Answer& answer = TakeAnswer(Answer::Kind::Displayed, adInfo.format);
  answer.adInfo = adInfo;
  Post(answer);
}

void MaxWrapper::OnAdDisplayFailed(const AdInfo& adInfo, const ErrorInfo& error) {
  Answer& answer = TakeAnswer(Answer::Kind::DisplayFailed, adInfo.format);
  answer.adInfo = adInfo;
  answer.error = error;
  Post(answer);
}

void MaxWrapper::OnAdHidden(const AdInfo& adInfo) {
  Answer& answer = TakeAnswer(Answer::Kind::Hidden, adInfo.format);
  answer.adInfo = adInfo;
  Post(answer);
}

void MaxWrapper::OnAdRevenuePaid(const AdInfo& adInfo) {
  Answer& answer = TakeAnswer(Answer::Kind::RevenuePaid, adInfo.format);
  answer.adInfo = adInfo;
  Post(answer);
}

// The reward's label and amount stop here: the adapter learns which ad earned a reward, not how
// much.
void MaxWrapper::OnAdReceivedReward(const AdInfo& adInfo, const std::string& /*rewardLabel*/, int /*rewardAmount*/) {
  Answer& answer = TakeAnswer(Answer::Kind::ReceivedReward, adInfo.format);
  answer.adInfo = adInfo;
  Post(answer);
}

}  // namespace pellora
