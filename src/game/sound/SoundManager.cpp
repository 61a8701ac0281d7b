/*
 * Turns game events into effect voices and the character's position into one looping ambience
 * voice. Event handlers call Play, which checks the switch and the effect's rules before asking
 * the output for a voice. The follower component drives the ambience from its update and ends the
 * manager with the scene. Two flags gate the work: active_ is set at construction and cleared by
 * Shutdown, while on_ is the player's switch. Listen and Shutdown must name the events in the same
 * order.
 */
#include "game/sound/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"
#include "game/facilities/ToolUpgradeFacility.h"
#include "game/player/Player.h"
#include "game/player/PlayerSkinManager.h"
#include "game/powerups/PowerupManager.h"
#include "game/resources/Resource.h"
#include "game/resources/ResourceAnimation.h"
#include "game/sound/SoundBank.h"
#include "game/transport/CircuitTrain.h"
#include "game/transport/HubStation.h"
#include "game/unlock/UnlockZone.h"
#include "game/world/BiomeInfo.h"
#include "game/world/Map.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"

namespace pellora {

using engine::platform::Preferences;

// Counts unscaled time, so the checks go on when game time is slowed or stopped.
void SoundFollower::Update() {
  sinceCheck_ += engine::Time::UnscaledDeltaTime();
  if (sinceCheck_ < SoundManager::kBiomeCheckSeconds || manager == nullptr) return;
  sinceCheck_ = 0;
  manager->RetryAmbience();
  manager->FollowCharacter();
}

// The link is cut before Shutdown runs, so a later Update on this component finds no manager.
void SoundFollower::OnDestroy() {
  if (SoundManager* m = manager) {
    manager = nullptr;
    m->Shutdown();
  }
}

SoundManager::SoundManager(engine::audio::AudioOutput& output, MapManager* mapManager, PowerupManager* powerupManager,
                           engine::GameObject& host)
    : output_(&output), mapManager_(mapManager), powerupManager_(powerupManager) {
  // A missing preference counts as on.
  on_ = Preferences::GetInt(kSoundOnKey, 1) != 0;
  active_ = output.IsAudible();
  if (!active_) return;
  output.SetMuted(!on_);
  if (on_) MakeEffects();
  // Subscribes even when the switch is off, since Play refuses by itself; EnableSound then has no
  // events to hook up.
  Listen();
  auto* follower = host.AddComponent<SoundFollower>();
  follower->manager = this;
  follower_ = follower;
}

SoundManager::~SoundManager() { Shutdown(); }

// Reached from both the follower's OnDestroy and the destructor; the second call stops at the
// active_ test. The handlers capture this, so they must be removed before the manager goes.
void SoundManager::Shutdown() {
  if (SoundFollower* follower = follower_.Get()) follower->manager = nullptr;
  follower_.Reset();
  if (!active_) return;
  active_ = false;
  // In the order of Listen.
  std::size_t i = 0;
  // Pairs the i-th token with the i-th event named below. An event added to Listen needs its drop
  // at the same place, or later events would be given the wrong token.
  auto drop = [this, &i](auto& event) {
    if (i < tokens_.size()) event.Remove(tokens_[i]);
    ++i;
  };
  drop(Resource::OnAnyHitPart);
  drop(ResourceAnimation::OnAnyIconReachedCharacter);
  drop(UnlockZone::OnAnyZoneProgression);
  drop(Tile::OnAnyTileActivated);
  drop(ToolUpgradeFacility::OnAnyUpgradePaid);
  drop(CircuitTrain::OnAnyUpgradeBought);
  drop(PlayerSkinManager::OnSkinOwnedEvent);
  drop(HubStation::OnAnyTrainArrived);
  tokens_.clear();
  // Kept apart from tokens_ because the powerup manager may be null, in which case no token was
  // taken.
  if (PowerupManager* powerups = powerupManager_.Get()) powerups->OnPowerupTaken.Remove(powerupToken_);
  output_->Stop(ambienceVoice_);
  for (EffectState& state : effects_) {
    for (engine::audio::VoiceId voice : state.voices) output_->Stop(voice);
    state.voices.clear();
  }
  ambienceVoice_ = 0;
}

void SoundManager::Listen() {
  tokens_.push_back(Resource::OnAnyHitPart.Add([this](Resource&, const OnHitEvent&) { Play(SoundEffect::Chop); }));
  tokens_.push_back(ResourceAnimation::OnAnyIconReachedCharacter.Add([this] { Play(SoundEffect::Land); }));
  tokens_.push_back(UnlockZone::OnAnyZoneProgression.Add([this](UnlockZone&, const UnlockZoneProgression& p) {
    // A portion that brings a zone to 30 of 120 gives 0.25 and a pitch of 1.075; a full zone gives
    // 1.3. A target of zero counts as full, which avoids the division.
    const float progress = p.TargetAmount > 0 ? std::clamp(p.CurrentAmount / p.TargetAmount, 0.0f, 1.0f) : 1.0f;
    Play(SoundEffect::ZonePortion, 1.0f + kZoneRise * progress);
  }));
  tokens_.push_back(Tile::OnAnyTileActivated.Add([this](Tile&, bool isInitializing) {
    // Tiles activated while the map is being set up stay silent.
    if (!isInitializing) Play(SoundEffect::TileOpen);
  }));
  tokens_.push_back(ToolUpgradeFacility::OnAnyUpgradePaid.Add([this](ToolUpgradeFacility&, int) { Play(SoundEffect::Purchase); }));
  tokens_.push_back(CircuitTrain::OnAnyUpgradeBought.Add([this](CircuitTrain&, EUpgradeCircuit, int) { Play(SoundEffect::Purchase); }));
  tokens_.push_back(PlayerSkinManager::OnSkinOwnedEvent.Add([this] { Play(SoundEffect::Purchase); }));
  tokens_.push_back(HubStation::OnAnyTrainArrived.Add([this](HubStation&, Train&) { Play(SoundEffect::TrainArrival); }));
  if (PowerupManager* powerups = powerupManager_.Get()) {
    powerupToken_ = powerups->OnPowerupTaken.Add([this](PowerupType, int) { Play(SoundEffect::Powerup); });
  }
}

// Synthesises the effects together, once, so that Play never has to; switching sound off and on
// again reuses the buffers.
void SoundManager::MakeEffects() {
  if (effectsMade_) return;
  effectsMade_ = true;
  for (SoundEffect effect : kAllSoundEffects) {
    effects_[static_cast<std::size_t>(effect)].buffer = output_->Upload(SoundBank::MakeEffect(effect));
    ++clipsMade_;
  }
}

engine::audio::BufferId SoundManager::AmbienceBuffer(Ambience ambience) {
  engine::audio::BufferId& buffer = ambienceBuffers_[static_cast<std::size_t>(ambience)];
  // Zero means not made yet: a loop is synthesised when first needed and kept for later visits.
  if (buffer == 0) {
    buffer = output_->Upload(SoundBank::MakeAmbience(ambience));
    ++clipsMade_;
  }
  return buffer;
}

bool SoundManager::Play(SoundEffect effect, float pitch) {
  if (!active_ || !on_) return false;
  EffectState& state = effects_[static_cast<std::size_t>(effect)];
  const SoundEffectRules& rules = RulesOf(effect);
  const double now = engine::Time::UnscaledTime();
  if (now - state.lastStart < rules.minInterval) return false;
  // Finished voices are dropped first; otherwise they would count as copies and block the effect
  // for good.
  state.voices.erase(std::remove_if(state.voices.begin(), state.voices.end(),
                                    [this](engine::audio::VoiceId v) { return !output_->IsPlaying(v); }),
                     state.voices.end());
  if (static_cast<int>(state.voices.size()) >= rules.maxCopies) return false;
  const float variation = 1.0f + rules.pitchSpread * pitchNoise_.Next();
  const engine::audio::VoiceId voice = output_->Play(state.buffer, {.gain = rules.gain, .pitch = pitch * variation});
  if (voice == 0) return false;
  state.voices.push_back(voice);
  // Recorded only after a successful start, so a refused attempt does not delay the next one.
  state.lastStart = now;
  return true;
}

// While sound is off the choice is still remembered, and EnableSound starts that loop.
void SoundManager::SetAmbience(std::optional<Ambience> ambience) {
  if (ambience == ambience_) return;
  ambience_ = ambience;
  if (!active_ || !on_) return;
  output_->FadeTo(ambienceVoice_, 0, kAmbienceFadeSeconds, true);
  // Forgetting the old voice lets it fade on its own while the new loop rises. It also leaves 0
  // when there is no new ambience.
  ambienceVoice_ = 0;
  StartAmbienceVoice();
}

void SoundManager::StartAmbienceVoice() {
  if (!ambience_) return;
  // Starts at zero gain and is then faded up. If no voice is given, ambienceVoice_ stays 0, which
  // is the state RetryAmbience looks for.
  ambienceVoice_ = output_->Play(AmbienceBuffer(*ambience_), {.gain = 0, .loop = true});
  output_->FadeTo(ambienceVoice_, kAmbienceGain, kAmbienceFadeSeconds);
}

void SoundManager::RetryAmbience() {
  if (active_ && on_ && ambience_ && ambienceVoice_ == 0) StartAmbienceVoice();
}

void SoundManager::FollowCharacter() {
  if (!active_ || mapManager_ == nullptr) return;
  Player* player = Player::Instance();
  Map* map = mapManager_->CurrentMap();
  if (player == nullptr || map == nullptr) return;
  const engine::Transform& body = player->Pivot() != nullptr ? *player->Pivot() : player->transform();
  // The first unlocked tile in the cell with biome info decides; locked ones are passed over.
  for (const Tile* tile : map->TilesInCell(map->GetHexagonalPosition(body.position()))) {
    if (!tile->IsUnlocked() || tile->GetBiomeInfo() == nullptr) continue;
    SetAmbience(AmbienceOf(tile->GetBiomeInfo()->biomeType));
    return;
  }
  // Between tiles (a ride, a jump) the last biome keeps sounding.
}

void SoundManager::EnableSound() {
  if (on_) return;
  on_ = true;
  // Stored before the active_ test, so the switch is kept on a silent device too.
  Store();
  if (!active_) return;
  output_->SetMuted(false);
  // Does work only if the game began with sound off.
  MakeEffects();
  StartAmbienceVoice();
}

// Leaves ambience_ as it is, so EnableSound can bring back the same loop.
void SoundManager::DisableSound() {
  if (!on_) return;
  on_ = false;
  Store();
  if (!active_) return;
  output_->SetMuted(true);
  // Faded out by the mute first, then let go.
  output_->FadeTo(ambienceVoice_, 0, engine::audio::AudioOutput::kMuteFadeSeconds, true);
  ambienceVoice_ = 0;
}

void SoundManager::Store() {
  Preferences::SetInt(kSoundOnKey, on_ ? 1 : 0);
  Preferences::Save();
}

}  // namespace pellora
