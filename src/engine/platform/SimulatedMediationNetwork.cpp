#include "engine/platform/SimulatedMediationNetwork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/MediationAdOverlay.h"

namespace engine::platform {

const char* ToString(MediationAdFormat format) {
  switch (format) {
    case MediationAdFormat::Banner:
      return "banner";
    case MediationAdFormat::Interstitial:
      return "interstitial";
    case MediationAdFormat::Rewarded:
      return "rewarded";
  }
  return "unknown";
}

namespace {

// The networks of the simulated waterfall, tried in this order.
const std::array<MediatedNetworkInfo, 3> kNetworks = {{
    {"Lumen Exchange", "com.pellora.simulated.LumenMediationAdapter", "4.2.0.1", "4.2.0"},
    {"Corvid Ads", "com.pellora.simulated.CorvidMediationAdapter", "11.6.2.0", "11.6.2"},
    {"Halcyon Bidding", "com.pellora.simulated.HalcyonMediationAdapter", "7.1.0.3", "7.1.0"},
}};

constexpr int kNoFillCode = 204;
constexpr int kNotReadyCode = -24;
constexpr int kAnotherAdShowingCode = -23;
constexpr int kDisplayFailedCode = -4205;
constexpr int kNotInitializedCode = -5;

double Clamp01(double v) {
  return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

double NonNegative(double v) {
  return std::isfinite(v) && v > 0 ? v : 0.0;
}

}  // namespace

SimulatedMediationNetwork::SimulatedMediationNetwork(Runtime& runtime)
    : runtime_(runtime), random_(settings_.seed) {
  endOfFrameToken_ = runtime_.onEndOfFrame.Add([this] { Tick(); });
  callbackThread_ = std::thread([this] { CallbackThreadMain(); });
}

SimulatedMediationNetwork::~SimulatedMediationNetwork() {
  *alive_ = false;
  runtime_.onEndOfFrame.Remove(endOfFrameToken_);
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    stopping_ = true;
  }
  queueSignal_.notify_all();
  callbackThread_.join();
}

void SimulatedMediationNetwork::Configure(const MediationNetworkSettings& settings) {
  settings_ = settings;
  settings_.fillRate = Clamp01(settings.fillRate);
  settings_.displayFailureRate = Clamp01(settings.displayFailureRate);
  settings_.initializeSeconds = NonNegative(settings.initializeSeconds);
  settings_.loadLatencyMinSeconds = NonNegative(settings.loadLatencyMinSeconds);
  settings_.loadLatencyMaxSeconds =
      std::max(settings_.loadLatencyMinSeconds, NonNegative(settings.loadLatencyMaxSeconds));
  settings_.interstitialSeconds = NonNegative(settings.interstitialSeconds);
  settings_.rewardedSeconds = NonNegative(settings.rewardedSeconds);
  settings_.closableAfterSeconds = NonNegative(settings.closableAfterSeconds);
  settings_.bannerRetrySeconds = std::max(1.0, NonNegative(settings.bannerRetrySeconds));
  random_.seed(settings_.seed);
}

void SimulatedMediationNetwork::SetExtraParameter(const std::string& key, const std::string& value) {
  Log::Info("[MediationSdk] extra parameter " + key + " = " + value);
}

void SimulatedMediationNetwork::SetListener(MediationSdkListener* listener) {
  std::lock_guard<std::mutex> lock(listenerMutex_);
  listener_ = listener;
}

void SimulatedMediationNetwork::InitializeSdk() {
  if (initializing_) return;
  SdkConfiguration configuration;
  configuration.isSuccessfullyInitialized = !sdkKey_.empty();
  configuration.consentDialogState =
      settings_.consentApplies ? ConsentDialogState::Applies : ConsentDialogState::DoesNotApply;
  if (initialized_) {
    // Started already: it answers again at once, as the phone SDKs do.
    Schedule(0, [configuration](MediationSdkListener& l) { l.OnSdkInitialized(configuration); });
    return;
  }
  initializing_ = true;
  MediationAdOverlay::Create(runtime_, *this);
  // The key itself is a secret: only whether one was given is told.
  Log::Info(std::string("[MediationSdk] initialising") + (sdkKey_.empty() ? " without an SDK key" : "") +
            (settings_.answers ? "" : "; this network is set never to answer"));
  Schedule(
      settings_.initializeSeconds,
      [configuration](MediationSdkListener& l) { l.OnSdkInitialized(configuration); },
      [this] {
        initializing_ = false;
        initialized_ = true;
      });
}

double SimulatedMediationNetwork::Now() const {
  return Time::UnscaledTime();
}

double SimulatedMediationNetwork::Uniform(double low, double high) {
  if (high <= low) return low;
  return std::uniform_real_distribution<double>(low, high)(random_);
}

std::pair<std::optional<AdInfo>, ErrorInfo> SimulatedMediationNetwork::RunWaterfall(MediationAdFormat format,
                                                                                   const std::string& adUnitId,
                                                                                   double latencySeconds) {
  const long totalMillis = std::lround(latencySeconds * 1000);
  const bool filled = std::uniform_real_distribution<double>(0, 1)(random_) < settings_.fillRate;
  const std::size_t winner =
      filled ? std::uniform_int_distribution<std::size_t>(0, kNetworks.size() - 1)(random_) : kNetworks.size();
  WaterfallInfo waterfall;
  waterfall.latencyMillis = totalMillis;
  const std::size_t tried = filled ? winner + 1 : kNetworks.size();
  for (std::size_t i = 0; i < kNetworks.size(); ++i) {
    NetworkResponseInfo response;
    response.mediatedNetwork = kNetworks[i];
    response.credentials = {{"placement_id", adUnitId.substr(0, 8) + "-" + std::to_string(i)}};
    if (i < tried) response.latencyMillis = totalMillis / static_cast<long>(tried);
    if (i == winner) {
      response.adLoadState = NetworkResponseInfo::AdLoadState::Loaded;
    } else if (i < tried) {
      response.adLoadState = NetworkResponseInfo::AdLoadState::FailedToLoad;
      response.error = std::make_pair(kNoFillCode, std::string("No fill"));
    }
    waterfall.networkResponses.push_back(std::move(response));
  }
  ErrorInfo error;
  if (!filled) {
    error.code = kNoFillCode;
    error.message = "No Fill";
    error.waterfall = waterfall;
    return {std::nullopt, error};
  }
  AdInfo ad;
  ad.adUnitId = adUnitId;
  ad.format = format;
  ad.networkName = kNetworks[winner].name;
  ad.revenuePrecision = "estimated";
  switch (format) {
    case MediationAdFormat::Banner:
      ad.revenue = Uniform(0.0002, 0.0008);
      break;
    case MediationAdFormat::Interstitial:
      ad.revenue = Uniform(0.004, 0.012);
      break;
    case MediationAdFormat::Rewarded:
      ad.revenue = Uniform(0.01, 0.03);
      break;
  }
  ad.waterfall = std::move(waterfall);
  return {std::move(ad), error};
}

void SimulatedMediationNetwork::Load(MediationAdFormat format, const std::string& adUnitId) {
  if (!initialized_) {
    ErrorInfo error{kNotInitializedCode, "The SDK is not initialised", {}};
    Schedule(0, [format, adUnitId, error](MediationSdkListener& l) { l.OnAdLoadFailed(format, adUnitId, error); });
    return;
  }
  Unit& unit = units_[adUnitId];
  unit.format = format;
  if (unit.loading) return;  // one load in flight per ad unit
  if (unit.ready) {
    AdInfo ad = *unit.ready;
    Schedule(0, [ad](MediationSdkListener& l) { l.OnAdLoaded(ad); });
    return;
  }
  unit.loading = true;
  const double latency = Uniform(settings_.loadLatencyMinSeconds, settings_.loadLatencyMaxSeconds);
  auto [ad, error] = RunWaterfall(format, adUnitId, latency);
  if (ad) {
    AdInfo loaded = *ad;
    Schedule(
        latency, [loaded](MediationSdkListener& l) { l.OnAdLoaded(loaded); },
        [this, adUnitId, loaded] {
          Unit& u = units_[adUnitId];
          u.loading = false;
          u.ready = loaded;
        });
  } else {
    ErrorInfo failed = error;
    Schedule(
        latency, [format, adUnitId, failed](MediationSdkListener& l) { l.OnAdLoadFailed(format, adUnitId, failed); },
        [this, adUnitId] { units_[adUnitId].loading = false; });
  }
}

bool SimulatedMediationNetwork::IsReady(const std::string& adUnitId) const {
  auto found = units_.find(adUnitId);
  return found != units_.end() && found->second.ready.has_value();
}

void SimulatedMediationNetwork::Show(MediationAdFormat format, const std::string& adUnitId) {
  AdInfo requested;
  requested.adUnitId = adUnitId;
  requested.format = format;
  auto found = units_.find(adUnitId);
  if (found == units_.end() || !found->second.ready) {
    ErrorInfo error{kNotReadyCode, "No ad is ready for this ad unit", {}};
    Schedule(0, [requested, error](MediationSdkListener& l) { l.OnAdDisplayFailed(requested, error); });
    return;
  }
  if (showing_) {
    ErrorInfo error{kAnotherAdShowingCode, "Another full-screen ad is showing", {}};
    Schedule(0, [requested, error](MediationSdkListener& l) { l.OnAdDisplayFailed(requested, error); });
    return;
  }
  AdInfo ad = *found->second.ready;
  found->second.ready.reset();
  if (std::uniform_real_distribution<double>(0, 1)(random_) < settings_.displayFailureRate) {
    ErrorInfo error{kDisplayFailedCode, "The ad could not be displayed", {}};
    Schedule(0, [ad, error](MediationSdkListener& l) { l.OnAdDisplayFailed(ad, error); });
    return;
  }
  ShowingAd showing;
  showing.adInfo = ad;
  showing.startTime = Now();
  showing.lengthSeconds =
      format == MediationAdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
  showing.closableAfterSeconds = std::min(settings_.closableAfterSeconds, showing.lengthSeconds);
  showing_ = showing;
  onAdOpened.Invoke(format);
  Schedule(0, [ad](MediationSdkListener& l) {
    l.OnAdDisplayed(ad);
    l.OnAdRevenuePaid(ad);
  });
}

double SimulatedMediationNetwork::SecondsShown() const {
  return showing_ ? Now() - showing_->startTime : 0.0;
}

bool SimulatedMediationNetwork::CanClose() const {
  return showing_ && SecondsShown() >= showing_->closableAfterSeconds;
}

bool SimulatedMediationNetwork::Close() {
  if (!CanClose()) return false;
  Finish(SecondsShown() >= showing_->lengthSeconds);
  return true;
}

void SimulatedMediationNetwork::Finish(bool ranToEnd) {
  if (!showing_) return;
  const ShowingAd shown = *showing_;
  showing_.reset();
  if (shown.adInfo.format == MediationAdFormat::Rewarded && ranToEnd) {
    AdInfo ad = shown.adInfo;
    Schedule(0, [ad](MediationSdkListener& l) { l.OnAdReceivedReward(ad, "reward", 1); });
  }
  AdInfo ad = shown.adInfo;
  Schedule(0, [ad](MediationSdkListener& l) { l.OnAdHidden(ad); });
  onAdClosed.Invoke(shown.adInfo.format);
}

void SimulatedMediationNetwork::CreateBanner(const std::string& adUnitId, MediationBannerPosition position) {
  Banner& banner = banners_[adUnitId];
  banner = Banner{};
  banner.position = position;
  banner.generation = ++bannerGeneration_;
  StartBannerLoad(adUnitId);
}

void SimulatedMediationNetwork::StartBannerLoad(const std::string& adUnitId) {
  auto found = banners_.find(adUnitId);
  if (found == banners_.end() || found->second.loading) return;
  if (!initialized_) {
    ErrorInfo error{kNotInitializedCode, "The SDK is not initialised", {}};
    Schedule(0, [adUnitId, error](MediationSdkListener& l) {
      l.OnAdLoadFailed(MediationAdFormat::Banner, adUnitId, error);
    });
    return;
  }
  found->second.loading = true;
  const std::uint64_t generation = found->second.generation;
  const double latency = Uniform(settings_.loadLatencyMinSeconds, settings_.loadLatencyMaxSeconds);
  auto [ad, error] = RunWaterfall(MediationAdFormat::Banner, adUnitId, latency);
  if (ad) {
    AdInfo loaded = *ad;
    Schedule(
        latency, [loaded](MediationSdkListener& l) { l.OnAdLoaded(loaded); },
        [this, adUnitId, loaded, generation] {
          auto b = banners_.find(adUnitId);
          if (b == banners_.end() || b->second.generation != generation) return;
          b->second.loading = false;
          b->second.loaded = loaded;
          // A banner already wanted on screen earns from its first impression.
          if (b->second.visible) Schedule(0, [loaded](MediationSdkListener& l) { l.OnAdRevenuePaid(loaded); });
        });
  } else {
    ErrorInfo failed = error;
    Schedule(
        latency,
        [adUnitId, failed](MediationSdkListener& l) { l.OnAdLoadFailed(MediationAdFormat::Banner, adUnitId, failed); },
        [this, adUnitId, generation] {
          auto b = banners_.find(adUnitId);
          if (b == banners_.end() || b->second.generation != generation) return;
          b->second.loading = false;
          // Banners try again by themselves, as the phone SDKs' banners do.
          Schedule(settings_.bannerRetrySeconds, {}, [this, adUnitId, generation] {
            auto again = banners_.find(adUnitId);
            if (again != banners_.end() && again->second.generation == generation) StartBannerLoad(adUnitId);
          });
        });
  }
}

void SimulatedMediationNetwork::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                                        const std::string& value) {
  Log::Info("[MediationSdk] banner " + adUnitId + " extra parameter " + key + " = " + value);
}

void SimulatedMediationNetwork::SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b,
                                                         float a) {
  auto found = banners_.find(adUnitId);
  if (found == banners_.end()) return;
  found->second.background[0] = r;
  found->second.background[1] = g;
  found->second.background[2] = b;
  found->second.background[3] = a;
}

void SimulatedMediationNetwork::ShowBanner(const std::string& adUnitId) {
  auto found = banners_.find(adUnitId);
  if (found == banners_.end() || found->second.visible) return;
  found->second.visible = true;
  if (found->second.loaded) {
    AdInfo loaded = *found->second.loaded;
    Schedule(0, [loaded](MediationSdkListener& l) { l.OnAdRevenuePaid(loaded); });
  }
}

void SimulatedMediationNetwork::HideBanner(const std::string& adUnitId) {
  auto found = banners_.find(adUnitId);
  if (found != banners_.end()) found->second.visible = false;
}

void SimulatedMediationNetwork::DestroyBanner(const std::string& adUnitId) {
  banners_.erase(adUnitId);
}

std::optional<SimulatedMediationNetwork::BannerView> SimulatedMediationNetwork::VisibleBanner() const {
  BannerView view;
  if (!VisibleBanner(view)) return std::nullopt;
  return view;
}

bool SimulatedMediationNetwork::VisibleBanner(BannerView& view) const {
  for (const auto& [id, banner] : banners_) {
    if (!banner.visible || !banner.loaded) continue;
    view.position = banner.position;
    view.networkName = banner.loaded->networkName;
    std::copy(std::begin(banner.background), std::end(banner.background), std::begin(view.background));
    return true;
  }
  return false;
}

void SimulatedMediationNetwork::ShowMediationDebugger() {
  std::string units;
  for (const auto& [id, unit] : units_) {
    units += " " + id + " (" + ToString(unit.format) + (unit.ready ? ", ready" : unit.loading ? ", loading" : "") +
             ")";
  }
  for (const auto& [id, banner] : banners_) {
    units += " " + id + " (banner" + std::string(banner.visible ? ", shown" : "") + ")";
  }
  Log::Info(std::string("[MediationSdk] mediation debugger: initialised ") + (initialized_ ? "yes" : "no") +
            ", fill rate " + std::to_string(settings_.fillRate) + ", ad units:" + (units.empty() ? " none" : units));
}

void SimulatedMediationNetwork::Schedule(double delaySeconds, std::function<void(MediationSdkListener&)> call,
                                         std::function<void()> onMainThread) {
  // A silent network changes its state as usual but tells nobody.
  if (!settings_.answers) call = {};
  const double due = Now() + delaySeconds;
  pending_.push_back({due, nextOrder_++, call, std::move(onMainThread)});
  if (call && settings_.duplicateCallbacks) pending_.push_back({due, nextOrder_++, std::move(call), {}});
}

void SimulatedMediationNetwork::Tick() {
  // Full-screen ads end at their length: the viewer watched to the end and closed it.
  if (showing_ && SecondsShown() >= showing_->lengthSeconds) Finish(true);
  if (pending_.empty()) return;
  const double now = Now();
  std::vector<std::function<void(MediationSdkListener&)>> batch;
  // A state change may schedule more (at once or later): take the due ones in order until none is left.
  for (;;) {
    auto next = pending_.end();
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (it->due <= now && (next == pending_.end() || it->due < next->due ||
                             (it->due == next->due && it->order < next->order))) {
        next = it;
      }
    }
    if (next == pending_.end()) break;
    Pending due = std::move(*next);
    pending_.erase(next);
    if (due.onMainThread) due.onMainThread();
    if (due.call) batch.push_back(std::move(due.call));
  }
  if (!batch.empty()) Deliver(std::move(batch));
}

void SimulatedMediationNetwork::Deliver(std::vector<std::function<void(MediationSdkListener&)>> batch) {
  std::unique_lock<std::mutex> lock(queueMutex_);
  batch_ = std::move(batch);
  const std::uint64_t ticket = ++batchesSubmitted_;
  queueSignal_.notify_all();
  queueSignal_.wait(lock, [this, ticket] { return batchesDelivered_ >= ticket; });
}

void SimulatedMediationNetwork::CallbackThreadMain() {
  std::unique_lock<std::mutex> lock(queueMutex_);
  for (;;) {
    queueSignal_.wait(lock, [this] { return stopping_ || batchesSubmitted_ > batchesDelivered_; });
    if (batchesSubmitted_ > batchesDelivered_) {
      std::vector<std::function<void(MediationSdkListener&)>> batch = std::move(batch_);
      batch_.clear();
      lock.unlock();
      {
        std::lock_guard<std::mutex> listenerLock(listenerMutex_);
        if (listener_ != nullptr) {
          for (auto& call : batch) call(*listener_);
        }
      }
      lock.lock();
      ++batchesDelivered_;
      queueSignal_.notify_all();
      continue;
    }
    if (stopping_) return;
  }
}

}  // namespace engine::platform
