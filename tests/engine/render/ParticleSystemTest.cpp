/*
 * Steps a particle system through simulated time without a window and compares its counts and
 * states with values worked out by hand. The fixture sets up an inactive object and then activates
 * it; its tests change what they need, advance the runtime and read the particles back. With no
 * randomness and a life of one second, rate times elapsed time predicts how many are alive.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

class ParticleSystemTest : public testing::Test {
 protected:
  ParticleSystem* Make(bool playOnAwake = true) {
    // Created inactive so that playOnAwake and the other settings are in place before
    // SetActive(true) can start the system.
    GameObject* o = scene.CreateGameObject("sparks", nullptr, false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->startLifetime = 1.0f;
    ps->randomness = 0;
    ps->emissionRate = 20;
    o->SetActive(true);
    return ps;
  }
  Runtime runtime;  // 60 frames a second, headless: the simulation runs in Update
  // Made by runtime, so runtime has to stay declared above it: members are initialised in
  // declaration order.
  Scene& scene = runtime.CreateScene("fx");
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheEndOfTheirLife) {
  ParticleSystem* ps = Make();
  EXPECT_TRUE(ps->isPlaying());
  runtime.Advance(0.5);
  EXPECT_NEAR(ps->particleCount(), 10, 1);
  runtime.Advance(2.0);
  EXPECT_NEAR(ps->particleCount(), 20, 1) << "steady state: rate times lifetime";
  for (const auto& p : ps->particles()) EXPECT_LT(p.age, p.lifetime);
}

TEST_F(ParticleSystemTest, BurstsStopAndNonLoopingSystemsEnd) {
  ParticleSystem* ps = Make(false);
  EXPECT_FALSE(ps->isPlaying());
  ps->emissionRate = 0;
  ps->burstCount = 30;
  ps->looping = false;
  ps->duration = 0.2f;
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 30) << "the burst comes at once";
  runtime.Advance(0.5);
  EXPECT_TRUE(ps->isPlaying()) << "emission is over but particles still live";
  EXPECT_FALSE(ps->isEmitting());
  runtime.Advance(0.6);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  ps->emissionRate = 50;
  ps->looping = true;
  ps->Play();
  runtime.Advance(0.3);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  const int alive = ps->particleCount();
  // The burst fires again on the second Play: 30 plus 50 * 0.3 = 15 gives about 45, so a count
  // above 30 shows that both sources ran.
  EXPECT_GT(alive, 30);
  runtime.Advance(0.1);
  EXPECT_LE(ps->particleCount(), alive) << "no new particles after Stop";
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanMaxParticles) {
  ParticleSystem* ps = Make();
  ps->maxParticles = 5;
  ps->Emit(100);
  // The rate alone would bring about ten more in this half second, and none of the five is old
  // enough to die and make room.
  runtime.Advance(0.5);
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheParticlesLife) {
  ParticleSystem* ps = Make(false);
  ps->startColor = {1, 0, 0, 1};
  ps->endColor = {0, 0, 1, 0};
  ps->startSize = 0.2f;
  ps->endSize = 1.0f;
  ps->startSpeed = 2;
  ps->coneAngle = 0;
  ps->gravity = {0, -10, 0};
  ps->transform().SetPosition({0, 5, 0});
  // Emit works on a system that was never played. Halfway through the life, size is 0.2 + 0.8 *
  // 0.5 = 0.6 and red has fallen from 1 to 0.5.
  ps->Emit(1);
  runtime.Advance(0.5);
  ASSERT_EQ(ps->particleCount(), 1);
  const auto& p = ps->particles()[0];
  EXPECT_NEAR(ps->ColorOf(p).r, 0.5f, 0.02f);
  EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 0.02f);
  EXPECT_NEAR(ps->SizeOf(p), 0.6f, 0.02f);
  // Straight up at 2 m/s against gravity: about 5 + 2t - 5t^2.
  EXPECT_NEAR(ps->WorldPositionOf(p).y, 5 + 2 * 0.5f - 5 * 0.25f, 0.05f);
  EXPECT_NEAR(ps->WorldPositionOf(p).x, 0, 1e-4f);
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingReplays) {
  ParticleSystem* ps = Make();
  runtime.Advance(0.5);
  ps->gameObject().SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->gameObject().SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
}

TEST(ParticleSystem, TheSameSeedGivesTheSameEffect) {
  auto run = [](std::uint32_t seed) {
    Runtime runtime;
    auto* ps = runtime.CreateScene("s").CreateGameObject("fx")->AddComponent<ParticleSystem>();
    ps->seed = seed;
    // Clears whatever may have started on creation, so that index 7 counts within the 20 particles
    // emitted next.
    ps->Stop(true);
    ps->Emit(20);
    runtime.Advance(0.2);
    return ps->particles()[7].position;
  };
  EXPECT_EQ(run(3), run(3));
  EXPECT_NE(run(3), run(4));
}

}  // namespace
}  // namespace engine
