/*
 * Lays a row of track pieces along the spline of the Circuit on the same object. Start finds the
 * circuit and subscribes to OnSplineBuilt, so each later build lays the row again from the new
 * spline and length. Pieces are kept in a pool that grows when needed, and the surplus is hidden.
 */
#include "game/transport/CircuitRails.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshNames.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineSample.h"
#include "game/transport/Circuit.h"

namespace pellora {

void CircuitRails::Start() {
  circuit = GetComponent<Circuit>();
  if (circuit == nullptr) return;
  token = circuit->OnSplineBuilt.Add([this] { Build(); });
  // A circuit initialised before Start may have raised its event already, so the first row is laid
  // here.
  if (circuit->DidInit()) Build();
}

void CircuitRails::OnDestroy() {
  if (circuit != nullptr) circuit->OnSplineBuilt.Remove(token);
  circuit = nullptr;
}

void CircuitRails::Build() {
  if (circuit == nullptr || circuit->SplineComputer() == nullptr) return;
  const engine::Spline& spline = *circuit->SplineComputer();
  const float length = circuit->SplineLength();
  const float spacing = std::max(0.1f, sleeperSpacing);
  // A length of 10.5 with spacing 1 gives 10 pieces, each stretched to 1.05 below; a path shorter
  // than the spacing gets none.
  const std::size_t count = length > 0 ? static_cast<std::size_t>(std::floor(length / spacing)) : 0;
  if (root == nullptr) {
    root = gameObject().scene().CreateGameObject("Rails", &gameObject());
    root->transform().SetPosition(glm::vec3(0));
    root->transform().SetRotation(glm::quat(1, 0, 0, 0));
  }
  // Each piece fills its share of the length exactly, so that the rails meet end to end.
  const float step = count > 0 ? length / static_cast<float>(count) : spacing;
  engine::SplineSample sample;
  for (std::size_t i = 0; i < count; ++i) {
    if (i >= pieces.size()) {
      engine::GameObject* piece = gameObject().scene().CreateGameObject("Rail", root);
      auto* renderer = piece->AddComponent<engine::MeshRenderer>();
      renderer->SetMesh(engine::MeshNames::kTrack);
      renderer->SetColor(color);
      renderer->SetCastShadows(false);
      pieces.push_back(piece);
    }
    engine::GameObject* piece = pieces[i];
    piece->SetActive(true);
    // The sample is taken at the middle of the piece: with four pieces, at 0.125, 0.375, 0.625 and
    // 0.875 of the path.
    const double at = (static_cast<double>(i) + 0.5) * step / std::max(1e-6f, length);
    spline.Evaluate(at, sample);
    piece->transform().SetPosition(sample.position + glm::vec3(0, height, 0));
    piece->transform().SetForward(sample.forward);
    piece->transform().SetLocalScale(glm::vec3(1.0f, 1.0f, step));
  }
  for (std::size_t i = count; i < pieces.size(); ++i) pieces[i]->SetActive(false);
  active = count;
}

}  // namespace pellora
