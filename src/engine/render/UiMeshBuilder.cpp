/*
 * Walks a canvas's object tree depth first and appends quads for the images and labels it meets,
 * an object's own graphics before those of its children. Vertices are drawn in the order they are
 * appended, so this order decides what covers what. Images and the inline sprites of labels share
 * one sprite lookup with a grey fallback, and both end as an atlas picture or as a disc with a
 * letter on it. The batch is only appended to, so clearing it between frames is up to the caller.
 */
#include "engine/render/UiMeshBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/GlyphSource.h"
#include "engine/render/ImageFill.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiBatch.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Fractions of the disc's side: the initial's em size, and what an unregistered sprite looks like.
constexpr float kInitialEm = 0.72f;
const SpriteStyle kUnknownSprite{{0.62f, 0.62f, 0.62f, 1}, "", {1, 1, 1, 1}};

}  // namespace

// Checks only the canvas it is given; canvases nested below it are checked by Walk as it reaches
// them.
void UiMeshBuilder::AddCanvas(const Canvas& canvas, UiBatch& out) {
  if (!canvas.isActiveAndEnabled()) return;
  Walk(canvas.gameObject(), out);
}

void UiMeshBuilder::Walk(const GameObject& object, UiBatch& out) {
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    // A disabled component hides only its own graphic: the object's other components and its
    // children are still visited.
    if (!component->isActiveAndEnabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(component.get())) {
      AddImage(*image, out);
    } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
      AddText(*text, out);
    }
  }
  for (const auto& child : object.children()) {
    // A nested canvas that is switched off hides its part of the tree.
    if (const Canvas* nested = child->GetComponent<Canvas>(); nested != nullptr && !nested->enabled())
      continue;
    Walk(*child, out);
  }
}

// Returns null for an unknown name, and the callers then fall back to kUnknownSprite. The insert
// succeeds only the first time a name is missed, so a missing sprite warns once per builder
// instead of once per frame.
const SpriteStyle* UiMeshBuilder::Style(const std::string& sprite) {
  const SpriteStyle* style = sprites_ != nullptr ? sprites_->Find(sprite) : nullptr;
  if (style == nullptr && warned_.insert(sprite).second) {
    Log::Warning("[UiMeshBuilder] Sprite '" + sprite + "' is not registered: drawn as a grey disc.");
  }
  return style;
}

void UiMeshBuilder::AddImage(const Image& image, UiBatch& out) {
  const RectTransform* rt = image.rectTransform();
  if (rt == nullptr) return;
  const glm::vec4 color = image.drawColor();
  if (color.a <= 0.001f) return;
  const Rect rect = rt->rect();
  const glm::mat4 toWorld = rt->localToWorldMatrix();
  // One buffer serves every image, so it is emptied here; clearing keeps its capacity and saves an
  // allocation per image.
  scratch_.clear();
  ImageFill::Triangles(image, scratch_);
  ++graphicsAdded_;
  if (image.sprite.empty()) {
    out.AddUnitTriangles(toWorld, rect, scratch_, color, UiQuadMode::Solid);
    return;
  }
  const SpriteStyle* found = Style(image.sprite);
  const SpriteStyle& style = found != nullptr ? *found : kUnknownSprite;
  if (style.picture) {
    // A picture is tinted by the image's colour alone; the style's own colour counts only for
    // discs, where the two are multiplied.
    out.AddUnitTriangles(toWorld, rect, scratch_, color, UiQuadMode::Picture, style.uvMin, style.uvMax);
    return;
  }
  out.AddUnitTriangles(toWorld, rect, scratch_, style.color * color, UiQuadMode::Disc);
  // An image whose fill leaves no triangles gets no letter either. The letter is centred in the
  // whole rectangle, not in the filled part.
  if (!scratch_.empty()) AddInitial(toWorld, rect.min(), rect.max(), style, color.a, out);
}

void UiMeshBuilder::AddText(const Text& text, UiBatch& out) {
  if (font_ == nullptr || text.text().empty()) return;
  const RectTransform* rt = text.rectTransform();
  if (rt == nullptr || text.drawColor().a <= 0.001f) return;
  const std::vector<TextRun>& runs = text.runs();
  TextLayoutOptions options;
  options.rect = rt->rect();
  options.fontSize = text.fontSize();
  options.alignment = text.alignment;
  TextLayoutResult layout =
      TextLayout::Layout(runs, *font_, options, [&](const TextRun& run) { return text.RunColor(run); });
  const glm::mat4 toWorld = rt->localToWorldMatrix();
  ++graphicsAdded_;
  const UiQuadMode glyphMode = outlineText ? UiQuadMode::Text : UiQuadMode::TextNoOutline;
  for (const LayoutQuad& q : layout.quads) {
    if (q.kind == LayoutQuad::Kind::Glyph) {
      out.AddQuad(toWorld, q.min, q.max, q.uvMin, q.uvMax, q.color, glyphMode);
      continue;
    }
    // The quad's run index points into the same runs that were laid out, and a sprite run's text
    // is the sprite's name.
    const SpriteStyle* found = Style(runs[static_cast<std::size_t>(q.run)].text);
    const SpriteStyle& style = found != nullptr ? *found : kUnknownSprite;
    if (style.picture) {
      // White keeps the picture's own colours, so the run's colour contributes only its alpha.
      out.AddQuad(toWorld, q.min, q.max, style.uvMin, style.uvMax, {1, 1, 1, q.color.a}, UiQuadMode::Picture);
      continue;
    }
    glm::vec4 disc = style.color;
    disc.a *= q.color.a;
    out.AddQuad(toWorld, q.min, q.max, {0, 0}, {1, 1}, disc, UiQuadMode::Disc);
    AddInitial(toWorld, q.min, q.max, style, q.color.a, out);
  }
}

void UiMeshBuilder::AddInitial(const glm::mat4& toWorld, glm::vec2 min, glm::vec2 max,
                               const SpriteStyle& style, float alpha, UiBatch& out) {
  if (font_ == nullptr || style.initial.empty()) return;
  const std::u32string initial = DecodeUtf8(style.initial);
  // Decoding yields at least one code point for any non-empty string, malformed or not, so front()
  // is valid after the check above.
  GlyphInfo glyph = font_->Glyph(initial.front());
  if (glyph.blank()) return;
  const glm::vec2 size = max - min;
  // The shorter side sets the letter's size so that it fits a quad that is not square: 40 by 50
  // gives an em of 0.72 * 40 = 28.8.
  const float em = kInitialEm * std::min(size.x, size.y);
  // The glyph's box has the same padding on every side, so centring the box centres the letter.
  const glm::vec2 box = (glyph.quadMax - glyph.quadMin) * em;
  const glm::vec2 centre = (min + max) * 0.5f;
  glm::vec4 color = style.initialColor;
  color.a *= alpha;
  out.AddQuad(toWorld, centre - box * 0.5f, centre + box * 0.5f, glyph.uvMin, glyph.uvMax, color,
              UiQuadMode::TextNoOutline);
}

}  // namespace engine
