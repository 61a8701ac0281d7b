/*
 * Fixed tables written as switches: playback limits and length for an effect, printable names, and
 * the ambient loop for a biome. SoundBank reads the length when it synthesises a clip, and
 * SoundManager reads the other rules each time it tries to start one. Nothing here changes after
 * it is built, and a value outside an enum gets a fallback instead of an error.
 */
#include "game/sound/SoundEffect.h"

namespace pellora {

const SoundEffectRules& RulesOf(SoundEffect effect) {
  // Levels are kept modest: every effect sounds over the ambience and several may overlap.
  static const SoundEffectRules kChop{0.8f, 2, 0.06f, 0.06f, 0.22};
  static const SoundEffectRules kLand{0.55f, 3, 0.05f, 0.08f, 0.14};
  static const SoundEffectRules kZonePortion{0.5f, 2, 0.07f, 0.03f, 0.12};
  // With one copy allowed, the 1.4 s length and not the 0.3 s interval decides when the next may
  // start.
  static const SoundEffectRules kTileOpen{0.75f, 1, 0.3f, 0.02f, 1.4};
  static const SoundEffectRules kPurchase{0.7f, 1, 0.15f, 0.03f, 0.6};
  static const SoundEffectRules kTrainArrival{0.65f, 1, 0.5f, 0.02f, 1.1};
  static const SoundEffectRules kPowerup{0.7f, 1, 0.3f, 0.02f, 0.8};
  switch (effect) {
    case SoundEffect::Chop:
      return kChop;
    case SoundEffect::Land:
      return kLand;
    case SoundEffect::ZonePortion:
      return kZonePortion;
    case SoundEffect::TileOpen:
      return kTileOpen;
    case SoundEffect::Purchase:
      return kPurchase;
    case SoundEffect::TrainArrival:
      return kTrainArrival;
    case SoundEffect::Powerup:
      return kPowerup;
  }
  // MakeEffect falls back to Land as well, so the rules and the samples still match.
  return kLand;
}

const char* ToString(SoundEffect effect) {
  switch (effect) {
    case SoundEffect::Chop:
      return "chop";
    case SoundEffect::Land:
      return "land";
    case SoundEffect::ZonePortion:
      return "zonePortion";
    case SoundEffect::TileOpen:
      return "tileOpen";
    case SoundEffect::Purchase:
      return "purchase";
    case SoundEffect::TrainArrival:
      return "trainArrival";
    case SoundEffect::Powerup:
      return "powerup";
  }
  return "unknown";
}

const char* ToString(Ambience ambience) {
  switch (ambience) {
    case Ambience::Meadow:
      return "meadow";
    case Ambience::Desert:
      return "desert";
    case Ambience::Snow:
      return "snow";
    case Ambience::Shore:
      return "shore";
    case Ambience::Sweets:
      return "sweets";
  }
  return "unknown";
}

// Biomes that share a loop give the same value, so walking from Sand to Western does not restart
// the wind.
Ambience AmbienceOf(BiomeType biome) {
  switch (biome) {
    case BiomeType::Sand:
    case BiomeType::Western:
      return Ambience::Desert;
    case BiomeType::Snow:
      return Ambience::Snow;
    case BiomeType::Island:
    case BiomeType::Swamp:
      return Ambience::Shore;
    case BiomeType::Chocolat:
    case BiomeType::Cake:
    case BiomeType::Burger:
    case BiomeType::Fruit:
    case BiomeType::Candy:
      return Ambience::Sweets;
    default:  // Forest, Hub, Greenland, Jungle and biomes without a loop of their own
      return Ambience::Meadow;
  }
}

}  // namespace pellora
