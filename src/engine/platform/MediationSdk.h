// The ads mediation SDK as the phone offers it: initialise with a key and a user id, then load, show and
// hide banners, interstitials and rewarded ads by ad unit id. Every answer comes back later through the
// listener, on a thread of the SDK's own (never inside the call that asked), so a listener must hand its
// work to the main thread. SimulatedMediationNetwork is the implementation on the desktop and in tests.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::platform {

enum class MediationAdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };
const char* ToString(MediationAdFormat format);

enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

// Where a banner sits on the screen.
enum class MediationBannerPosition { TopCenter, TopLeft, TopRight, Centered, BottomCenter, BottomLeft, BottomRight };

struct MediatedNetworkInfo {
  std::string name;
  std::string adapterClassName;
  std::string adapterVersion;
  std::string sdkVersion;
};

// One network tried in the waterfall of a load.
struct NetworkResponseInfo {
  enum class AdLoadState { NotAttempted = 0, Loaded = 1, FailedToLoad = 2 };
  AdLoadState adLoadState = AdLoadState::NotAttempted;
  MediatedNetworkInfo mediatedNetwork;
  std::vector<std::pair<std::string, std::string>> credentials;
  long latencyMillis = 0;
  // Only when this network failed.
  std::optional<std::pair<int, std::string>> error;
};

struct WaterfallInfo {
  long latencyMillis = 0;
  std::vector<NetworkResponseInfo> networkResponses;
};

struct AdInfo {
  std::string adUnitId;
  MediationAdFormat format = MediationAdFormat::Interstitial;
  std::string networkName;
  double revenue = 0;
  std::string revenuePrecision;
  WaterfallInfo waterfall;
};

struct ErrorInfo {
  int code = 0;
  std::string message;
  WaterfallInfo waterfall;
};

struct SdkConfiguration {
  bool isSuccessfullyInitialized = false;
  ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

// Called on the SDK's callback thread.
class MediationSdkListener {
 public:
  virtual ~MediationSdkListener() = default;
  virtual void OnSdkInitialized(const SdkConfiguration& configuration) = 0;
  virtual void OnAdLoaded(const AdInfo& adInfo) = 0;
  virtual void OnAdLoadFailed(MediationAdFormat format, const std::string& adUnitId, const ErrorInfo& error) = 0;
  virtual void OnAdDisplayed(const AdInfo& adInfo) = 0;
  virtual void OnAdDisplayFailed(const AdInfo& adInfo, const ErrorInfo& error) = 0;
  virtual void OnAdHidden(const AdInfo& adInfo) = 0;
  virtual void OnAdRevenuePaid(const AdInfo& adInfo) = 0;
  virtual void OnAdReceivedReward(const AdInfo& adInfo, const std::string& rewardLabel, int rewardAmount) = 0;
};

class MediationSdk {
 public:
  virtual ~MediationSdk() = default;

  // Set-up before InitializeSdk.
  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
  // The listener receives every callback from now on; none detaches it (it waits for a callback in flight).
  virtual void SetListener(MediationSdkListener* listener) = 0;
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;

  virtual void SetHasUserConsent(bool hasUserConsent) = 0;
  virtual std::optional<bool> HasUserConsent() const = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

  virtual void CreateBanner(const std::string& adUnitId, MediationBannerPosition position) = 0;
  virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                       const std::string& value) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  virtual void DestroyBanner(const std::string& adUnitId) = 0;

  virtual void ShowMediationDebugger() = 0;
};

}  // namespace engine::platform
