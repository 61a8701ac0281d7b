/*
 * Builds the game from its content and steps it. Start loads the content and settings, registers
 * the game scene for later and builds the loading scene at once; the game scene's builder fills
 * mapManager_ and currencyManager_ when it runs. Each Frame lets the bot or the input script act,
 * runs the engine, and then reacts to what has become ready: listeners are attached, a composition
 * error ends the run, and the first map triggers the launch options once. Quit must come last, as
 * it sends analytics, stops the runtime and writes out what is pending.
 */
#include "GameSession.h"

#include "BotTime.h"

#include <chrono>

#include "AnalyticsDelivery.h"


#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Preferences.h"
#include "engine/render/SpriteRegistry.h"
#include "game/player/ToolSO.h"
#include "game/save/CurrencySOImpl.h"
#include "game/player/PlayerSkinSO.h"
#include "game/ui/CurrencyIcons.h"
#include "game/ui/InterfaceIcons.h"
#include "game/ui/SkinIcons.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiInput.h"
#include "game/app/AutoRotation.h"
#include "game/compose/GameContent.h"
#include "game/compose/GameInstaller.h"
#include "game/ui/SystemDateStamp.h"
#include "game/world/IGameAdsManager.h"
#include "game/powerups/PowerupManager.h"
#include "game/powerups/PowerupSpawner.h"
#include "game/app/Preload.h"
#include "game/compose/ProjectInstaller.h"
#include "game/kits/ads/AdsGdprRender.h"
#include "game/kits/ads/AdsKitFacade.h"
#include "game/kits/ads/IAdsManager.h"
#include "game/ui/GameAdsManager.h"
#include "game/kits/ads/ZorvikConsentDialog.h"
#include "engine/core/Log.h"
#include "game/kits/events/MarketDistributionBehaviour.h"
#include "game/save/CurrencyManager.h"
#include "game/world/EDirectionHexa.h"
#include "game/kits/events/EventSender.h"
#include "game/kits/events/IEventSender.h"
#include "game/player/Player.h"
#include "game/player/ToolHolder.h"
#include "game/world/MapManager.h"
#include "game/world/Random.h"
#include "game/world/WorldData.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace pellora::app {

namespace {

// Counts the runs made on a data folder, so that a run shows which saves it continues.
constexpr const char* kRunsKey = "Headless_Runs";
constexpr const char* kGameSceneTemplate = "GameScene";

// The test hook of --unlock-tiles: opens locked tiles next to open ones through the same activation as
// a paid zone (in play: biome, analytics, feedbacks). Returns how many were opened.
int UnlockTiles(MapManager& mapManager, int count) {
  // With no map laid out there is nothing to open, and the caller records 0.
  Map* map = mapManager.CurrentMap();
  if (map == nullptr) return 0;
  int opened = 0;
  while (opened < count) {
    Tile* next = nullptr;
    for (Tile* tile : map->RegisteredTiles()) {
      if (!tile->IsUnlocked()) continue;
      // The inner break leaves only the neighbour loop, so the test on `next` is what ends the
      // search through the six directions; the break further down then ends the search through the
      // tiles.
      for (int d = 0; d < 6 && next == nullptr; ++d) {
        for (Tile* neighbour : mapManager.GetNextTiles(*tile, static_cast<EDirectionHexa>(d))) {
          if (!neighbour->IsUnlocked()) {
            next = neighbour;
            break;
          }
        }
      }
      if (next != nullptr) break;
    }
    // No locked tile borders an open one any more, so the result can be smaller than `count`. A
    // map without a single open tile stops here on the first pass and gives 0.
    if (next == nullptr) break;
    next->Activate(false);
    ++opened;
    // The way into a stacked cell opens all of its tiles.
    for (Tile* stacked : map->TilesInCell(next->Position())) {
      // The stack counts towards the limit too: with a count of 2 and a cell of three locked
      // tiles, the first is opened above, one more here, and the third stays locked.
      if (!stacked->IsUnlocked() && opened < count) {
        stacked->Activate(false);
        ++opened;
      }
    }
  }
  return opened;
}

// Whether the content holds world `id`; otherwise `error` names the worlds it has.
bool HasWorld(const engine::content::ContentDatabase& content, int id, std::string& error) {
  // The ids are collected on the way only for the message. Worlds 3 and 1 are listed sorted, as
  // "1, 3", and content without worlds gives "none".
  std::vector<int> ids;
  for (const WorldData* world : content.AssetsOfType<WorldData>()) {
    if (world->ID() == id) return true;
    ids.push_back(world->ID());
  }
  std::sort(ids.begin(), ids.end());
  std::string known;
  for (int other : ids) known += (known.empty() ? "" : ", ") + std::to_string(other);
  error = "--world " + std::to_string(id) + ": the content has no such world (its worlds: " +
          (known.empty() ? "none" : known) + ")";
  return false;
}

// The command line's word on the simulated ads network, over the deployment settings.
void ApplyAdsOptions(const Options& options, engine::platform::MediationNetworkSettings& network) {
  // The options are optional values, so one that was not given leaves the deployment's setting
  // alone, while an explicit 0 is applied.
  if (options.adsFill) network.fillRate = *options.adsFill;
  // One value sets both ends of the range, which makes the latency fixed instead of random.
  if (options.adsLatency) network.loadLatencyMinSeconds = network.loadLatencyMaxSeconds = *options.adsLatency;
  if (options.adsDisplayFailure) network.displayFailureRate = *options.adsDisplayFailure;
  if (options.adsLength) network.interstitialSeconds = network.rewardedSeconds = *options.adsLength;
  if (options.adsSilent) network.answers = false;
  if (options.adsTwice) network.duplicateCallbacks = true;
  // Set without a condition: the run's seed replaces whatever the deployment file holds, so one
  // seed governs the ads as well as the game.
  network.seed = options.seed;
}

}  // namespace

bool GameSession::Start(const Options& options, std::string& error) {
  options_ = options;
  // Seeded ahead of everything else in Start, so that no draw made while content and scenes are
  // built comes before the seed.
  Random::Seed(options.seed);
  recorder_ = std::make_unique<PlayRecorder>();
  if (!options.traceFile.empty() && !recorder_->OpenTrace(options.traceFile, error)) return false;
  if (!options.inputFile.empty()) {
    inputScript_ = InputScript::Load(options.inputFile, error);
    if (!inputScript_) return false;
  }
  if (options.autoplay) autoPlayer_ = std::make_unique<AutoPlayer>(options.seed, options.autoplayPace == "human");
  // Frame also reads this pointer as the sign that a bot is there to deal with the ads; without it
  // an unattended run declines the consent dialog itself.
  if (options.autoplay) autoPlayerAds_ = std::make_unique<AutoPlayerAds>();
  GameContent::Register(registry_);
  content_ = std::make_unique<engine::content::ContentDatabase>(registry_);
  const std::string contentDir = options.contentDir.empty() ? PELLORA_CONTENT_DIR : options.contentDir;
  std::string why;
  if (!GameContent::Load(*content_, contentDir, &why)) {
    error = "cannot load the content: " + why;
    return false;
  }
  RegisterSprites();
  // Can only be checked once the content is loaded, since the ids come from it. The flag makes
  // StartFailureCode give 2 instead of 1.
  if (options.world && !HasWorld(*content_, *options.world, error)) {
    refusedArgument_ = true;
    return false;
  }
  // Looked up now so that a missing template fails Start with a clear reason, rather than failing
  // later when the scene is loaded. The database owns the template and outlives the runtime, so
  // the scene's builder may keep the pointer.
  const engine::ObjectTemplate* gameSceneTemplate = content_->FindTemplate(kGameSceneTemplate);
  if (gameSceneTemplate == nullptr) {
    error = "the content in " + contentDir + " has no " + kGameSceneTemplate + " template";
    return false;
  }

  const std::string deploymentPath =
      options.deploymentFile.empty() ? contentDir + "/" + DeploymentSettings::kContentPath : options.deploymentFile;
  deployment_ = DeploymentSettings::Load(deploymentPath);
  if (!options.collector.empty()) deployment_ = deployment_.WithCollector(options.collector);
  // Applied after the file and the collector, so the command line has the last word, and before
  // the installer below is given the address of deployment_.
  ApplyAdsOptions(options, deployment_.adsNetwork);

  // The count stops at the largest int rather than wrapping round.
  if (options.openedFromReminder) {
    runtime_.System<engine::platform::LocalNotifications>().SetOpenedWith(*options.openedFromReminder);
  }
  recorder_->WatchDevice(runtime_);
  if (options.awaySeconds > 0) SystemDateStamp::PretendAway(options.awaySeconds);
  // A negative stored count is read as 0, so the run after a stored -5 is run 1.
  const int runsBefore = std::max(engine::platform::Preferences::GetInt(kRunsKey, 0), 0);
  runs_ = runsBefore == std::numeric_limits<int>::max() ? runsBefore : runsBefore + 1;
  engine::platform::Preferences::SetInt(kRunsKey, runs_);

  // Scene 1, the game: its composition root binds the scene's services, then the scene is injected.
  runtime_.RegisterScene(Preload::kGameSceneIndex, "Game", [this, gameSceneTemplate](engine::Scene& game) {
    // This runs when the scene is loaded, not during Start. The container is made with the
    // project's container as its parent, so the application's services must already be bound
    // there.
    gameContainer_ = std::make_unique<engine::di::Container>(&projectContainer_);
    try {
      engine::GameObject* sceneRoot =
          game.Instantiate(*gameSceneTemplate, nullptr, [this](engine::GameObject& root) {
            auto* installer = root.GetComponentInChildren<GameInstaller>(true);
            if (installer == nullptr) throw engine::di::CompositionError("the game scene has no GameInstaller");
            // Bindings come before injection, because injecting the objects resolves what the
            // installer has just bound.
            installer->InstallBindings(*gameContainer_);
            gameContainer_->InjectGameObject(root);
          });
      if (sceneRoot == nullptr) {
        // The builder has no way to return a failure, so here and in the catch below the reason is
        // left in compositionError_, which Frame checks after running the engine.
        compositionError_ = "the game scene could not be built";
        return;
      }
      // From here on a non-null mapManager_ tells Frame that the game scene is composed.
      mapManager_ = &gameContainer_->Resolve<MapManager>();
      currencyManager_ = &gameContainer_->Resolve<CurrencyManager>();
      recorder_->WatchCurrencies(*currencyManager_);
      // Only this implementation can be watched; with another ads manager bound, the recorder goes
      // without these events.
      if (auto* gameAds = dynamic_cast<GameAdsManager*>(&gameContainer_->Resolve<IGameAdsManager>())) {
        recorder_->WatchGameAds(*gameAds);
      }
      if (autoPlayer_) autoPlayer_->Powerups().SetAdsManager(&gameContainer_->Resolve<IGameAdsManager>());
      recorder_->WatchPowerups(gameContainer_->Resolve<PowerupManager>(), gameContainer_->Resolve<PowerupSpawner>());
    } catch (const engine::di::CompositionError& e) {
      compositionError_ = e.what();
    }
  });

  // Scene 0, loading: the application's composition root and the launch gate, which loads scene 1
  // once the coordinator is ready, the ads kit has started and consent is answered.
  try {
    engine::Scene& loading = runtime_.CreateScene("Loading", 0);
    engine::FunctionTemplate projectContext("ProjectContext", [this](engine::GameObject& root) {
      auto* installer = root.AddComponent<ProjectInstaller>();
      installer->marketDistributionBehaviour = root.AddComponent<MarketDistributionBehaviour>();
      // The installer gets the address of the member, not a copy. deployment_ is declared before
      // runtime_ and so is destroyed after the components that point to it.
      installer->deployment = &deployment_;
      installer->projectKey = deployment_.projectKey;
      installer->iosStoreId = deployment_.iosStoreId;
      installer->adsGdprRender = root.AddComponent<AdsGdprRender>();
      auto* preload = root.AddComponent<Preload>();
      engine::GameObject* canvas = root.scene().CreateGameObject("LoadingCanvas", &root);
      preload->m_LoadingCanvas = canvas;
      preload->m_CanvasGroup = canvas->AddComponent<engine::CanvasGroup>();
      auto* spinner = root.scene().CreateGameObject("Spinner", canvas)->AddComponent<AutoRotation>();
      spinner->speed_z = -180;
      preload->m_AutoRotation = spinner;
    });
    loading.Instantiate(projectContext, nullptr, [this](engine::GameObject& root) {
      // The same order as in the game scene: the installer, whose fields the template above has
      // filled, binds first and the objects are injected afterwards.
      root.GetComponent<ProjectInstaller>()->InstallBindings(projectContainer_);
      projectContainer_.InjectGameObject(root);
    });
  } catch (const engine::di::CompositionError& e) {
    error = e.what();
    return false;
  }
  return true;
}

// The order matters: input comes first, then the engine's frame, then the checks on what that
// frame produced. After a composition error the function returns false before the launch step, so
// onLaunched is not called.
bool GameSession::Frame(double seconds, std::string& error) {
  // The bot or the script acts on what the last frame left, as a player's finger does. What the game does
  // at once in answer to the bot's presses is the game's (BotTime.h), not the bot's.
  const double botStarted = BotTime::WallSeconds();
  // Read once and kept, so that the start and the end of the measurement agree. If it were
  // switched on in between, the start would be 0 and the thread's whole processor time would be
  // added to the bot's.
  const bool botCpu = BotTime::MeasuringProcessorTime();
  const double botCpuStarted = botCpu ? BotTime::ThreadCpuSeconds() : 0.0;
  const double gameWallBefore = BotTime::GameWallSeconds();
  const double gameCpuBefore = BotTime::GameCpuSeconds();
  // The bot and the script wait for the launch step of an earlier frame, so they play on the world
  // and tiles that the options asked for.
  if (launched_ && mapManager_ != nullptr) {
    const double now = engine::Time::TimeSinceStart();
    if (autoPlayer_) autoPlayer_->Tick(*mapManager_, now, static_cast<float>(seconds));
    if (inputScript_) {
      if (Player* player = Player::Instance()) inputScript_->Tick(*player, now, &runtime_.System<engine::UiInput>());
    }
  }
  if (autoPlayerAds_) {
    // Ticked outside the launch condition above, because the consent that the launch gate waits
    // for has to be answered before there is a map.
    autoPlayerAds_->Tick(runtime_, engine::Time::TimeSinceStart());
    if (botCpu) botCpuSeconds_ += BotTime::ThreadCpuSeconds() - botCpuStarted - (BotTime::GameCpuSeconds() - gameCpuBefore);
    // What the game did in answer to a press is taken off: 5 ms on the clock, 3 ms of them the
    // game's, adds 2 ms to the bot.
    botSeconds_ += BotTime::WallSeconds() - botStarted - (BotTime::GameWallSeconds() - gameWallBefore);
  } else if (options_.headless || !options_.screenshot.empty()) {
    AnswerConsentUnattended();
  }
  if (options_.forceInterstitialAt && !interstitialForced_ && launched_ &&
      engine::Time::TimeSinceStart() >= *options_.forceInterstitialAt) {
    // Set before asking, so the request is made once in a run even when no interstitial could be
    // shown.
    interstitialForced_ = true;
    projectContainer_.Resolve<IAdsManager>().ForceDisplayInterstitial([](bool shown) {
      engine::Log::Info(std::string("[GameSession] The forced interstitial ") + (shown ? "was shown" : "could not show"));
    });
  }
  WatchAnalyticsOnceReady();
  runtime_.Frame(seconds);
  // The second call catches a sender that was initialised during this very frame, so that it is
  // watched before the next frame's input. After the first success both calls return at once.
  WatchAnalyticsOnceReady();
  // The ads kit makes its SDK wrapper when it starts, early in the loading scene.
  if (!adsKitWatched_) {
    // The flag takes the recorder's answer: while that is false, the attempt is repeated in the
    // next frame.
    if (auto* facade = projectContainer_.TryResolve<AdsKitFacade>()) adsKitWatched_ = recorder_->WatchAdsKit(*facade);
  }
  if (mapManager_ != nullptr) recorder_->Follow(*mapManager_);
  if (!compositionError_.empty()) {
    error = compositionError_;
    return false;
  }
  if (!launched_ && mapManager_ != nullptr && mapManager_->CurrentMap() != nullptr) {
    // The launcher has laid out the current world.
    launched_ = true;
    // The world is changed before tiles are opened, so that the hook works on the chosen world's
    // map, and onLaunched comes last so that it sees every option applied.
    if (options_.world) mapManager_->LoadWorld(*options_.world);
    unlockedByHook_ = UnlockTiles(*mapManager_, options_.unlockTiles);
    if (options_.unlockAds) gameContainer_->Resolve<IGameAdsManager>().UnlockAds();
    if (onLaunched) onLaunched();
  }
  return true;
}

// Called in each frame of a run without the bot that is headless or takes a screenshot. It does
// nothing until the dialog is up; without an answer such a run would wait at the launch gate.
void GameSession::AnswerConsentUnattended() {
  ZorvikConsentDialog* dialog = ZorvikConsentDialog::Current();
  if (dialog == nullptr || !dialog->IsShown()) return;
  engine::Log::Info("[GameSession] Nobody is at the screen to answer the consent dialog: it is declined");
  dialog->Decline();
}

// The sender takes listeners once the coordinator has initialised it, early in the loading scene.
void GameSession::WatchAnalyticsOnceReady() {
  if (analyticsWatched_) return;
  auto* sender = projectContainer_.TryResolve<IEventSender>();
  if (sender == nullptr || !sender->IsInitialized()) return;
  recorder_->WatchAnalytics(*sender);
  analyticsWatched_ = true;
  // The cast can fail when another kind of sender is bound; the listeners are attached by then and
  // only this log line is left out.
  if (const EventSender* events = eventSender()) {
    engine::Log::Info("[Analytics] Events go to " + events->EventUrl() + "; while that cannot be reached they wait in " +
                      events->OfflineFilePath());
  }
}

// The icons the interface draws by name: each currency (plain and curved) in its colour with its
// initial, the tool of each level with the level shown to the player, and the bubble behind them.
void GameSession::RegisterSprites() {
  auto& sprites = runtime_.System<engine::SpriteRegistry>();
  for (const CurrencySOImpl* currency : content_->AssetsOfType<CurrencySOImpl>()) {
    // The currency's name is the key the interface looks up. "Gold" would be registered as "Gold"
    // and "Gold_Curved", both labelled "G"; an empty name gives an empty label.
    const std::string& name = currency->CurrencyName();
    const std::string initial = name.empty() ? std::string() : name.substr(0, 1);
    sprites.Register(name, currency->color, initial);
    sprites.Register(name + "_Curved", currency->color, initial);
  }
  for (const ToolSO* tool : content_->AssetsOfType<ToolSO>()) {
    for (std::size_t level = 0; level < tool->upgrades.size(); ++level) {
      // The index counts upgrades from 0, so the first upgrade is labelled 2 and the second 3.
      sprites.Register(tool->upgrades[level].sprite, {0.42f, 0.47f, 0.55f, 1.0f}, std::to_string(level + 2));
    }
    if (!tool->handlebar.sprite.empty()) sprites.Register(tool->handlebar.sprite, {0.42f, 0.47f, 0.55f, 1.0f}, "H");
  }
  CurrencyIcons::Register(sprites, content_->AssetsOfType<CurrencySOImpl>());
  SkinIcons::Register(sprites, content_->AssetsOfType<PlayerSkinSO>());
  InterfaceIcons::Register(sprites);
  // The powerup kinds, each in the colour of its pickup.
  sprites.Register("Powerup_PLAYER_SPEED_UP", {0.25f, 0.8f, 1.0f, 1.0f}, ">>");
  sprites.Register("Powerup_TOOL_SIZE_UP", {1.0f, 0.62f, 0.2f, 1.0f}, "+");
  sprites.Register("Powerup_TOOL_STRENGTH_UP", {0.95f, 0.3f, 0.35f, 1.0f}, "!");
  sprites.Register("Powerup_TRAIN_SPEED_UP", {0.45f, 0.85f, 0.4f, 1.0f}, ">>");
  sprites.Register("Powerup_TRAIN_COLLECT_RESOURCES_UP", {0.75f, 0.5f, 0.95f, 1.0f}, "x2");
  sprites.Register("Bubble", {1, 1, 1, 1}, "");
  sprites.Register("JoystickBase", {1, 1, 1, 1}, "");
  sprites.Register("JoystickKnob", {1, 1, 1, 1}, "");
}

// Gives -1 both when there is no player and when the player has no tool holder yet.
int GameSession::ToolLevel() const {
  Player* player = Player::Instance();
  ToolHolder* toolHolder = player != nullptr ? player->GetToolHolder() : nullptr;
  return toolHolder != nullptr ? toolHolder->Level() : -1;
}

// Null while nothing is bound and also when the bound sender is of another type, so callers have
// to test the result.
EventSender* GameSession::eventSender() const {
  return dynamic_cast<EventSender*>(projectContainer_.TryResolve<IEventSender>());
}

// Analytics go first, while the runtime can still be used to deliver them. The preferences are
// saved after the runtime has quit, so they include what components store on quit; Drain then
// waits for the background writer, and the trace is flushed last to keep lines written during the
// shutdown.
void GameSession::Quit() {
  if (EventSender* sender = eventSender()) DeliverWaitingAnalytics(*sender, runtime_);
  runtime_.Quit();
  engine::platform::Preferences::Save();
  engine::platform::FileWriter::Drain();
  recorder_->Flush();
}

}  // namespace pellora::app
