// How a tween repeats and how a rotation tween reads its end value; chosen with Tween::SetLoops and the
// rotation creators of Tween.
#pragma once

namespace engine {

// Restart: each loop plays from the start again; Yoyo: every other loop plays backwards; Incremental: each
// loop continues from where the last one ended (a turn of -90 degrees looped this way keeps turning).
enum class LoopType { Restart, Yoyo, Incremental };

// Fast: the shortest turn to that orientation; FastBeyond360: the Euler angles themselves are
// interpolated, so 3600 is ten turns; LocalAxisAdd / WorldAxisAdd: that much turn is added about the
// object's own or the world's axes.
enum class RotateMode { Fast, FastBeyond360, LocalAxisAdd, WorldAxisAdd };

}  // namespace engine
