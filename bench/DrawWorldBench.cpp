// Drawing the game itself: world 0 as the game composes it, with the bot playing (so the camera follows
// the character and the labels, flights and zones change), at 1280 x 720 under Mesa's software renderer
// on a private Xvfb when there is no display. Reports the frame time (game and drawing, each frame ends
// with glFinish and a swap) and the draw calls of the last frame.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "BenchWindow.h"
#include "GameSession.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Renderer.h"

namespace {

void BM_DrawWorld0WithTheBot(benchmark::State& state) {
  engine::Log::SetConsoleMinimum(engine::LogType::Error);
  std::string why;
  engine::Window* window = bench::SharedWindow(why, "draw_world_bench");
  if (window == nullptr) {
    state.SkipWithError(("no display: " + why).c_str());
    return;
  }
  const auto data = std::filesystem::temp_directory_path() / ("pellora-drawbench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  engine::platform::DataFolder::SetPersistentDataPath(data.string());
  pellora::app::Options options;
  options.autoplay = true;
  options.contentDir = PELLORA_CONTENT_DIR;
  auto session = std::make_unique<pellora::app::GameSession>();
  std::string error;
  if (!session->Start(options, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::RendererSettings rendererSettings;
  rendererSettings.shadows = state.range(0) != 0;
  // The benchmark draws each frame itself, so that the warm-up need not draw every one of its frames.
  rendererSettings.drawOnEndOfFrame = false;
  {
    engine::Renderer renderer(session->runtime(), *window, rendererSettings);
    const double dt = session->runtime().FrameDuration();
    auto frame = [&] {
      session->Frame(dt, error);
      renderer.Draw();
      glFinish();
      window->SwapBuffers();
    };
    // A minute of play first: several tiles open, zones and labels around. One frame a second of it is
    // drawn and presented (the buffers swapped, so the driver never holds a backlog of frames): under the
    // software renderer drawing all 3,600 would take minutes.
    for (int i = 0; i < 3600; ++i) {
      session->Frame(dt, error);
      if (i % 60 == 59) {
        renderer.Draw();
        window->SwapBuffers();
      }
    }
    for (int i = 0; i < 10; ++i) frame();
    for (auto _ : state) frame();
    const engine::RenderStats& stats = renderer.lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["instances"] = static_cast<double>(stats.instances);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
  session->Quit();
  session.reset();
  std::filesystem::remove_all(data);
}

}  // namespace

BENCHMARK(BM_DrawWorld0WithTheBot)->ArgName("shadows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);

BENCHMARK_MAIN();
