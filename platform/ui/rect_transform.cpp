/*
 * Works out where a UI element lies, first in canvas units and then in pixels. rectInCanvas() asks
 * parentRect() what to lay out against, and that calls rectInCanvas() on the nearest ancestor with
 * a RectTransform, so the recursion climbs until it meets a root canvas or runs out of parents.
 * The screen methods pass the result through the topmost canvas.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace engine {

namespace {
const auto reg = registerType<RectTransform>("RectTransform")
                     .field<Vec2>("anchorMin", &RectTransform::setAnchorMin)
                     .field<Vec2>("anchorMax", &RectTransform::setAnchorMax)
                     .field<Vec2>("pivot", &RectTransform::setPivot)
                     .field<Vec2>("sizeDelta", &RectTransform::setSizeDelta)
                     .field<Vec2>("anchoredPosition", &RectTransform::setAnchoredPosition);
}  // namespace

Canvas* RectTransform::canvas() const { return Canvas::rootOf(object()); }

// Example: parent (0, 0, 1000, 500), anchors (0, 0) to (1, 1), sizeDelta (-20, -20), centred
// pivot, no offset. The box is 1000 x 500, the size 980 x 480 and the pivot point (500, 250), so
// the minimum corner is (10, 10): a stretched element with a margin of 10.
Rect RectTransform::layoutIn(Rect parent) const {
  Vec2 boxMin{parent.x + parent.width * anchorMin_.x, parent.y + parent.height * anchorMin_.y};
  Vec2 boxSize{parent.width * (anchorMax_.x - anchorMin_.x), parent.height * (anchorMax_.y - anchorMin_.y)};
  Vec2 size{boxSize.x + sizeDelta_.x, boxSize.y + sizeDelta_.y};
  Vec2 pivotPoint{boxMin.x + boxSize.x * pivot_.x + anchoredPosition_.x,
                  boxMin.y + boxSize.y * pivot_.y + anchoredPosition_.y};
  return {{pivotPoint.x - size.x * pivot_.x, pivotPoint.y - size.y * pivot_.y}, size};
}

Rect RectTransform::parentRect() const {
  for (const SceneObject* p = object().parent(); p; p = p->parent()) {
    if (auto* rt = p->getComponent<RectTransform>()) return rt->rectInCanvas();
    // A nested Canvas without a RectTransform is passed over, as it lays nothing out itself.
    if (auto* c = p->getComponent<Canvas>(); c && c->isRoot()) return c->rect();
  }
  return {{0, 0}, Canvas::kReferenceResolution};
}

Rect RectTransform::rectInCanvas() const {
  if (auto* c = object().getComponent<Canvas>(); c && c->isRoot()) return c->rect();
  return layoutIn(parentRect());
}

std::optional<Quad> RectTransform::screenQuad() const {
  const Canvas* c = canvas();
  if (!c) return std::nullopt;
  Rect r = rectInCanvas();
  Vec2 lo = r.min(), hi = r.max();
  Quad q;
  const Vec2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
  for (int i = 0; i < 4; ++i) {
    auto s = c->canvasToScreen(corners[i]);
    // One corner that cannot be projected discards the whole quad; no partial result is returned.
    if (!s) return std::nullopt;
    q[i] = *s;
  }
  return q;
}

std::optional<Rect> RectTransform::screenRect() const {
  auto q = screenQuad();
  if (!q) return std::nullopt;
  // Both bounds start from a real corner, because starting from zero would pull the screen origin
  // into the box.
  Vec2 lo = (*q)[0], hi = (*q)[0];
  for (Vec2 p : *q) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Rect{lo, {hi.x - lo.x, hi.y - lo.y}};
}

std::optional<Vec2> RectTransform::screenCenter() const {
  const Canvas* c = canvas();
  return c ? c->canvasToScreen(rectInCanvas().center()) : std::nullopt;
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
  const Canvas* c = canvas();
  if (!c) return false;
  auto p = c->screenToCanvas(screen);
  return p && rectInCanvas().contains(*p);
}

}  // namespace engine
