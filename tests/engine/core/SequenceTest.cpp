/*
 * Tests coroutine sequences started on a component: waits on game time, real time, frames, fixed
 * steps and conditions, nesting, and the ways a sequence can end. StartSequence runs the body up
 * to its first suspension, and the frames driven by Advance resume it from there. Most coroutines
 * report through a Probe, where -1 means not resumed yet. They get it as a raw pointer, so it has
 * to outlive them.
 */
#include "engine/core/Sequence.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

struct Host : Component {};

struct Probe {
  std::vector<std::string> events;
  std::int64_t resumedFrame = -1;
  double resumedAt = -1;
  bool flag = false;
};

Sequence WaitOnce(Probe* p, double seconds) {
  co_await Wait(seconds);
  p->resumedFrame = Time::FrameCount();
  p->resumedAt = Time::TimeSinceStart();
}

Sequence WaitOnceRealtime(Probe* p, double seconds) {
  co_await WaitRealtime(seconds);
  p->resumedFrame = Time::FrameCount();
}

// Takes the name by value so that the coroutine frame owns it. A reference would dangle for b,
// whose temporary string is gone before the sequence is awaited.
Sequence Child(Probe* p, std::string name) {
  p->events.push_back(name + ":begin");
  co_await NextFrame();
  p->events.push_back(name + ":end");
}

Sequence Parent(Probe* p) {
  p->events.push_back("parent:begin");
  co_await Child(p, "a");
  auto second = Child(p, "b");
  co_await std::move(second);
  p->events.push_back("parent:end");
}

Sequence Forever(Probe* p) {
  // Holds a resource in its frame, so that a leak of the frame shows under ASan.
  auto owned = std::make_unique<std::string>("frame-owned");
  for (;;) {
    // The loop has no exit, so owned is freed only when the suspended frame itself is destroyed.
    co_await NextFrame();
    p->events.push_back(*owned);
  }
}

Sequence Stopper(SequenceHandle* victim) {
  co_await Wait(0.1);
  victim->Stop();
}

class SequenceTest : public ::testing::Test {
 protected:
  // Declared before runtime and so destroyed after it, which keeps the pointers held by sequences
  // valid as long as the runtime exists.
  Probe probe;
  Runtime runtime;
  Scene& scene = runtime.CreateScene("s");
  Host* host = scene.CreateGameObject("host")->AddComponent<Host>();
};

}  // namespace

TEST_F(SequenceTest, WaitResumesOnTheFirstFrameAtOrAfterItsTime) {
  // At 60 fps the third frame ends at 0.05 s of game time.
  host->StartSequence(WaitOnce(&probe, 0.05));
  runtime.Advance(2.0 / 60);
  EXPECT_EQ(probe.resumedFrame, -1);
  runtime.Advance(1.0 / 60);
  EXPECT_EQ(probe.resumedFrame, 3);
  EXPECT_NEAR(probe.resumedAt, 0.05, 1e-6);
}

TEST_F(SequenceTest, ZeroWaitStillYieldsAFrame) {
  runtime.Advance(1.0 / 60);
  host->StartSequence(WaitOnce(&probe, 0));
  // A wait that did not yield would already have set this inside StartSequence; instead it resumes
  // in the next frame, number 2.
  EXPECT_EQ(probe.resumedFrame, -1);
  runtime.Advance(1.0 / 60);
  EXPECT_EQ(probe.resumedFrame, 2);
}

TEST_F(SequenceTest, TimeScaleZeroPausesGameTimeButNotRealtime) {
  Probe real;
  host->StartSequence(WaitOnce(&probe, 0.5));
  host->StartSequence(WaitOnceRealtime(&real, 0.5));
  Time::SetTimeScale(0);
  // One second is 60 frames. Real time reaches 0.5 s at frame 30 while game time stands still;
  // with the scale back at 1, another 30 frames supply the 0.5 s, so the game-time wait ends at
  // frame 90.
  runtime.Advance(1.0);
  EXPECT_EQ(probe.resumedFrame, -1);
  EXPECT_EQ(real.resumedFrame, 30);
  Time::SetTimeScale(1);
  runtime.Advance(0.5);
  EXPECT_EQ(probe.resumedFrame, 90);
}

TEST_F(SequenceTest, NestedSequencesRunInsideTheirParent) {
  host->StartSequence(Parent(&probe));
  EXPECT_EQ(probe.events, (std::vector<std::string>{"parent:begin", "a:begin"}));
  runtime.Advance(1.0 / 60);
  runtime.Advance(1.0 / 60);
  // Each child waits one frame, and two frames are enough for everything: b begins in the frame
  // that ends a, and the parent ends in the frame that ends b.
  EXPECT_EQ(probe.events, (std::vector<std::string>{"parent:begin", "a:begin", "a:end", "b:begin", "b:end",
                                                    "parent:end"}));
  EXPECT_EQ(runtime.scheduler().RunningCount(), 0u);
}

TEST_F(SequenceTest, StopFromInsideAnotherSequence) {
  SequenceHandle victim = host->StartSequence(Forever(&probe));
  host->StartSequence(Stopper(&victim));
  runtime.Advance(0.1);
  std::size_t seen = probe.events.size();
  EXPECT_GT(seen, 0u);
  EXPECT_FALSE(victim.IsRunning());
  runtime.Advance(0.2);
  EXPECT_EQ(probe.events.size(), seen);
}

TEST_F(SequenceTest, ASequenceThatStopsItsOwnHostEndsCleanly) {
  struct SelfStopping {
    static Sequence Run(Host* h, Probe* p) {
      co_await NextFrame();
      // Stops the very sequence that is executing, so its frame has to stay valid until it next
      // suspends.
      h->StopAllSequences();
      p->events.push_back("after stop");  // runs on to the next suspension, which never resumes
      co_await NextFrame();
      p->events.push_back("never");
    }
  };
  host->StartSequence(SelfStopping::Run(host, &probe));
  runtime.Advance(0.1);
  EXPECT_EQ(probe.events, (std::vector<std::string>{"after stop"}));
}

TEST_F(SequenceTest, DestroyingTheHostEndsItsWaitingSequencesWithoutLeaks) {
  SequenceHandle handle = host->StartSequence(Forever(&probe));
  runtime.Advance(0.05);
  runtime.Destroy(&host->gameObject());
  // Destroy is deferred to the end of a frame, so this one frame carries it out.
  runtime.Advance(1.0 / 60);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(runtime.scheduler().RunningCount(), 0u);
}

TEST_F(SequenceTest, DeactivatingTheHostObjectEndsItsSequences) {
  SequenceHandle handle = host->StartSequence(Forever(&probe));
  // Ends the sequence within the call, with no frame needed.
  host->gameObject().SetActive(false);
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(SequenceTest, WaitUntilAndFixedSteps) {
  struct Waits {
    static Sequence Until(Probe* p) {
      co_await WaitUntil([p] { return p->flag; });
      p->events.push_back("until");
      co_await NextFixedStep();
      p->events.push_back(Time::InFixedStep() ? "in fixed step" : "outside");
    }
  };
  host->StartSequence(Waits::Until(&probe));
  runtime.Advance(0.1);
  EXPECT_TRUE(probe.events.empty());
  probe.flag = true;
  runtime.Advance(1.0 / 60);
  // Long enough for at least two fixed steps of 0.02 s, one of which resumes the sequence.
  runtime.Advance(0.05);
  EXPECT_EQ(probe.events, (std::vector<std::string>{"until", "in fixed step"}));
}

TEST_F(SequenceTest, AnExceptionEndsTheSequenceWithALogLine) {
  struct Throws {
    static Sequence Run() {
      co_await NextFrame();
      throw std::runtime_error("boom");
    }
  };
  LogCapture capture;
  SequenceHandle h = host->StartSequence(Throws::Run());
  runtime.Advance(0.05);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(capture.Contains(LogType::Error, "boom"));
}
