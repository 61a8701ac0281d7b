/*
 * Builds a whole demo scene from a seed and a few options: hex tiles first, then the props that
 * stand on them, the fixed house, station and character, zone labels, effects, cameras and the
 * interface. The tiles go into a list with their surface point and biome, and trees, rocks and
 * crops pick their places from it. One random generator feeds tiles, trees and rocks in turn, so
 * an added or removed draw changes everything drawn after it. Sprites are registered at the start
 * because later texts and images refer to them by name. The caller gets pointers to the player and
 * cameras, which the scene created.
 */
#include "DemoIsland.h"

#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshNames.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace renderdemo {

using namespace engine;

namespace {

// Unpacks 0xRRGGBB into channels from 0 to 1: 0x8EC456 gives 142, 196 and 86 over 255, about 0.56,
// 0.77 and 0.34.
glm::vec4 Rgb(std::uint32_t rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// A small deterministic generator: the island looks the same on every run.
class Random {
 public:
  // A zero state would stay zero through every shift and xor, so seed 0 becomes 1.
  explicit Random(std::uint32_t seed) : state_(seed != 0 ? seed : 1) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Takes the low 24 bits and divides by 2 to the 24th. A float holds such a value exactly, so
    // the result can be 0 but stays below 1.
    return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x1000000);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
  // Gives an index from 0 to n - 1; with n = 4, a draw of 0.6 becomes 2.4 and so 2. n must be at
  // least 1, since 0 would give -1, which is why the callers test their lists for emptiness first.
  int Below(int n) { return std::min(n - 1, static_cast<int>(Next() * static_cast<float>(n))); }

 private:
  std::uint32_t state_;
};

enum class Biome { Meadow, Forest, Rocky, Sand, Field };

struct Tile {
  glm::vec3 top;  // centre of the tile's surface
  Biome biome;
};

glm::vec4 BiomeColor(Biome b) {
  switch (b) {
    case Biome::Meadow:
      return Rgb(0x8EC456);
    case Biome::Forest:
      return Rgb(0x6AAA4E);
    case Biome::Rocky:
      return Rgb(0xA39E92);
    case Biome::Sand:
      return Rgb(0xE6D195);
    case Biome::Field:
      return Rgb(0xC9B866);
  }
  return Rgb(0xFFFFFF);
}

// The position, yaw in degrees and scale are local to the parent. Callers that need an uneven
// scale or another rotation overwrite it on the returned object.
GameObject* Prop(Scene& scene, GameObject* parent, const char* mesh, glm::vec3 position, float yaw,
                 float scale, glm::vec4 color = glm::vec4(1)) {
  GameObject* o = scene.CreateGameObject(mesh, parent);
  o->transform().SetLocalPosition(position);
  o->transform().SetLocalEulerAngles({0, yaw, 0});
  o->transform().SetLocalScale(glm::vec3(scale));
  auto* r = o->AddComponent<MeshRenderer>();
  r->SetMesh(mesh);
  r->SetColor(color);
  return o;
}

RectTransform* Rect(Scene& scene, GameObject* parent, const char* name, glm::vec2 anchorMin,
                    glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  GameObject* o = scene.CreateGameObject(name, parent);
  auto* r = o->AddComponent<RectTransform>();
  r->SetAnchors(anchorMin, anchorMax);
  r->pivot = pivot;
  r->SetAnchoredPosition(position);
  r->SetSizeDelta(size);
  return r;
}

Text* Label(Scene& scene, GameObject* parent, const std::string& text, float size, Alignment alignment) {
  // Anchors at opposite corners with zero size make the label fill its parent, so the parent's
  // rectangle decides where the text is aligned.
  RectTransform* r = Rect(scene, parent, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* t = r->gameObject().AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->alignment = alignment;
  return t;
}

// Ring and disc share one position, and both need the transparent material because their colours
// have an alpha below 1.
void AddZoneLabel(Scene& scene, GameObject* parent, glm::vec3 position, const std::string& text) {
  GameObject* ring = Prop(scene, parent, MeshNames::kZoneMarker, position, 0, 1.6f, Rgb(0xFFFFFF, 0.85f));
  ring->GetComponent<MeshRenderer>()->SetMaterial(MeshMaterial::Transparent);
  GameObject* disc = Prop(scene, parent, MeshNames::kZoneDisk, position, 0, 1.3f, Rgb(0xFFFFFF, 0.25f));
  disc->GetComponent<MeshRenderer>()->SetMaterial(MeshMaterial::Transparent);
  GameObject* canvasObject = scene.CreateGameObject("ZoneLabel", parent);
  canvasObject->transform().SetLocalPosition(position + glm::vec3(0, 1.6f, 0));
  // At this scale the 360 by 90 canvas measures 3.6 by 0.9 units in the world, under a parent of
  // scale 1.
  canvasObject->transform().SetLocalScale(glm::vec3(0.01f));
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->rectTransform()->SetSizeDelta({360, 90});  // the canvas adds its rectangle when it wakes
  canvasObject->AddComponent<Billboard>();
  Label(scene, canvasObject, text, 60, Alignment::MiddleCenter);
}

void BuildInterface(Scene& scene) {
  GameObject* root = scene.CreateGameObject("Interface");
  root->AddComponent<Canvas>();
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  const char* counters[] = {"<sprite name=Wood> 1.2K", "<sprite name=Stone> 340", "<sprite name=Coin> 85"};
  for (int i = 0; i < 3; ++i) {
    // Panels hang from the top left corner at y -24, -86 and -148; each is 52 high, so the step of
    // 62 leaves a gap of 10.
    RectTransform* panel = Rect(scene, root, "Counter", {0, 1}, {0, 1}, {0, 1},
                                {24, -24 - 62 * static_cast<float>(i)}, {210, 52});
    panel->gameObject().AddComponent<Image>()->SetColor(Rgb(0x1E2A38, 0.55f));
    Text* t = Label(scene, &panel->gameObject(), counters[i], 34, Alignment::MiddleLeft);
    // Moves only the text's left edge in, away from the panel's border.
    t->rectTransform()->SetOffsetMin({14, 0});
  }
  // A powerup timer: a coin-coloured disc emptying clockwise.
  RectTransform* timer = Rect(scene, root, "Timer", {1, 1}, {1, 1}, {1, 1}, {-28, -28}, {84, 84});
  auto* back = timer->gameObject().AddComponent<Image>();
  back->SetColor(Rgb(0x1E2A38, 0.45f));
  back->sprite = "Ring";
  // Stretched over the 84 wide timer with a size of -10, the fill is 74 wide and leaves a rim of 5
  // on each side.
  RectTransform* fill =
      Rect(scene, &timer->gameObject(), "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
  auto* image = fill->gameObject().AddComponent<Image>();
  image->sprite = "Speed";
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Radial360;
  image->fillOrigin = 2;
  image->SetFillAmount(0.7f);
  RectTransform* hint = Rect(scene, root, "Hint", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {700, 44});
  // The escaped bytes are the UTF-8 form of a middle dot.
  Label(scene, &hint->gameObject(), "Arrow keys walk  <color=#FFD36B>\xc2\xb7</color>  Esc quits", 24,
        Alignment::MiddleCenter);
}

}  // namespace

Island BuildIsland(Runtime& runtime, Scene& scene, const IslandOptions& o) {
  Island island;
  Random random(o.seed);
  auto& sprites = runtime.System<SpriteRegistry>();
  sprites.Register("Wood", Rgb(0xA8683A), "W");
  sprites.Register("Stone", Rgb(0x8D96A0), "S");
  sprites.Register("Coin", Rgb(0xF2B531), "C", Rgb(0x5A3D00));
  sprites.Register("Speed", Rgb(0x4FC3F7), "S");
  sprites.Register("Ring", Rgb(0xFFFFFF), "");

  GameObject* sunObject = scene.CreateGameObject("Sun");
  sunObject->transform().SetEulerAngles({50, 75, 0});
  sunObject->AddComponent<Light>();

  GameObject* world = scene.CreateGameObject("World");
  GameObject* sea = Prop(scene, world, MeshNames::kPlane, {0, -1.0f, 0}, 0, 1.0f, Rgb(0x58B4DA));
  // Replaces the even scale set by Prop, to spread the plane far past the island without scaling
  // its height.
  sea->transform().SetLocalScale({900, 1, 900});
  sea->GetComponent<MeshRenderer>()->SetCastShadows(false);

  // Pointy-topped hexes on axial coordinates; the centre tiles stand a step higher.
  const float r = o.tileRadius;
  std::vector<Tile> tiles;
  for (int q = -o.rings; q <= o.rings; ++q) {
    // These bounds keep q + s within the rings too, which cuts the square of coordinates down to a
    // hexagon. With one ring, q = -1 allows s from 0 to 1, q = 0 allows -1 to 1 and q = 1 allows
    // -1 to 0: seven tiles.
    for (int s = std::max(-o.rings, -q - o.rings); s <= std::min(o.rings, -q + o.rings); ++s) {
      // The hex distance from the centre: q = 2, s = -1 gives the largest of 2, 1 and 1, so ring
      // 2.
      const int ring = std::max({std::abs(q), std::abs(s), std::abs(q + s)});
      // With a radius of 4, a step in q moves 6.93 along x; a step in s moves 3.46 along x and 6
      // along z.
      glm::vec3 centre(r * std::sqrt(3.0f) * (static_cast<float>(q) + static_cast<float>(s) * 0.5f), 0,
                       r * 1.5f * static_cast<float>(s));
      Biome biome = Biome::Meadow;
      // Drawn once for every tile, whatever branch follows, so changing the biome rules leaves the
      // later random numbers as they were.
      float noise = random.Next();
      // The shore is decided first, so the sectors below apply to inner tiles only. Angles are in
      // radians around the centre: above 1.2 is roughly 69 to 180 degrees, below -1.6 roughly -92
      // to -180.
      if (ring == o.rings) {
        biome = noise < 0.8f ? Biome::Sand : Biome::Meadow;
      } else if (ring >= 1 && std::atan2(centre.z, centre.x) > 1.2f && noise < 0.85f) {
        biome = Biome::Forest;
      } else if (ring >= 2 && std::atan2(centre.z, centre.x) < -1.6f && noise < 0.8f) {
        biome = Biome::Rocky;
      } else if (ring >= 1 && noise < 0.18f) {
        biome = Biome::Field;
      }
      // The test for the inner tiles comes first, so they stand at 0.6 even when ring 1 is also
      // the shore.
      const float height = ring <= 1 ? 0.6f : (ring == o.rings ? -0.35f : 0.0f);
      centre.y = height;
      GameObject* tile = Prop(scene, world, MeshNames::kHexTile, centre, 0, 1, BiomeColor(biome));
      tile->SetName("Tile");
      // The vertical scale grows by as much as the tile is raised: 2.0 for the inner tiles, 1.4
      // for those between and 1.05 on the shore.
      tile->transform().SetLocalScale({r, 1.4f + height, r});
      tiles.push_back({centre, biome});
    }
  }
  island.tiles = static_cast<int>(tiles.size());

  auto pointOn = [&](const Tile& t, float margin) {
    float a = random.Range(0, 6.2831853f);
    // The square root spreads points evenly over the disc; a plain draw would crowd them at the
    // centre. With a radius of 4 and a margin of 0.6 the distance stays below 2.6, inside the
    // hexagon, whose edges are 3.46 away. The margin must stay below 0.8 of the radius.
    float d = std::sqrt(random.Next()) * (r * 0.8f - margin);
    return t.top + glm::vec3(std::cos(a) * d, 0, std::sin(a) * d);
  };
  // Returns pointers into the tile list, which are valid only because no tile is added after this
  // point.
  auto tilesOf = [&](std::initializer_list<Biome> kinds) {
    std::vector<const Tile*> out;
    for (const Tile& t : tiles) {
      for (Biome k : kinds) {
        if (t.biome == k) out.push_back(&t);
      }
    }
    return out;
  };
  const auto woods = tilesOf({Biome::Forest});
  const auto meadows = tilesOf({Biome::Meadow, Biome::Forest});
  const auto rocky = tilesOf({Biome::Rocky, Biome::Sand, Biome::Meadow});
  const char* treeKinds[] = {MeshNames::kTreeConifer, MeshNames::kTreeConiferTall, MeshNames::kTreeRound,
                             MeshNames::kTreeRoundSmall};
  for (int i = 0; i < o.trees; ++i) {
    // Two trees in three go to the forest when there is one. The rest draw from the meadow list,
    // which holds forest tiles as well.
    const auto& from = (i % 3 != 0 && !woods.empty()) ? woods : meadows;
    if (from.empty()) break;
    const Tile& t = *from[static_cast<std::size_t>(random.Below(static_cast<int>(from.size())))];
    // The first two kinds are conifers for forest tiles, the last two round trees for other
    // ground, so the order of treeKinds matters.
    const char* kind = treeKinds[t.biome == Biome::Forest ? random.Below(2) : 2 + random.Below(2)];
    glm::vec4 tint(random.Range(0.88f, 1.08f), random.Range(0.92f, 1.06f), random.Range(0.85f, 1.0f), 1);
    Prop(scene, world, kind, pointOn(t, 0.6f), random.Range(0, 360), random.Range(0.8f, 1.25f), tint);
  }
  for (int i = 0; i < o.rocks; ++i) {
    if (rocky.empty()) break;
    const Tile& t = *rocky[static_cast<std::size_t>(random.Below(static_cast<int>(rocky.size())))];
    // Every fourth rock is a large one, starting with the first.
    Prop(scene, world, i % 4 == 0 ? MeshNames::kRockLarge : MeshNames::kRock, pointOn(t, 0.8f),
         random.Range(0, 360), random.Range(0.7f, 1.3f));
  }
  island.props = o.trees + o.rocks;
  for (const Tile* t : tilesOf({Biome::Field})) {
    for (int k = 0; k < 6; ++k) {
      // For k = 4 this gives column 1 and row 1, so an offset of 0 along x and 0.65 along z; the
      // block is centred on the tile.
      const int column = k % 3, row = k / 3;  // two rows of three
      glm::vec3 p = t->top + glm::vec3((static_cast<float>(column) - 1) * 1.3f, 0,
                                       (static_cast<float>(row) - 0.5f) * 1.3f);
      Prop(scene, world, MeshNames::kCrop, p, 0, 1.3f);
    }
  }

  // A house, and a station with a short line and its train on the first ring.
  const glm::vec3 base(0, 0.6f, 0);
  Prop(scene, world, MeshNames::kBuilding, base + glm::vec3(-4.5f, 0, 4.0f), 200, 1.4f);
  // The centre of the tile at q = 1, s = 0, one hex width from the middle.
  const glm::vec3 stationAt(r * std::sqrt(3.0f), 0.6f, 0.0f);
  Prop(scene, world, MeshNames::kStation, stationAt + glm::vec3(0, 0, 2.6f), 90, 1.0f);
  // Thirteen pieces one unit apart, from z -6 to 6. The train below uses the same x offset of
  // -1.2, which keeps it on the rails.
  for (int k = -6; k <= 6; ++k) {
    Prop(scene, world, MeshNames::kTrack, stationAt + glm::vec3(-1.2f, 0, static_cast<float>(k)), 0, 1.0f);
  }
  GameObject* loco =
      Prop(scene, world, MeshNames::kLocomotive, stationAt + glm::vec3(-1.2f, 0, 1.5f), 0, 1.0f);
  Prop(scene, world, MeshNames::kWagon, stationAt + glm::vec3(-1.2f, 0, -0.9f), 0, 1.0f, Rgb(0xE0C9A0));
  Prop(scene, world, MeshNames::kWagon, stationAt + glm::vec3(-1.2f, 0, -2.9f), 0, 1.0f, Rgb(0xB5D99C));

  // The character, at the centre, turned a little toward the camera.
  GameObject* player = scene.CreateGameObject("Player", world);
  player->transform().SetLocalPosition(base + glm::vec3(1.0f, 0, -1.0f));
  player->transform().SetLocalEulerAngles({0, 200, 0});
  // Body, head and axe are children and take on this scale: the axe's offset of 0.27 becomes about
  // 0.43 in the world.
  player->transform().SetLocalScale(glm::vec3(1.6f));
  for (const char* part : {MeshNames::kCharacterBody, MeshNames::kCharacterHead}) {
    GameObject* o2 = scene.CreateGameObject(part, player);
    o2->AddComponent<MeshRenderer>()->SetMesh(part);
  }
  GameObject* axe = Prop(scene, player, MeshNames::kAxe, {0.27f, 0.36f, 0.04f}, 0, 1.0f);
  axe->transform().SetLocalEulerAngles({60, 0, 0});
  island.player = player;

  // Zone rings with their objective labels, toward the next tiles.
  const char* labels[] = {"<size=125%>12</size>/40<sprite name=Wood>",
                          "<size=125%>3</size>/25<sprite name=Stone>",
                          "<size=125%>150</size>/300<sprite name=Coin>"};
  for (int i = 0; i < o.labels; ++i) {
    // Spreads the labels evenly around the circle, 60 degrees apart for six of them, starting at
    // 0.6 radians.
    const float a = 0.6f + 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(o.labels, 1));
    // With a radius of 4 the distances cycle through 6.4, 13.2 and 20.
    const float d = r * (1.6f + 1.7f * static_cast<float>(i % 3));
    glm::vec3 p(std::cos(a) * d, 0, std::sin(a) * d);
    // Within 2.5 radii the ring sits at the height of the inner tiles, otherwise at ground level.
    // Of the distances above, only the nearest is raised.
    p.y = glm::length(glm::vec2(p.x, p.z)) < r * 2.5f ? 0.6f : 0.0f;
    AddZoneLabel(scene, world, p, labels[i % 3]);
  }

  if (o.effects) {
    // A child of the locomotive, so its position is counted from there and it follows if the
    // engine moves.
    GameObject* smoke = scene.CreateGameObject("Smoke", loco);
    smoke->transform().SetLocalPosition({0, 1.6f, 0.85f});
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->emissionRate = 12;
    ps->startLifetime = 2.2f;
    ps->startSpeed = 1.2f;
    ps->startSize = 0.35f;
    ps->endSize = 1.1f;
    ps->coneAngle = 12;
    ps->startColor = Rgb(0xF4F4F4, 0.8f);
    // Ends at zero alpha, so a particle fades out rather than vanishing at the end of its life.
    ps->endColor = Rgb(0xDDE3EA, 0.0f);
    ps->gravity = {0.4f, 0.2f, 0};
    GameObject* path = scene.CreateGameObject("Path", world);
    auto* line = path->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.35f;
    line->startColor = line->endColor = Rgb(0xFFF3C4, 0.9f);
    std::vector<glm::vec3> points;
    for (int k = 0; k <= 16; ++k) {
      // Seventeen points along an arc from -0.6 to 1.0 radians, both ends included. Their height
      // of 0.64 keeps the line just above the inner tiles' surface at 0.6.
      float a = -0.6f + 1.6f * static_cast<float>(k) / 16.0f;
      points.emplace_back(std::cos(a) * r * 1.2f, 0.64f, std::sin(a) * r * 1.2f - 3.0f);
    }
    line->SetPositions(points);
  }

  GameObject* cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 38;
  camera->fogStart = 45;
  camera->fogEnd = 160;
  cameraObject->AddComponent<CameraBrain>();
  island.camera = cameraObject;
  GameObject* vcamObject = scene.CreateGameObject("Follow Camera");
  auto* vcam = vcamObject->AddComponent<VirtualCamera>();
  vcam->follow = player;
  // Places the camera 17 above the player and 27 back along z. It aims one unit above the player's
  // origin, not at the feet.
  vcam->followOffset = {0, 17, -27};
  vcam->lookAt = player;
  vcam->lookAtOffset = {0, 1.0f, 0};
  // The same angle as on the main camera, so the two must be changed together.
  vcam->fieldOfView = 38;
  island.followCamera = vcam;

  if (o.interface) BuildInterface(scene);
  return island;
}

}  // namespace renderdemo
