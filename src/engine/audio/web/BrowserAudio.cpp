#include "engine/audio/web/BrowserAudio.h"

#include <emscripten/emscripten.h>

namespace engine::audio::web {
namespace {

// emscripten's OpenAL keeps its contexts in AL: AL.currentCtx.audioCtx is the Web Audio context,
// AL.currentCtx.gain the master gain node that every source's gain node feeds.
//
// A browser grants its "user activation" on the release of a finger (touchend, pointerup), a click, a
// mouse button or a key going down; resume() before the first one is refused. So every gesture of that
// kind tries until the context runs, and the listeners stay off while it does. A touchstart alone
// (emscripten's own resume, which gives up after the first one) does not count. Once the page has been
// played, it may start again without a new gesture (shown again, sound switched back on).
EM_JS(void, pellora_audio_watch, (), {
  var ctx = (typeof AL !== 'undefined' && AL.currentCtx) ? AL.currentCtx : null;
  if (!ctx || ctx.pelloraWatch) return;
  var audio = ctx.audioCtx;
  var gestures = ['touchend', 'pointerup', 'pointerdown', 'mousedown', 'keydown', 'click'];
  var hidden = false;
  var held = false;
  var listening = false;
  function start() {
    if (hidden || held || audio.state === 'running' || audio.state === 'closed') return;
    var activation = navigator.userActivation;
    if (activation && !activation.hasBeenActive) return;
    audio.resume().catch(function() {});
  }
  function listen(on) {
    if (on === listening) return;
    listening = on;
    gestures.forEach(function(name) {
      if (on) window.addEventListener(name, start, true);
      else window.removeEventListener(name, start, true);
    });
  }
  audio.addEventListener('statechange', function() {
    listen(!held && audio.state !== 'running' && audio.state !== 'closed');
  });
  listen(audio.state !== 'running');
  // A hidden page draws no frames, so the game stops; its loops would play on without this.
  document.addEventListener('visibilitychange', function() {
    if (audio.state === 'closed') return;
    hidden = document.visibilityState === 'hidden';
    if (hidden) {
      if (audio.state === 'running') audio.suspend().catch(function() {});
    } else {
      start();
    }
  });
  ctx.pelloraWatch = {
    // Held: the game's sound is off; the context rests (no mixing at all) until it is let go.
    hold: function(on) {
      if (on === held) return;
      held = on;
      if (held) {
        listen(false);
        if (audio.state === 'running') audio.suspend().catch(function() {});
      } else {
        listen(audio.state !== 'running' && audio.state !== 'closed');
        start();
      }
    }
  };
});

EM_JS(void, pellora_audio_hold, (int held), {
  if (typeof AL === 'undefined' || !AL.currentCtx || !AL.currentCtx.pelloraWatch) return;
  AL.currentCtx.pelloraWatch.hold(held !== 0);
});

// For the time it is held, window.AudioContext makes contexts with the "playback" latency hint unless
// the caller gives one; a browser that refuses the hint gets the caller's options alone.
EM_JS(void, pellora_audio_latency_begin, (), {
  var Original = window.AudioContext || window.webkitAudioContext;
  if (!Original || Module['pelloraAudioContext']) return;
  Module['pelloraAudioContext'] = { original: Original, had: window.AudioContext };
  var Hinted = function(options) {
    var hinted = Object.assign({ latencyHint: 'playback' }, options || {});
    try {
      return new Original(hinted);
    } catch (e) {
      return options ? new Original(options) : new Original();
    }
  };
  Hinted.prototype = Original.prototype;
  window.AudioContext = Hinted;
});

EM_JS(void, pellora_audio_latency_end, (), {
  var saved = Module['pelloraAudioContext'];
  if (!saved) return;
  window.AudioContext = saved.had;
  delete Module['pelloraAudioContext'];
});

EM_JS(int, pellora_audio_state, (), {
  if (typeof AL === 'undefined' || !AL.currentCtx) return 0;
  switch (AL.currentCtx.audioCtx.state) {
    case 'running': return 2;
    case 'interrupted': return 3;
    case 'closed': return 4;
    default: return 1;
  }
});

EM_JS(float, pellora_audio_gain, (), {
  if (typeof AL === 'undefined' || !AL.currentCtx) return -1;
  return AL.currentCtx.gain.gain.value;
});

EM_JS(float, pellora_audio_latency, (), {
  if (typeof AL === 'undefined' || !AL.currentCtx) return -1;
  var latency = AL.currentCtx.audioCtx.baseLatency;
  return typeof latency === 'number' ? latency : -1;
});

EM_JS(float, pellora_audio_peak, (), {
  if (typeof AL === 'undefined' || !AL.currentCtx) return -1;
  var ctx = AL.currentCtx;
  if (!ctx.pelloraAnalyser) {
    ctx.pelloraAnalyser = ctx.audioCtx.createAnalyser();
    ctx.pelloraAnalyser.fftSize = 2048;
    ctx.pelloraSamples = new Float32Array(2048);
    ctx.gain.connect(ctx.pelloraAnalyser);
  }
  var samples = ctx.pelloraSamples;
  ctx.pelloraAnalyser.getFloatTimeDomainData(samples);
  var peak = 0;
  for (var i = 0; i < samples.length; ++i) peak = Math.max(peak, Math.abs(samples[i]));
  return peak;
});

}  // namespace

PlaybackLatency::PlaybackLatency() { pellora_audio_latency_begin(); }

PlaybackLatency::~PlaybackLatency() { pellora_audio_latency_end(); }

void WatchContext() { pellora_audio_watch(); }

void HoldSuspended(bool held) { pellora_audio_hold(held ? 1 : 0); }

ContextState State() {
  switch (pellora_audio_state()) {
    case 1:
      return ContextState::Suspended;
    case 2:
      return ContextState::Running;
    case 3:
      return ContextState::Interrupted;
    case 4:
      return ContextState::Closed;
    default:
      return ContextState::None;
  }
}

const char* StateName(ContextState state) {
  switch (state) {
    case ContextState::None:
      return "none";
    case ContextState::Suspended:
      return "suspended";
    case ContextState::Running:
      return "running";
    case ContextState::Interrupted:
      return "interrupted";
    case ContextState::Closed:
      return "closed";
  }
  return "none";
}

float OutputGain() { return pellora_audio_gain(); }

float LatencySeconds() { return pellora_audio_latency(); }

float OutputPeak() { return pellora_audio_peak(); }

}  // namespace engine::audio::web
