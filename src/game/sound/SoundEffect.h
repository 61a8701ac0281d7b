// The game's short sounds and its ambient loops, and how each effect may repeat: its level, how many
// copies of it may sound at once, how soon it may start again and how much its pitch varies from copy to
// copy (so that a run of chops does not grate). The sounds themselves are made by SoundBank.
#pragma once

#include <array>
#include <cstdint>

#include "game/world/BiomeType.h"

namespace pellora {

enum class SoundEffect : std::int32_t {
  Chop = 0,      // a tool hits a resource
  Land,          // a resource icon reaches the character
  ZonePortion,   // a portion paid into a zone lands there
  TileOpen,      // a tile opens in play
  Purchase,      // an upgrade or a skin is bought
  TrainArrival,  // a train pulls into its station
  Powerup,       // a powerup is taken
};
inline constexpr std::array<SoundEffect, 7> kAllSoundEffects{
    SoundEffect::Chop,     SoundEffect::Land,         SoundEffect::ZonePortion, SoundEffect::TileOpen,
    SoundEffect::Purchase, SoundEffect::TrainArrival, SoundEffect::Powerup};

// The soft loops under the game, one per kind of place; every biome sounds like one of them.
enum class Ambience : std::int32_t {
  Meadow = 0,  // wind in leaves and distant birds
  Desert,      // a warm, slow wind
  Snow,        // a cold, whistling wind
  Shore,       // waves rolling in
  Sweets,      // a soft, slow chord
};
inline constexpr std::array<Ambience, 5> kAllAmbiences{Ambience::Meadow, Ambience::Desert, Ambience::Snow,
                                                       Ambience::Shore, Ambience::Sweets};

struct SoundEffectRules {
  float gain;         // the voice's gain
  int maxCopies;      // copies that may sound at once
  float minInterval;  // seconds (unscaled) between two starts
  float pitchSpread;  // each copy's pitch is 1 ± up to this
  double seconds;     // the length of the synthesised sound
};

const SoundEffectRules& RulesOf(SoundEffect effect);
const char* ToString(SoundEffect effect);
const char* ToString(Ambience ambience);
// The loop of a biome; biomes added later sound like the meadow until they get their own.
Ambience AmbienceOf(BiomeType biome);

}  // namespace pellora
