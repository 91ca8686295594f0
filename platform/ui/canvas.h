#pragma once
// The root of a UI tree. Everything below it with a RectTransform is laid out against the
// canvas rect, drawn in hierarchy order and hit-tested by the UiSystem.
//
// Screen canvases (overlay, camera) lay out against a reference resolution of 1080 x 1920,
// portrait, scaled to fit: scale = min(screenW / 1080, screenH / 1920), and the canvas rect
// is the whole screen in canvas units (screen / scale), origin bottom left. A camera canvas
// fills its camera's view exactly, so it maps to the screen like an overlay; it differs only
// in drawing below every overlay. World-space canvases lay out in the canvas object's local
// x/y plane (one canvas unit = one local unit, so the object's scale sizes the UI) and are
// seen through their camera, or the main camera when none is set.
//
// The canvas's enabled flag shows or hides its whole subtree, for drawing and clicks alike.
// A Canvas below another one only adds that switch; the topmost canvas lays out and projects.
#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/rect.h"

namespace engine {

class Camera;
class SceneObject;

// Scene files write these as 0, 1, 2.
enum class RenderMode { screenOverlay = 0, screenCamera = 1, worldSpace = 2 };

class Canvas : public Component {
 public:
  static constexpr Vec2 kReferenceResolution{1080, 1920};

  RenderMode renderMode() const { return renderMode_; }
  void setRenderMode(RenderMode m) { renderMode_ = m; }
  bool isScreenSpace() const { return root().renderMode_ != RenderMode::worldSpace; }
  Camera* camera() const { return camera_.get(); }
  void setCamera(Camera* c);
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  // The topmost Canvas on obj or above it; null when obj is not under a canvas.
  static Canvas* rootOf(const SceneObject& obj);
  // obj is active, under a canvas, and no Canvas on it or above it is disabled.
  static bool shows(const SceneObject& obj);
  bool isRoot() const;
  const Canvas& root() const;

  // Canvas units per pixel, inverted: min(screenW / 1080, screenH / 1920); 1 in world space.
  float scaleFactor() const;
  // What the canvas's children lay out against, in canvas units. World space: the canvas
  // object's own RectTransform (sizeDelta around its pivot), or an empty rect at the origin.
  Rect rect() const;
  // The camera that projects a camera or world-space canvas: the one set, else the main one.
  Camera* eventCamera() const;

  // Screen pixels <-> canvas units. Empty for a world-space canvas with no camera, a point
  // behind the camera, or a ray that misses the canvas plane.
  std::optional<Vec2> screenToCanvas(Vec2 screen) const;
  std::optional<Vec2> canvasToScreen(Vec2 canvasPoint) const;

 private:
  std::optional<Vec2> worldScreenToCanvas(Vec2 screen) const;
  std::optional<Vec2> worldCanvasToScreen(Vec2 canvasPoint) const;

  RenderMode renderMode_ = RenderMode::screenOverlay;
  ComponentRef<Camera> camera_;
  int sortingOrder_ = 0;
};

}  // namespace engine
