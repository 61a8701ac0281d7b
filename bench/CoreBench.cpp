// The engine core's frame costs: a scene of 10,000 objects that each update, and 10,000 sequences that
// wait and resume. Reports the time per frame and the heap allocations per frame (a frame in which
// nothing is created should allocate nothing).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/Runtime.h"

namespace {

using namespace engine;

struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += 90.0f * Time::DeltaTime(); }
};

struct Host : Component {};

Sequence EveryFrame(float* counter) {
  for (;;) {
    co_await NextFrame();
    *counter += 1;
  }
}

Sequence Periodic(float* counter, double period) {
  for (;;) {
    co_await Wait(period);
    *counter += 1;
  }
}

void Report(benchmark::State& state, long long allocations) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_FrameWith10kUpdates(benchmark::State& state) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("bench");
  for (int i = 0; i < 10000; ++i) scene.CreateGameObject("o")->AddComponent<Spinner>();
  runtime.Advance(2.0);  // starts, and the per-frame lists and tables settle
  long long before = bench::Allocations();
  for (auto _ : state) runtime.Frame(1.0 / 60);
  Report(state, bench::Allocations() - before);
}
BENCHMARK(BM_FrameWith10kUpdates)->Unit(benchmark::kMicrosecond);

void BM_Resume10kSequencesEveryFrame(benchmark::State& state) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("bench");
  float counter = 0;
  auto* host = scene.CreateGameObject("host")->AddComponent<Host>();
  for (int i = 0; i < 10000; ++i) host->StartSequence(EveryFrame(&counter));
  runtime.Advance(2.0);
  long long before = bench::Allocations();
  for (auto _ : state) runtime.Frame(1.0 / 60);
  Report(state, bench::Allocations() - before);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_Resume10kSequencesEveryFrame)->Unit(benchmark::kMicrosecond);

// 10,000 timed waits of 0.05 s to 1 s: each frame checks them all and resumes the few that are due.
void BM_Schedule10kTimedWaits(benchmark::State& state) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("bench");
  float counter = 0;
  for (int i = 0; i < 100; ++i) {
    auto* host = scene.CreateGameObject("host")->AddComponent<Host>();
    for (int j = 0; j < 100; ++j) host->StartSequence(Periodic(&counter, 0.05 + (i * 100 + j) % 20 * 0.05));
  }
  runtime.Advance(2.0);
  long long before = bench::Allocations();
  for (auto _ : state) runtime.Frame(1.0 / 60);
  Report(state, bench::Allocations() - before);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_Schedule10kTimedWaits)->Unit(benchmark::kMicrosecond);

// Starting and finishing sequences does allocate (the coroutine frame); shown for scale.
void BM_StartAndFinishASequence(benchmark::State& state) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("bench");
  auto* host = scene.CreateGameObject("host")->AddComponent<Host>();
  float counter = 0;
  for (auto _ : state) {
    SequenceHandle h = host->StartSequence(Periodic(&counter, 1));
    h.Stop();
  }
  runtime.Frame(1.0 / 60);
}
BENCHMARK(BM_StartAndFinishASequence);

}  // namespace

BENCHMARK_MAIN();
