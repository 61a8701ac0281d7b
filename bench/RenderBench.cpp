// The cost of drawing: a world-sized island (about 400 hex tiles, 1,500 trees and rocks, the character,
// 30 labels, the interface) at 1280 x 720, drawn by Mesa's software renderer on a private Xvfb when there
// is no display. Reports the frame time (GPU work included: each frame ends with glFinish and a swap),
// the draw calls, and the CPU cost of the batching that keeps them low.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BenchWindow.h"
#include "DemoIsland.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/MeshNames.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/VirtualDisplay.h"
#include "engine/render/Window.h"

namespace {

using namespace engine;

renderdemo::IslandOptions WorldSized() {
  renderdemo::IslandOptions o;
  o.rings = 11;  // 397 tiles
  o.trees = 1100;
  o.rocks = 400;
  o.labels = 30;
  return o;
}

void BM_DrawWorld(benchmark::State& state) {
  std::string why;
  Window* window = bench::SharedWindow(why, "render_bench");
  if (window == nullptr) {
    state.SkipWithError(("no display: " + why).c_str());
    return;
  }
  Runtime runtime;
  Scene& scene = runtime.CreateScene("bench");
  renderdemo::Island island = renderdemo::BuildIsland(runtime, scene, WorldSized());
  RendererSettings settings;
  settings.shadows = state.range(0) != 0;
  Renderer renderer(runtime, *window, settings);
  double angle = 0;
  auto frame = [&] {
    // The character walks a circle, so the camera and the shadow view move every frame.
    angle += 0.02;
    island.player->transform().SetPosition({6 * std::cos(angle), 0.6f, 6 * std::sin(angle)});
    runtime.Frame(1.0 / 60);
    glFinish();
    window->SwapBuffers();
  };
  for (int i = 0; i < 5; ++i) frame();
  double drawn = 0;
  for (auto _ : state) {
    frame();
    drawn += renderer.lastFrameStats().drawMilliseconds;
  }
  const RenderStats& stats = renderer.lastFrameStats();
  state.counters["tiles"] = island.tiles;
  state.counters["props"] = island.props;
  state.counters["instances"] = static_cast<double>(stats.instances);
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
  state.counters["renderer_draw_ms"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawWorld)->ArgName("shadows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The batching alone, without a window: what a frame costs the CPU when nothing moved, and when one
// object (the character) moved among 2,000.
void BM_InstanceBatcher(benchmark::State& state) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("bench");
  MeshLibrary library;
  const char* meshes[] = {MeshNames::kHexTile, MeshNames::kTreeConifer, MeshNames::kTreeRound,
                          MeshNames::kRock};
  std::vector<GameObject*> objects;
  for (int i = 0; i < 2000; ++i) {
    GameObject* o = scene.CreateGameObject("o");
    o->transform().SetPosition({static_cast<float>(i % 50), 0, static_cast<float>(i / 50)});
    o->AddComponent<MeshRenderer>()->SetMesh(meshes[i % 4]);
    objects.push_back(o);
  }
  RenderRegistry& registry = runtime.System<RenderRegistry>();
  InstanceBatcher batcher;
  batcher.Update(registry.meshRenderers(), registry.meshRenderersVersion(), library);
  const bool move = state.range(0) != 0;
  float x = 0;
  for (auto _ : state) {
    if (move) objects[7]->transform().SetPosition({x += 0.01f, 0, 0});
    auto result = batcher.Update(registry.meshRenderers(), registry.meshRenderersVersion(), library);
    benchmark::DoNotOptimize(result);
  }
  state.counters["draw_calls"] = batcher.drawCallCount();
}
BENCHMARK(BM_InstanceBatcher)->ArgName("one_moves")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
