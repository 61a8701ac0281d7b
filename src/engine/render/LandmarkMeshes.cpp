#include "engine/render/LandmarkMeshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshPlacing.h"

namespace engine {
namespace {

using namespace placing;

}  // namespace

Mesh LandmarkMeshes::Bridge() {
  MeshBuilder b;
  const glm::vec4 plank = VertexColor(0xB98552);
  const glm::vec4 plankDark = VertexColor(0x9C6B3E);
  const glm::vec4 post = VertexColor(0x6E4A2A);
  constexpr float kLength = 7.0f;
  constexpr float kWidth = 3.0f;
  constexpr float kDeck = 0.35f;  // the deck's top, a little above the ground
  // Planks across the way, alternating in shade, with a small gap between them.
  constexpr int kPlanks = 14;
  const float pitch = kLength / kPlanks;
  for (int i = 0; i < kPlanks; ++i) {
    const float z = -kLength * 0.5f + pitch * (static_cast<float>(i) + 0.5f);
    b.AddBox({kWidth, 0.12f, pitch * 0.88f}, i % 2 == 0 ? plank : plankDark, At(0, kDeck - 0.06f, z));
  }
  // Two beams under the planks, resting on a trestle at each end.
  for (float x : {-kWidth * 0.35f, kWidth * 0.35f})
    b.AddBox({0.22f, 0.2f, kLength}, post, At(x, kDeck - 0.22f, 0));
  for (float z : {-kLength * 0.5f + 0.3f, kLength * 0.5f - 0.3f})
    b.AddBox({kWidth, 0.25f, 0.3f}, post, At(0, 0.12f, z));
  // Rails: posts along each side and a bar over them.
  for (float x : {-kWidth * 0.5f + 0.1f, kWidth * 0.5f - 0.1f}) {
    for (int i = 0; i <= 4; ++i) {
      const float z = -kLength * 0.5f + 0.3f + (kLength - 0.6f) * static_cast<float>(i) / 4.0f;
      b.AddBox({0.14f, 0.9f, 0.14f}, post, At(x, kDeck + 0.45f, z));
    }
    b.AddBox({0.12f, 0.12f, kLength - 0.4f}, plankDark, At(x, kDeck + 0.92f, 0));
  }
  return b.Build();
}

Mesh LandmarkMeshes::Beacon() {
  MeshBuilder b;
  b.AddPrism(Prism(8, 1.1f, 0.95f, 0.5f, VertexColor(0x8F8A84), VertexColor(0xB9B3AA)));
  b.AddPrism(Prism(8, 0.6f, 0.4f, 3.2f, VertexColor(0xC9C3B8), VertexColor(0xE0DAD0)), At(0, 0.5f, 0));
  b.AddPrism(Prism(8, 0.45f, 0.75f, 0.4f, VertexColor(0x5C5650), VertexColor(0x3A3632)), At(0, 3.7f, 0));
  PrismOptions flame;
  flame.sides = 6;
  flame.bottomRadius = 0.55f;
  flame.topRadius = 0.0f;
  flame.height = 0.9f;
  flame.sideColor = flame.topColor = VertexColor(0xF4A340);
  b.AddPrism(flame, At(0, 4.1f, 0));
  PrismOptions core = flame;
  core.bottomRadius = 0.3f;
  core.height = 0.6f;
  core.sideColor = core.topColor = VertexColor(0xFFE27A);
  b.AddPrism(core, At(0, 4.12f, 0));
  return b.Build();
}

}  // namespace engine
