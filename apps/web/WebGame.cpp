/*
 * Runs the game in a browser page, one call to Frame for each frame of the page. Open makes the
 * window and asks for the browser's storage; Frame then waits for that storage before it starts
 * the session, and from there on routes input, advances the game and records timings. A failure
 * text, once set, stops all further frames, and so does quitting. Page events save the game and
 * request a storage sync, and SummaryJson describes the whole state for the page at any moment,
 * even before a session exists.
 */
#include "WebGame.h"

#include <emscripten/emscripten.h>
#include <emscripten/heap.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/OpenAlAudioDevice.h"
#include "engine/audio/web/BrowserAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "game/app/SaveManager.h"
#include "game/player/KeyboardInput.h"
#include "game/player/Player.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/sound/SoundManager.h"
#include "game/world/Map.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"

namespace pellora::web {

namespace {

using engine::platform::web::BrowserStorage;

// A frame after a pause (a hidden tab stops the page's frames) is not replayed as game time.
constexpr double kLongestFrame = 0.25;
// The frames kept for the page's figures: the last minute at 60 frames a second.
constexpr std::size_t kFramesKept = 3600;

// Takes its own copy because nth_element reorders the values. With an even count it gives the
// upper of the two middle values: 1, 2, 3, 4 gives 3. An empty list gives 0.
double Median(std::vector<float> values) {
  if (values.empty()) return 0;
  const std::size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
  return values[middle];
}

// Rounds to the nearest multiple of the unit: 1.2345 with 0.01 gives 1.23.
double Round(double value, double unit) {
  return std::round(value / unit) * unit;
}

}  // namespace

// The result of one thread check, shared by the page and the job. The flag set on the worker is
// atomic, since the summary may read it meanwhile. The main thread's identity is taken when the
// object is made, so it must be made on the main thread.
struct WebGame::ThreadCheck {
  std::string state = "not run";
  std::atomic<bool> ranOnWorker{false};
  bool finishedOnMain = false;
  std::uint64_t framesAtLaunch = 0;
  std::uint64_t framesWhileRunning = 0;
  std::thread::id mainThread = std::this_thread::get_id();
};

namespace {

// Has no behaviour of its own; it gives the job executor a component to be built on.
class ThreadCheckHost : public engine::Component {};

// Works for a while on its worker (a page would freeze if this blocked it), then reports on the main
// thread.
class CheckJob : public IThreadedJob {
 public:
  explicit CheckJob(std::shared_ptr<WebGame::ThreadCheck> check) : check_(std::move(check)) {}
  void Execute() override {
    check_->ranOnWorker = std::this_thread::get_id() != check_->mainThread;
    // At 60 frames a second about 90 frames pass during this sleep. A count near zero in
    // framesWhileRunning would show that the page stood still.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  }
  void Finished() override {
    check_->finishedOnMain = std::this_thread::get_id() == check_->mainThread;
    check_->framesWhileRunning = static_cast<std::uint64_t>(engine::Time::FrameCount()) - check_->framesAtLaunch;
    check_->state = "done";
  }

 private:
  // Shared ownership keeps this result alive for the job even after a newer check has replaced it
  // in WebGame.
  std::shared_ptr<WebGame::ThreadCheck> check_;
};

}  // namespace

WebGame::WebGame(app::Options options) : options_(std::move(options)) {}

// Returns false, with the reason in failure_, when no window can be made. The storage opens on its
// own time: its callback only sets a flag that Frame polls, whatever state the storage ended in.
// The callback holds this object's pointer, so the object must still exist when it runs.
bool WebGame::Open() {
  engine::WindowSettings settings;
  std::string why;
  window_ = engine::Window::Create(settings, &why);
  if (!window_) {
    failure_ = "cannot draw in this browser: " + why;
    return false;
  }
  startedAt_ = engine::Window::Time();
  BrowserStorage::Open(engine::platform::DataFolder::PersistentDataPath(),
                       [this](BrowserStorage::State) { storageOpened_ = true; });
  return true;
}

void WebGame::StartSession() {
  // Set before anything can fail, so Frame makes no second attempt at starting.
  started_ = true;
  session_ = std::make_unique<app::GameSession>();
  // The page's sound: Web Audio behind OpenAL, silent until the player's first gesture starts it (as
  // browsers require). ?nosound opens no audio at all (to measure the page without it); a browser
  // without Web Audio plays silently.
  if (emscripten_run_script_int("new URLSearchParams(location.search).has('nosound') ? 1 : 0") == 0)
    session_->runtime().System<engine::audio::AudioOutput>().SetDevice(engine::audio::OpenAlAudioDevice::Open());
  std::string error;
  if (!session_->Start(options_, error)) {
    failure_ = error;
    engine::Log::Error("[WebGame] The game cannot start: " + error);
    return;
  }
  renderer_ = std::make_unique<engine::Renderer>(session_->runtime(), *window_);
  // Not treated as a failure: failure_ stays empty, so the frames go on.
  if (!renderer_->ready()) engine::Log::Error("[WebGame] The renderer could not start; the game plays unseen");
  // Measured against startedAt_, which Open sets before the storage is requested, so the launch
  // time in the summary includes the wait for the saves.
  session_->onLaunched = [this] { launchedAt_ = engine::Window::Time(); };
}

void WebGame::Frame() {
  if (quit_ || !failure_.empty()) return;
  const double frameStart = engine::Window::Time();
  // lastFrame_ is negative until the first frame, which therefore gets an interval of 0. It is
  // also updated while the storage is still loading, so that wait is not handed to the game as one
  // long step.
  const double interval = lastFrame_ < 0 ? 0 : frameStart - lastFrame_;
  lastFrame_ = frameStart;
  window_->PollEvents();
  if (!started_) {
    // The saves come from the browser's storage first.
    if (!storageOpened_) return;
    StartSession();
    if (!failure_.empty()) return;
  }
  if (window_->contextRestored() && session_) {
    // Everything the renderer made lived in the lost context.
    renderer_.reset();
    // The old renderer is released first; assigning alone would build the new one while the old
    // one still existed.
    renderer_ = std::make_unique<engine::Renderer>(session_->runtime(), *window_);
  }
  // Input goes in before the session's frame, so the game reacts to it in that same frame.
  RouteInput();
  std::string error;
  // After a pause of 10 seconds the game advances by only 0.25. The figures recorded below still
  // get the full interval.
  if (!session_->Frame(std::min(interval, kLongestFrame), error)) {
    failure_ = error;
    engine::Log::Error("[WebGame] The game stopped: " + error);
    return;
  }
  if (session_->launched()) RecordFrame(interval, engine::Window::Time() - frameStart);
}

// Passes touches, mouse and keys on to the interface and the player. Needs a session, so Frame
// calls it only after a successful start.
void WebGame::RouteInput() {
  // Fingers reach the interface from the first frame: the loading screen may ask something (the ads
  // consent) before the world is laid out. The bot and scripts steer alone.
  if (options_.autoplay || !options_.inputFile.empty()) {
    // Forgets fingers still held, so that no old pointer number is used if this input is routed
    // again.
    touchPointers_.clear();
    return;
  }
  auto& ui = session_->runtime().System<engine::UiInput>();
  // Each finger is a pointer of its own; the joystick takes the first one pressed and ignores the rest.
  for (const engine::TouchEvent& touch : window_->touchEvents()) {
    switch (touch.phase) {
      case engine::TouchPhase::Began: {
        // Numbers start at 1 because 0 is the mouse, and a new finger gets one more than the
        // highest in use. With 1 and 2 down, lifting 1 and pressing again gives 3; once all are
        // lifted, counting starts over at 1.
        int pointer = 1;
        for (const auto& [id, used] : touchPointers_) pointer = std::max(pointer, used + 1);
        touchPointers_[touch.id] = pointer;
        ui.PointerDown(touch.position, pointer);
        break;
      }
      // A touch whose beginning was not seen here has no pointer, so its moves and its end are
      // ignored.
      case engine::TouchPhase::Moved:
        if (auto found = touchPointers_.find(touch.id); found != touchPointers_.end())
          ui.PointerMove(touch.position, found->second);
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Cancelled:
        if (auto found = touchPointers_.find(touch.id); found != touchPointers_.end()) {
          // A cancelled touch must not count as a release. The entry is erased only after this,
          // since found is invalid from then on.
          if (touch.phase == engine::TouchPhase::Ended) ui.PointerUp(touch.position, found->second);
          else ui.PointerCancel(found->second);
          touchPointers_.erase(found);
        }
        break;
    }
  }
  // The mouse is pointer 0, as on the desktop.
  const glm::vec2 mouse = window_->mousePosition();
  if (window_->GetMouseButtonDown(0)) ui.PointerDown(mouse);
  else if (window_->GetMouseButton(0) && ui.IsPointerDown()) ui.PointerMove(mouse);
  // Moves and releases of the mouse are passed on only while the interface holds a press.
  if (window_->GetMouseButtonUp(0) && ui.IsPointerDown()) ui.PointerUp(mouse);

  auto& keyboard = session_->runtime().System<PrototypeTemplate::KeyboardInput>();
  using PrototypeTemplate::KeyCode;
  // Written every frame whether the key is down or not, so a released key is cleared as well.
  keyboard.SetKey(KeyCode::LeftArrow, window_->GetKey(engine::Key::Left));
  keyboard.SetKey(KeyCode::RightArrow, window_->GetKey(engine::Key::Right));
  keyboard.SetKey(KeyCode::UpArrow, window_->GetKey(engine::Key::Up));
  keyboard.SetKey(KeyCode::DownArrow, window_->GetKey(engine::Key::Down));
  // The arrows also steer the player as a finger on the joystick would: one touch down at the
  // start, a touch with the direction on each frame, and one touch up at the end. arrowsDown_
  // remembers which stage this is. Holding left and right together adds up to zero and counts as
  // letting go.
  if (Player* player = session_->launched() ? Player::Instance() : nullptr) {
    glm::vec2 move(0);
    if (window_->GetKey(engine::Key::Left)) move.x -= 1;
    if (window_->GetKey(engine::Key::Right)) move.x += 1;
    if (window_->GetKey(engine::Key::Up)) move.y += 1;
    if (window_->GetKey(engine::Key::Down)) move.y -= 1;
    if (glm::dot(move, move) > 0) {
      if (!arrowsDown_) player->OnTouchDown();
      arrowsDown_ = true;
      player->OnTouch(glm::normalize(move));
    } else if (arrowsDown_) {
      arrowsDown_ = false;
      player->OnTouchUp();
    }
  }
}

// Keeps the two lists in step: entry i of both belongs to the same frame. A frame without a
// positive interval, such as the first one, is left out because it would distort the rate.
void WebGame::RecordFrame(double intervalSeconds, double workSeconds) {
  if (intervalSeconds <= 0) return;
  if (intervals_.size() >= kFramesKept) {
    // At 3600 entries the oldest 900 go at once, so the lists are not shifted on every frame. Once
    // filled, they hold between 2700 and 3600 frames.
    intervals_.erase(intervals_.begin(), intervals_.begin() + static_cast<std::ptrdiff_t>(kFramesKept / 4));
    work_.erase(work_.begin(), work_.begin() + static_cast<std::ptrdiff_t>(kFramesKept / 4));
  }
  intervals_.push_back(static_cast<float>(intervalSeconds));
  work_.push_back(static_cast<float>(workSeconds));
}

void WebGame::ResetFrameStats() {
  intervals_.clear();
  work_.clear();
}

void WebGame::OnHidden() {
  if (!session_ || quit_) return;
  // The save must come before the sync request, so that what is synced includes it.
  if (SaveManager* saveManager = SaveManager::Instance()) saveManager->ForceSave();
  BrowserStorage::RequestSync();
}

void WebGame::OnPageHide() {
  if (!session_ || quit_) return;
  // Set first, so a repeated event does nothing and Frame no longer touches the session. The sync
  // is requested after Quit, to take in anything written while quitting.
  quit_ = true;
  session_->Quit();
  BrowserStorage::RequestSync();
}

void WebGame::CheckThreads() {
  if (!session_ || quit_) return;
  // The host scene and the executor are made once and serve later checks too.
  if (!executor_) {
    engine::GameObject* host = session_->runtime().CreateScene("WebThreadCheck").CreateGameObject("ThreadCheck");
    executor_ = std::make_unique<ThreadedJobExecutor>(host->AddComponent<ThreadCheckHost>());
  }
  // Every run gets a fresh result, so a job still running from before writes only into its own.
  threadCheck_ = std::make_shared<ThreadCheck>();
  threadCheck_->framesAtLaunch = static_cast<std::uint64_t>(engine::Time::FrameCount());
  try {
    executor_->LaunchJob(std::make_shared<CheckJob>(threadCheck_), true);
    // Reached only when the launch did not throw; otherwise the handler below records why no
    // thread could be started.
    threadCheck_->state = "running";
  } catch (const std::exception& e) {
    threadCheck_->state = std::string("cannot start a thread: ") + e.what();
    engine::Log::Error("[WebGame] The page cannot start a thread (" + std::string(e.what()) +
                       "); serve it cross-origin isolated (collector --serve)");
  }
}

// Each part tests for what it needs, so the summary can be built before the session, the window or
// the renderer exists. Some keys are then missing and others hold null, -1 or an empty list.
std::string WebGame::SummaryJson() const {
  nlohmann::ordered_json summary;
  summary["failure"] = failure_;
  summary["started"] = started_;
  summary["launched"] = session_ && session_->launched();
  summary["quit"] = quit_;
  summary["frames"] = engine::Time::FrameCount();
  summary["simulatedSeconds"] = Round(engine::Time::TimeSinceStart(), 1e-3);
  // Stays at -1 until the game has launched.
  summary["launchSeconds"] = launchedAt_ < 0 ? -1.0 : Round(launchedAt_ - startedAt_, 1e-3);
  const char* storage = "closed";
  switch (BrowserStorage::state()) {
    case BrowserStorage::State::Closed:
      break;
    case BrowserStorage::State::Loading:
      storage = "loading";
      break;
    case BrowserStorage::State::Ready:
      storage = "indexeddb";
      break;
    case BrowserStorage::State::MemoryOnly:
      storage = "memory";
      break;
  }
  summary["storage"] = storage;
  summary["storageSyncs"] = BrowserStorage::syncsDone();
  summary["storageSyncsFailed"] = BrowserStorage::syncsFailed();
  summary["storageSyncPending"] = BrowserStorage::syncPending();
  const glm::ivec2 framebuffer = window_ ? window_->framebufferSize() : glm::ivec2(0);
  summary["framebuffer"] = {framebuffer.x, framebuffer.y};
  summary["heapBytes"] = emscripten_get_heap_size();

  nlohmann::ordered_json frames;
  frames["measured"] = intervals_.size();
  double total = 0;
  for (float interval : intervals_) total += interval;
  // The mean rate over the kept frames: 120 intervals adding up to 2.4 seconds give 50. The
  // figures below are medians, so a few long frames lower this rate but hardly move those.
  frames["fps"] = total > 0 ? Round(static_cast<double>(intervals_.size()) / total, 0.01) : 0.0;
  frames["medianFrameMs"] = Round(Median(intervals_) * 1000.0, 0.01);
  frames["medianWorkMs"] = Round(Median(work_) * 1000.0, 0.01);
  if (renderer_) {
    const engine::RenderStats& stats = renderer_->lastFrameStats();
    frames["drawCalls"] = stats.drawCalls;
  }
  summary["frameStats"] = frames;

  // Without both managers the world, tile, currency and progress keys are left out altogether.
  if (session_ && session_->mapManager() != nullptr && session_->currencyManager() != nullptr) {
    const MapManager& mapManager = *session_->mapManager();
    summary["world"] = mapManager.GetCurrentWorldID();
    int tiles = 0, unlocked = 0;
    nlohmann::ordered_json open = nlohmann::ordered_json::array();
    if (const Map* map = mapManager.CurrentMap()) {
      for (const Tile* tile : map->RegisteredTiles()) {
        ++tiles;
        // Locked tiles count towards the total only; the open ones are also listed by name.
        if (!tile->IsUnlocked()) continue;
        ++unlocked;
        open.push_back(tile->gameObject().name());
      }
    }
    summary["tilesTotal"] = tiles;
    summary["tilesUnlocked"] = unlocked;
    summary["tilesOpen"] = open;
    nlohmann::ordered_json currencies = nlohmann::ordered_json::object();
    for (const CurrencySOImpl* currency : session_->currencyManager()->Currencies())
      currencies[currency->CurrencyName()] = currency->Value();
    summary["currencies"] = currencies;
    summary["zonesCompleted"] = session_->recorder().zonesCompleted();
    summary["hits"] = session_->recorder().hits();
    summary["toolLevel"] = session_->ToolLevel();
  }
  // The sound as the browser has it: the context's state and its master gain (what the Sound switch and
  // the mute fade set), beside the game's own switch.
  nlohmann::ordered_json audio;
  if (session_) {
    auto& output = session_->runtime().System<engine::audio::AudioOutput>();
    audio["device"] = output.Device().Name();
    audio["context"] = engine::audio::web::StateName(engine::audio::web::State());
    audio["outputGain"] = Round(engine::audio::web::OutputGain(), 1e-3);
    const float latency = engine::audio::web::LatencySeconds();
    // A negative latency is reported as plain -1, without scaling or rounding.
    audio["latencyMs"] = latency < 0 ? -1.0 : Round(latency * 1000.0, 0.1);
    const SoundManager* sound =
        session_->gameContainer() != nullptr ? session_->gameContainer()->TryResolve<SoundManager>() : nullptr;
    // Null when there is no sound manager to ask, which a reader can tell apart from a sound that
    // is switched off.
    audio["soundOn"] = sound != nullptr ? nlohmann::ordered_json(sound->IsSoundOn()) : nlohmann::ordered_json();
  }
  summary["audio"] = audio;
  nlohmann::ordered_json playerPosition = nullptr;
  if (session_ && session_->launched()) {
    if (const Player* player = Player::Instance(); player != nullptr && player->Pivot() != nullptr) {
      const glm::vec3 p = player->Pivot()->position();
      playerPosition = {Round(p.x, 0.01), Round(p.y, 0.01), Round(p.z, 0.01)};
    }
  }
  summary["playerPosition"] = playerPosition;
  // The buttons a finger can press now, with their labels and centres in the page's CSS pixels (from its
  // top left), so that a test presses them as a player would.
  nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
  if (session_ && window_) {
    const glm::vec2 framebufferSize(window_->framebufferSize());
    const glm::vec2 css(window_->size());
    // Turns framebuffer pixels into page pixels: a 2560 by 1440 framebuffer on a 1280 by 720 page
    // gives 0.5. A size of zero falls back to 1, which avoids dividing by it.
    const glm::vec2 scale = framebufferSize.x > 0 && framebufferSize.y > 0 ? css / framebufferSize : glm::vec2(1);
    for (const engine::Button* button : session_->runtime().FindObjectsOfType<engine::Button>()) {
      if (!button->gameObject().activeInHierarchy() || !button->IsInteractable()) continue;
      const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
      if (rect == nullptr) continue;
      const engine::Rect screen = rect->screenRect();
      // A rectangle without area has nothing to press.
      if (screen.width <= 0 || screen.height <= 0) continue;
      const engine::Text* label = button->gameObject().GetComponentInChildren<engine::Text>();
      const glm::vec2 centre = screen.center();
      // Screen y grows upwards and page y downwards, hence the subtraction: in that 1440 high
      // framebuffer a centre at y 1340 lies 100 below the top, so at 50 on the page. A button
      // without a text gets an empty label.
      buttons.push_back({{"label", label != nullptr ? label->text() : std::string()},
                         {"name", button->gameObject().name()},
                         {"x", Round(centre.x * scale.x, 0.1)},
                         {"y", Round((framebufferSize.y - centre.y) * scale.y, 0.1)}});
    }
  }
  summary["buttons"] = buttons;
  // The switches shown, named by their row (the switch's parent: "Sound", "Vibrations"), the same way.
  nlohmann::ordered_json toggles = nlohmann::ordered_json::array();
  if (session_ && window_) {
    const glm::vec2 framebufferSize(window_->framebufferSize());
    const glm::vec2 css(window_->size());
    const glm::vec2 scale = framebufferSize.x > 0 && framebufferSize.y > 0 ? css / framebufferSize : glm::vec2(1);
    for (const engine::Toggle* toggle : session_->runtime().FindObjectsOfType<engine::Toggle>()) {
      if (!toggle->gameObject().activeInHierarchy() || !toggle->IsInteractable()) continue;
      const auto* rect = toggle->gameObject().GetComponent<engine::RectTransform>();
      if (rect == nullptr) continue;
      const engine::Rect screen = rect->screenRect();
      if (screen.width <= 0 || screen.height <= 0) continue;
      // A switch without a parent is listed under its own name.
      const engine::Transform* row = toggle->transform().parent();
      const glm::vec2 centre = screen.center();
      toggles.push_back({{"name", row != nullptr ? row->gameObject().name() : toggle->gameObject().name()},
                         {"on", toggle->isOn()},
                         {"x", Round(centre.x * scale.x, 0.1)},
                         {"y", Round((framebufferSize.y - centre.y) * scale.y, 0.1)}});
    }
  }
  summary["toggles"] = toggles;
  // Appears only once a check has been asked for.
  if (threadCheck_) {
    summary["threadCheck"] = {{"state", threadCheck_->state},
                              {"ranOnWorker", threadCheck_->ranOnWorker.load()},
                              {"finishedOnMain", threadCheck_->finishedOnMain},
                              {"framesWhileRunning", threadCheck_->framesWhileRunning}};
  }
  return summary.dump();
}

}  // namespace pellora::web
