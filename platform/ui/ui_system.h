#pragma once
// Pointer -> button dispatch (frame step 3), and the order the UI is stacked in.
//
// A press remembers the topmost interactable button under the pointer; a release over that
// same button (in the same frame or a later one) clicks it. Only buttons take part: images
// and labels never block a tap. A button is a candidate when its object is active, every
// Canvas above it is enabled, the Button is enabled and interactable, and the point lies in
// its RectTransform rect.
//
// Stacking, bottom to top: camera and world-space canvases, then overlays; within each,
// by sortingOrder, then hierarchy order (depth first). Within a canvas, later in hierarchy
// order is on top. Drawing uses the same order.
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class World;
class SceneObject;
class Button;
class Canvas;

class UiSystem {
 public:
  explicit UiSystem(World& world) : world_(world) {}

  void dispatch();

  // The topmost clickable button at a screen point, or null.
  Button* buttonAt(Vec2 screen) const;
  // Centre of obj's RectTransform on screen; empty when obj has none or is not shown
  // (inactive, under no canvas or a disabled one, or its world-space canvas cannot be seen).
  std::optional<Vec2> screenCenterOf(const SceneObject& obj) const;
  // Root canvases that are shown, bottom first: the order a backend draws them in.
  std::vector<Canvas*> canvasesBottomToTop() const;

 private:
  World& world_;
  ComponentRef<Button> pressed_;
};

}  // namespace engine
