#pragma once
// Where a UI element sits: anchored to its parent's rect, sized and offset in canvas units.
//
//   anchor box = parentMin + parentSize * anchorMin .. parentMin + parentSize * anchorMax
//   size       = anchor box size + sizeDelta
//   pivot pt   = anchor box min + anchor box size * pivot + anchoredPosition
//   rect min   = pivot pt - size * pivot
//
// The parent rect is the nearest ancestor RectTransform's, else the canvas rect. On a root
// canvas object the rect is the canvas rect itself (a screen canvas drives it; a world-space
// canvas takes sizeDelta around its pivot). The object's Transform plays no part in UI
// layout: move elements with anchoredPosition. Layout is computed on demand, never cached,
// so a resized window or a changed anchor is seen at once. A new element is 100 x 100,
// centred on its parent.
#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 size() const { return sizeDelta_; }  // the game's name for sizeDelta
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void setAnchorMin(Vec2 a) { anchorMin_ = a; }
  void setAnchorMax(Vec2 a) { anchorMax_ = a; }
  void setAnchors(Vec2 min, Vec2 max) { anchorMin_ = min; anchorMax_ = max; }
  void setPivot(Vec2 p) { pivot_ = p; }
  void setSizeDelta(Vec2 s) { sizeDelta_ = s; }
  void setSize(Vec2 s) { sizeDelta_ = s; }
  void setAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }

  // The topmost canvas above this element (null when it is under none).
  Canvas* canvas() const;
  // This element's rect laid out against a given parent rect (pure; for layout callers).
  Rect layoutIn(Rect parent) const;
  // What it lays out against; the reference rect (0, 0, 1080, 1920) under no canvas.
  Rect parentRect() const;
  Rect rectInCanvas() const;

  // On screen, in pixels. Empty under no canvas, or when a world-space canvas cannot be
  // projected (no camera, behind it). The quad is exact; the rect is its bounding box.
  std::optional<Quad> screenQuad() const;
  std::optional<Rect> screenRect() const;
  std::optional<Vec2> screenCenter() const;
  // Whether a screen point falls inside the rect (layout only; visibility is the caller's).
  bool containsScreenPoint(Vec2 screen) const;

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  Vec2 anchoredPosition_;
};

}  // namespace engine
