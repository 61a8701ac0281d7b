/*
 * Simulates an ad mediation SDK by drawing fills, latencies and display failures from a seeded
 * generator. A request settles its outcome at once, writes it into a reused Answer record and
 * schedules that record as a Pending entry. Tick, run at the end of a frame, applies the state
 * changes of the entries that are due, in order, then hands their callbacks to a second thread
 * through Deliver and waits for it. Units, banners and pending entries belong to the main thread
 * and have no lock; the listener pointer and the batch hand-over each have a mutex.
 */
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

// These codes are not returned to the caller: they travel in an ErrorInfo to OnAdLoadFailed or
// OnAdDisplayFailed. The no-fill code also marks each network in a waterfall that was tried and
// lost.
constexpr int kNoFillCode = 204;
constexpr int kNotReadyCode = -24;
constexpr int kAnotherAdShowingCode = -23;
constexpr int kDisplayFailedCode = -4205;
constexpr int kNotInitializedCode = -5;

// NaN would pass through std::clamp unchanged, so non-finite input is caught first and becomes 0.
// So 1.7 gives 1, but infinity gives 0.
double Clamp01(double v) {
  return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

// Negative, NaN and infinite values become 0. A NaN or infinite delay would give a due time that
// Tick never finds reached, and its entry would stay pending for good.
double NonNegative(double v) {
  return std::isfinite(v) && v > 0 ? v : 0.0;
}

// An error without a waterfall.
void SetError(ErrorInfo& error, int code, const char* message) {
  error.code = code;
  error.message.assign(message);
  error.waterfall.latencyMillis = 0;
  error.waterfall.networkResponses.clear();
}

// What a request for an ad that never came carries: its unit and format.
void SetRequested(AdInfo& ad, MediationAdFormat format, const std::string& adUnitId) {
  ad.adUnitId.assign(adUnitId);
  ad.format = format;
  ad.networkName.clear();
  ad.revenue = 0;
  ad.revenuePrecision.clear();
  ad.waterfall.latencyMillis = 0;
  ad.waterfall.networkResponses.clear();
}

}  // namespace

// The generator reads settings_.seed, which works because settings_ is declared before random_ and
// so is initialised first.
SimulatedMediationNetwork::SimulatedMediationNetwork(Runtime& runtime)
    : runtime_(runtime), random_(settings_.seed) {
  endOfFrameToken_ = runtime_.onEndOfFrame.Add([this] { Tick(); });
  // Started in the body, when the mutexes, the condition variable and the counters it uses are
  // already constructed.
  callbackThread_ = std::thread([this] { CallbackThreadMain(); });
}

SimulatedMediationNetwork::~SimulatedMediationNetwork() {
  *alive_ = false;
  // Removed before the thread is stopped, so that no later frame can submit a batch that nobody
  // would deliver.
  runtime_.onEndOfFrame.Remove(endOfFrameToken_);
  {
    // Set under the mutex the thread waits with; otherwise the change could fall between its check
    // and its sleep, and the wake-up would be lost.
    std::lock_guard<std::mutex> lock(queueMutex_);
    stopping_ = true;
  }
  queueSignal_.notify_all();
  // The thread uses members of this object, so it has to end before they are destroyed. Destroying
  // a joinable std::thread would also terminate the program.
  callbackThread_.join();
}

void SimulatedMediationNetwork::Configure(const MediationNetworkSettings& settings) {
  settings_ = settings;
  settings_.fillRate = Clamp01(settings.fillRate);
  settings_.displayFailureRate = Clamp01(settings.displayFailureRate);
  settings_.initializeSeconds = NonNegative(settings.initializeSeconds);
  settings_.loadLatencyMinSeconds = NonNegative(settings.loadLatencyMinSeconds);
  // The maximum is raised to the minimum when it lies below it: a minimum of 2 and a maximum of 1
  // give a latency of exactly 2 seconds.
  settings_.loadLatencyMaxSeconds =
      std::max(settings_.loadLatencyMinSeconds, NonNegative(settings.loadLatencyMaxSeconds));
  settings_.interstitialSeconds = NonNegative(settings.interstitialSeconds);
  settings_.rewardedSeconds = NonNegative(settings.rewardedSeconds);
  settings_.closableAfterSeconds = NonNegative(settings.closableAfterSeconds);
  // At least one second. With a retry delay of 0, no latency and a fill rate of 0, a banner would
  // fail and retry forever inside a single Tick.
  settings_.bannerRetrySeconds = std::max(1.0, NonNegative(settings.bannerRetrySeconds));
  // Restarts the random sequence, so the same settings followed by the same calls draw the same
  // outcomes.
  random_.seed(settings_.seed);
}

void SimulatedMediationNetwork::SetExtraParameter(const std::string& key, const std::string& value) {
  Log::Info("[MediationSdk] extra parameter " + key + " = " + value);
}

// The callback thread holds this mutex while it tells a whole batch, so once this returns the
// previous listener is no longer being called. For the same reason it must not be called from
// inside a listener callback, which would lock the mutex twice.
void SimulatedMediationNetwork::SetListener(MediationSdkListener* listener) {
  std::lock_guard<std::mutex> lock(listenerMutex_);
  listener_ = listener;
}

void SimulatedMediationNetwork::InitializeSdk() {
  if (initializing_) return;
  SdkConfiguration configuration;
  // The flag is only reported to the listener: Apply sets initialized_ at the due time whether or
  // not a key was given.
  configuration.isSuccessfullyInitialized = !sdkKey_.empty();
  configuration.consentDialogState =
      settings_.consentApplies ? ConsentDialogState::Applies : ConsentDialogState::DoesNotApply;
  if (initialized_) {
    // Started already: it answers again at once, as the phone SDKs do.
    Answer& again = TakeAnswer(Answer::Kind::Initialized, MediationAdFormat::Interstitial);
    again.configuration = configuration;
    Schedule(0, again);
    return;
  }
  // Set at once, so a second call during the delay is ignored. The code below therefore runs once
  // per network, and one overlay is created.
  initializing_ = true;
  MediationAdOverlay::Create(runtime_, *this);
  // The key itself is a secret: only whether one was given is told.
  Log::Info(std::string("[MediationSdk] initialising") + (sdkKey_.empty() ? " without an SDK key" : "") +
            (settings_.answers ? "" : "; this network is set never to answer"));
  Answer& answer = TakeAnswer(Answer::Kind::Initialized, MediationAdFormat::Interstitial);
  answer.configuration = configuration;
  // initialized_ turns true in Apply when the delay is over, not here; until then loads are
  // answered with the not-initialised error.
  Schedule(settings_.initializeSeconds, answer, true, Change::Initialized);
}

double SimulatedMediationNetwork::Now() const {
  return Time::UnscaledTime();
}

double SimulatedMediationNetwork::Uniform(double low, double high) {
  // Returns without drawing, so equal latency bounds use up no random number.
  if (high <= low) return low;
  return std::uniform_real_distribution<double>(low, high)(random_);
}

// Draws the fill, then the winner, then the revenue; changing that order changes the results for a
// given seed. The outcome is settled here, while the caller delays its effect by the latency.
bool SimulatedMediationNetwork::RunWaterfall(MediationAdFormat format, const std::string& adUnitId,
                                             double latencySeconds, AdInfo& ad, ErrorInfo& error) {
  const long totalMillis = std::lround(latencySeconds * 1000);
  // The draw lies from 0 up to but not including 1, so with this comparison a rate of 0 never
  // fills and a rate of 1 always does.
  const bool filled = std::uniform_real_distribution<double>(0, 1)(random_) < settings_.fillRate;
  // Without a fill the winner is one past the last index, which no network in the loop matches, so
  // none is marked as loaded.
  const std::size_t winner =
      filled ? std::uniform_int_distribution<std::size_t>(0, kNetworks.size() - 1)(random_) : kNetworks.size();
  // Written over the kept waterfall in place.
  WaterfallInfo& waterfall = filled ? ad.waterfall : error.waterfall;
  waterfall.latencyMillis = totalMillis;
  waterfall.networkResponses.resize(kNetworks.size());
  // Networks up to and including the winner were tried and share the latency equally. With 900 ms
  // and the second network winning, two were tried at 450 ms each and the third stays at 0, not
  // attempted. The division drops remainders: 1000 ms without a fill gives 333 ms for each of
  // three.
  const std::size_t tried = filled ? winner + 1 : kNetworks.size();
  for (std::size_t i = 0; i < kNetworks.size(); ++i) {
    NetworkResponseInfo& response = waterfall.networkResponses[i];
    response.mediatedNetwork = kNetworks[i];
    response.credentials.resize(1);
    response.credentials[0].first.assign("placement_id");
    // The first eight characters of the unit id and the network's index: "banner_main" gives
    // "banner_m-0" for the first. The single digit works for at most ten networks.
    response.credentials[0].second.assign(adUnitId, 0, 8).append("-").append(1, static_cast<char>('0' + i));
    response.latencyMillis = i < tried ? totalMillis / static_cast<long>(tried) : 0;
    response.adLoadState = NetworkResponseInfo::AdLoadState::NotAttempted;
    if (i == winner) {
      response.adLoadState = NetworkResponseInfo::AdLoadState::Loaded;
    } else if (i < tried) {
      response.adLoadState = NetworkResponseInfo::AdLoadState::FailedToLoad;
    }
    if (i != winner && i < tried) {
      if (!response.error) response.error.emplace();
      response.error->first = kNoFillCode;
      response.error->second.assign("No fill");
    } else {
      // The entry may have held a failed network last time; the winner and the networks not tried
      // must carry no error.
      response.error.reset();
    }
  }
  if (!filled) {
    error.code = kNoFillCode;
    error.message.assign("No Fill");
    // The ad is left as it came, possibly with an earlier use's contents; a LoadFailed callback
    // passes the unit id and the error, not the ad.
    return false;
  }
  ad.adUnitId.assign(adUnitId);
  ad.format = format;
  ad.networkName.assign(kNetworks[winner].name);
  ad.revenuePrecision.assign("estimated");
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
  return true;
}

// Gives its result only through a scheduled callback, even when it is known at once, so the
// listener is never called from within this method.
void SimulatedMediationNetwork::Load(MediationAdFormat format, const std::string& adUnitId) {
  if (!initialized_) {
    Answer& failed = TakeAnswer(Answer::Kind::LoadFailed, format);
    failed.adUnitId.assign(adUnitId);
    SetError(failed.error, kNotInitializedCode, "The SDK is not initialised");
    Schedule(0, failed);
    return;
  }
  // Units are keyed by id alone and created on first load; the format is that of the latest call.
  Unit& unit = units_[adUnitId];
  unit.format = format;
  if (unit.loading) return;  // one load in flight per ad unit
  // An ad not yet shown is announced again as it is, with no new draw and no latency.
  if (unit.ready) {
    Answer& loaded = TakeAnswer(Answer::Kind::Loaded, format);
    loaded.ad = unit.ad;
    Schedule(0, loaded);
    return;
  }
  unit.loading = true;
  const double latency = Uniform(settings_.loadLatencyMinSeconds, settings_.loadLatencyMaxSeconds);
  Answer& answer = TakeAnswer(Answer::Kind::Loaded, format);
  // Apply finds the unit by this id when the latency is over, for a fill as well as for a failure.
  answer.adUnitId.assign(adUnitId);
  if (RunWaterfall(format, adUnitId, latency, answer.ad, answer.error)) {
    // The unit stays loading and not ready until then. A latency of 0.7 s asked for at 10.0 takes
    // effect at the end of the first frame whose time is at least 10.7.
    Schedule(latency, answer, true, Change::UnitLoaded);
  } else {
    // The record was taken as Loaded before the waterfall had decided.
    answer.kind = Answer::Kind::LoadFailed;
    Schedule(latency, answer, true, Change::UnitLoadFailed);
  }
}

bool SimulatedMediationNetwork::IsReady(const std::string& adUnitId) const {
  auto found = units_.find(adUnitId);
  return found != units_.end() && found->second.ready;
}

void SimulatedMediationNetwork::Show(MediationAdFormat format, const std::string& adUnitId) {
  auto found = units_.find(adUnitId);
  if (found == units_.end() || !found->second.ready || isShowing_) {
    // Worked out again so that a missing ad is reported before a busy screen when both apply. A
    // ready ad refused because of the busy screen stays ready for a later show.
    const bool ready = found != units_.end() && found->second.ready;
    Answer& failed = TakeAnswer(Answer::Kind::DisplayFailed, format);
    SetRequested(failed.ad, format, adUnitId);
    if (!ready) {
      SetError(failed.error, kNotReadyCode, "No ad is ready for this ad unit");
    } else {
      SetError(failed.error, kAnotherAdShowingCode, "Another full-screen ad is showing");
    }
    Schedule(0, failed);
    return;
  }
  Unit& unit = found->second;
  // The ad is spent before the failure draw, so a failed display uses it up too and a new load is
  // needed.
  unit.ready = false;
  if (std::uniform_real_distribution<double>(0, 1)(random_) < settings_.displayFailureRate) {
    Answer& failed = TakeAnswer(Answer::Kind::DisplayFailed, format);
    failed.ad = unit.ad;
    SetError(failed.error, kDisplayFailedCode, "The ad could not be displayed");
    Schedule(0, failed);
    return;
  }
  showing_.adInfo = unit.ad;
  showing_.startTime = Now();
  showing_.lengthSeconds =
      format == MediationAdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
  // The close button appears no later than the end: 3 seconds for an ad of 2 seconds becomes 2.
  showing_.closableAfterSeconds = std::min(settings_.closableAfterSeconds, showing_.lengthSeconds);
  showing_.rewarded = false;
  isShowing_ = true;
  // Raised directly, with the ad already current, so handlers can read CurrentAd. The listener
  // hears of the display later, from a Tick.
  onAdOpened.Invoke(format);
  Answer& shown = TakeAnswer(Answer::Kind::DisplayedAndPaid, format);
  shown.ad = unit.ad;
  Schedule(0, shown);
}

double SimulatedMediationNetwork::SecondsShown() const {
  return isShowing_ ? Now() - showing_.startTime : 0.0;
}

bool SimulatedMediationNetwork::CanClose() const {
  // The isShowing_ test is needed: with a close delay of 0, SecondsShown's 0 for no ad would pass
  // the comparison.
  return isShowing_ && SecondsShown() >= showing_.closableAfterSeconds;
}

bool SimulatedMediationNetwork::Close() {
  if (!CanClose()) return false;
  // A 15-second rewarded ad closed at 4 seconds ends without its reward; closed at 15 or later,
  // before Tick has ended it, it still earns it.
  Finish(SecondsShown() >= showing_.lengthSeconds);
  return true;
}

void SimulatedMediationNetwork::Finish(bool ranToEnd) {
  if (!isShowing_) return;
  // Cleared before onAdClosed is raised, so that a handler can show the next ad at once. That
  // would overwrite showing_, so the records below are filled from it first.
  isShowing_ = false;
  const MediationAdFormat format = showing_.adInfo.format;
  // The reward is scheduled before the hidden callback, and its lower order number keeps it first
  // when both are due at the same time.
  if (format == MediationAdFormat::Rewarded && ranToEnd) {
    Answer& reward = TakeAnswer(Answer::Kind::Reward, format);
    reward.ad = showing_.adInfo;
    Schedule(0, reward);
  }
  Answer& hidden = TakeAnswer(Answer::Kind::Hidden, format);
  hidden.ad = showing_.adInfo;
  Schedule(0, hidden);
  onAdClosed.Invoke(format);
}

void SimulatedMediationNetwork::CreateBanner(const std::string& adUnitId, MediationBannerPosition position) {
  Banner& banner = banners_[adUnitId];
  // Creating a banner again under the same id starts afresh: hidden, unfilled and with the default
  // background.
  banner = Banner{};
  banner.position = position;
  // Created as 1 and then again as 2, a banner ignores the first load when it arrives carrying 1.
  // Only the state change is dropped; that load's callback still goes out.
  banner.generation = ++bannerGeneration_;
  StartBannerLoad(adUnitId);
}

void SimulatedMediationNetwork::StartBannerLoad(const std::string& adUnitId) {
  auto found = banners_.find(adUnitId);
  if (found == banners_.end() || found->second.loading) return;
  // No retry is scheduled on this path, unlike after a waterfall without a fill.
  if (!initialized_) {
    Answer& failed = TakeAnswer(Answer::Kind::LoadFailed, MediationAdFormat::Banner);
    failed.adUnitId.assign(adUnitId);
    SetError(failed.error, kNotInitializedCode, "The SDK is not initialised");
    Schedule(0, failed);
    return;
  }
  found->second.loading = true;
  const std::uint64_t generation = found->second.generation;
  const double latency = Uniform(settings_.loadLatencyMinSeconds, settings_.loadLatencyMaxSeconds);
  Answer& answer = TakeAnswer(Answer::Kind::Loaded, MediationAdFormat::Banner);
  answer.adUnitId.assign(adUnitId);
  if (RunWaterfall(MediationAdFormat::Banner, adUnitId, latency, answer.ad, answer.error)) {
    Schedule(latency, answer, true, Change::BannerLoaded, generation);
  } else {
    answer.kind = Answer::Kind::LoadFailed;
    Schedule(latency, answer, true, Change::BannerLoadFailed, generation);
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
  // Showing a visible banner again does nothing, so it is not paid twice. Hiding it and showing it
  // again does pay again, with the same ad.
  if (found == banners_.end() || found->second.visible) return;
  found->second.visible = true;
  // Without an ad yet, the payment is left to Apply, which makes it when the load arrives and the
  // banner is still visible.
  if (found->second.filled) {
    Answer& paid = TakeAnswer(Answer::Kind::RevenuePaid, MediationAdFormat::Banner);
    paid.ad = found->second.loaded;
    Schedule(0, paid);
  }
}

void SimulatedMediationNetwork::HideBanner(const std::string& adUnitId) {
  auto found = banners_.find(adUnitId);
  if (found != banners_.end()) found->second.visible = false;
}

void SimulatedMediationNetwork::DestroyBanner(const std::string& adUnitId) {
  // A load or retry still pending finds no banner in Apply and changes nothing.
  banners_.erase(adUnitId);
}

std::optional<SimulatedMediationNetwork::BannerView> SimulatedMediationNetwork::VisibleBanner() const {
  BannerView view;
  if (!VisibleBanner(view)) return std::nullopt;
  return view;
}

bool SimulatedMediationNetwork::VisibleBanner(BannerView& view) const {
  // The map is ordered by id, so with several banners visible and filled the one with the lowest
  // id is taken.
  for (const auto& [id, banner] : banners_) {
    if (!banner.visible || !banner.filled) continue;
    view.position = banner.position;
    view.networkName = banner.loaded.networkName;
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

// Runs on the callback thread and reads nothing but the record itself, so it needs no access to
// the network's state.
void SimulatedMediationNetwork::Answer::Tell(MediationSdkListener& listener) const {
  switch (kind) {
    case Kind::Initialized:
      listener.OnSdkInitialized(configuration);
      break;
    case Kind::Loaded:
      listener.OnAdLoaded(ad);
      break;
    case Kind::LoadFailed:
      listener.OnAdLoadFailed(format, adUnitId, error);
      break;
    case Kind::Displayed:
      listener.OnAdDisplayed(ad);
      break;
    case Kind::DisplayFailed:
      listener.OnAdDisplayFailed(ad, error);
      break;
    // One record for both calls keeps them together: with duplicate callbacks the listener gets
    // displayed, paid, displayed, paid.
    case Kind::DisplayedAndPaid:
      listener.OnAdDisplayed(ad);
      listener.OnAdRevenuePaid(ad);
      break;
    case Kind::Hidden:
      listener.OnAdHidden(ad);
      break;
    case Kind::RevenuePaid:
      listener.OnAdRevenuePaid(ad);
      break;
    case Kind::Reward:
      listener.OnAdReceivedReward(ad, "reward", 1);
      break;
  }
}

// Sets only the kind and the format. Other fields may hold an earlier use's contents, so the
// caller must fill those that Tell passes on for this kind and those that Apply reads.
SimulatedMediationNetwork::Answer& SimulatedMediationNetwork::TakeAnswer(Answer::Kind kind, MediationAdFormat format) {
  Answer& answer = answers_.Take();
  answer.kind = kind;
  answer.format = format;
  return answer;
}

void SimulatedMediationNetwork::Schedule(double delaySeconds, Answer& answer, bool tells, Change change,
                                         std::uint64_t generation) {
  // A silent network changes its state as usual but tells nobody.
  if (!settings_.answers) tells = false;
  const double due = Now() + delaySeconds;
  // The order number settles ties between equal due times, so callbacks go out in the order they
  // were scheduled. The record stays in use until Tick gives it back.
  pending_.push_back({due, nextOrder_++, &answer, tells, change, generation});
  if (tells && settings_.duplicateCallbacks) {
    Answer& twice = TakeAnswer(answer.kind, answer.format);
    twice = answer;
    // The copy carries no change, so the listener hears twice while the state changes once.
    pending_.push_back({due, nextOrder_++, &twice, true, Change::None, 0});
  }
}

// Runs on the main thread before the callbacks of the frame go out, so a unit is already ready
// when its loaded callback arrives. It may schedule more entries itself.
void SimulatedMediationNetwork::Apply(const Pending& pending) {
  const Answer& answer = *pending.answer;
  switch (pending.change) {
    case Change::None:
      break;
    case Change::Initialized:
      initializing_ = false;
      initialized_ = true;
      break;
    case Change::UnitLoaded: {
      Unit& unit = units_[answer.adUnitId];
      unit.loading = false;
      unit.ad = answer.ad;
      unit.ready = true;
      break;
    }
    case Change::UnitLoadFailed:
      units_[answer.adUnitId].loading = false;
      break;
    case Change::BannerLoaded: {
      auto banner = banners_.find(answer.adUnitId);
      if (banner == banners_.end() || banner->second.generation != pending.generation) break;
      banner->second.loading = false;
      banner->second.loaded = answer.ad;
      banner->second.filled = true;
      // A banner already wanted on screen earns from its first impression.
      if (banner->second.visible) {
        Answer& paid = TakeAnswer(Answer::Kind::RevenuePaid, MediationAdFormat::Banner);
        paid.ad = banner->second.loaded;
        Schedule(0, paid);
      }
      break;
    }
    case Change::BannerLoadFailed: {
      auto banner = banners_.find(answer.adUnitId);
      if (banner == banners_.end() || banner->second.generation != pending.generation) break;
      banner->second.loading = false;
      // Banners try again by themselves, as the phone SDKs' banners do.
      Answer& retry = TakeAnswer(Answer::Kind::LoadFailed, MediationAdFormat::Banner);
      retry.adUnitId.assign(answer.adUnitId);
      // This record tells nobody; it only carries the unit id to the retry. The listener hears of
      // the failure through the record being applied.
      Schedule(settings_.bannerRetrySeconds, retry, false, Change::BannerRetry, pending.generation);
      break;
    }
    case Change::BannerRetry: {
      auto banner = banners_.find(answer.adUnitId);
      // The loading flag was cleared when the load failed, so the new load is not turned away as
      // one already in flight.
      if (banner != banners_.end() && banner->second.generation == pending.generation) StartBannerLoad(answer.adUnitId);
      break;
    }
  }
}

void SimulatedMediationNetwork::Tick() {
  // Full-screen ads end at their length: the viewer watched to the end and closed it.
  if (isShowing_ && SecondsShown() >= showing_.lengthSeconds) Finish(true);
  if (pending_.empty()) return;
  const double now = Now();
  due_.clear();
  // A state change may schedule more (at once or later): take the due ones in order until none is left.
  for (;;) {
    auto next = pending_.end();
    // Picks the earliest due time, then the lowest order number. At time 5.0, entries due 5.0
    // (order 7), 4.8 (order 9) and 5.0 (order 3) are taken as 9, 3, 7. The search starts over each
    // round because Apply may add entries, which can invalidate iterators.
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (it->due <= now && (next == pending_.end() || it->due < next->due ||
                             (it->due == next->due && it->order < next->order))) {
        next = it;
      }
    }
    if (next == pending_.end()) break;
    // A copy, because the entry is erased next and Apply may grow the vector.
    const Pending due = *next;
    pending_.erase(next);
    Apply(due);
    if (due.tells) {
      due_.push_back(due.answer);
    } else {
      // Given back only after Apply, which still reads the record while it takes others from the
      // pool.
      answers_.Give(*due.answer);
    }
  }
  if (due_.empty()) return;
  Deliver();
  // Delivered: the records serve again.
  for (Answer* answer : due_) answers_.Give(*answer);
  due_.clear();
}

// Blocks the main thread until the batch is told, so a listener must not wait for the main thread.
// due_ and its records must not change in the meantime.
void SimulatedMediationNetwork::Deliver() {
  std::unique_lock<std::mutex> lock(queueMutex_);
  batch_ = &due_;
  const std::uint64_t ticket = ++batchesSubmitted_;
  queueSignal_.notify_all();
  // Waiting releases the mutex so that the thread can take the batch. The ticket guards against
  // early wake-ups: the third batch waits until three have been delivered.
  queueSignal_.wait(lock, [this, ticket] { return batchesDelivered_ >= ticket; });
  batch_ = nullptr;
}

void SimulatedMediationNetwork::CallbackThreadMain() {
  std::unique_lock<std::mutex> lock(queueMutex_);
  for (;;) {
    queueSignal_.wait(lock, [this] { return stopping_ || batchesSubmitted_ > batchesDelivered_; });
    // Tested before stopping_, so a batch already submitted is still delivered before the thread
    // ends.
    if (batchesSubmitted_ > batchesDelivered_) {
      // The frame waits until this batch is delivered, so its records stay as they are meanwhile.
      const std::vector<Answer*>* batch = batch_;
      // Released while the listener runs, so its code does not execute under the queue mutex.
      lock.unlock();
      {
        std::lock_guard<std::mutex> listenerLock(listenerMutex_);
        if (listener_ != nullptr && batch != nullptr) {
          for (const Answer* answer : *batch) answer->Tell(*listener_);
        }
      }
      lock.lock();
      // Counted even when there is no listener; otherwise the frame would wait in Deliver forever.
      ++batchesDelivered_;
      queueSignal_.notify_all();
      continue;
    }
    if (stopping_) return;
  }
}

}  // namespace engine::platform
