// The page's side of the sound: emscripten's OpenAL plays through one Web Audio context, which a browser
// lets make sound only after the player's first gesture (a tap, a click, a key). OpenAlAudioDevice hands
// its context here when it opens: the page then starts it on the first gesture (and again after the
// browser interrupts it), and suspends it while the page is hidden (the game's frames stop there, but
// Web Audio's loops would play on) and while the game's sound is switched off. Until the context runs,
// the device starts no sound, so that nothing piles up on a stopped clock to burst out at the first tap.
// The read-outs are for the page's test hook: what the browser itself says, not what the game asked for.
#pragma once

namespace engine::audio::web {

enum class ContextState { None, Suspended, Running, Interrupted, Closed };

// emscripten's OpenAL makes its Web Audio context itself, with the browser's default latency, which
// mixes in blocks of about 10 ms: a hundred wake-ups a second of a real-time thread beside the page's
// frames. Contexts made while this is held ask for the "playback" latency instead (blocks of about 20 ms
// or more, half the wake-ups and half the mixing cost); its sounds start that much later.
class PlaybackLatency {
 public:
  PlaybackLatency();
  ~PlaybackLatency();
  PlaybackLatency(const PlaybackLatency&) = delete;
  PlaybackLatency& operator=(const PlaybackLatency&) = delete;
};

// Watches the current OpenAL context as described above; again for a new context, never twice for one.
void WatchContext();
// While held (the game's sound is switched off) the context is suspended, gestures or not, so that a
// silent page mixes nothing; let go, it runs again if the page has been played.
void HoldSuspended(bool held);
ContextState State();
inline bool IsRunning() { return State() == ContextState::Running; }
const char* StateName(ContextState state);
// The master gain of the context's graph as Web Audio holds it (the listener gain); -1 without a context.
float OutputGain();
// The latency of the context's output as the browser reports it (baseLatency); -1 without a context.
float LatencySeconds();
// The loudest sample the context produced over its last 2048 frames, read from an analyser put on the
// master output the first time it is asked (so that a page nobody measures carries none); -1 without a
// context.
float OutputPeak();

}  // namespace engine::audio::web
