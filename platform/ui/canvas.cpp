/*
 * Finds the canvas that governs an object and converts points between screen pixels and canvas
 * units. The conversions, the rect and the camera choice go through root(), so a nested Canvas
 * gives the same answers as the topmost one. Screen-space canvases need only a multiply or divide
 * by scaleFactor(), while world-space ones go through the event camera and can fail, which is why
 * both conversions return an optional.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {
// A wrapper of this file's own, so the range check below cannot clash with how another
// file reads some other enumeration.
struct RenderModeValue {
  RenderMode mode;
};
}  // namespace

template <>
struct FieldValue<RenderModeValue> {
  static void check(const nlohmann::json& j, FieldCheck&) {
    // The type test comes first because get<int>() would quietly cut 1.5 down to 1 and would throw
    // the JSON library's own type error on a string.
    if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 2)
      throw FieldError("expected 0 (screen overlay), 1 (screen camera) or 2 (world space), got " + j.dump());
  }
  static RenderModeValue read(const nlohmann::json& j, FieldBind&) { return {static_cast<RenderMode>(j.get<int>())}; }
};

namespace {
const auto reg =
    registerType<Canvas>("Canvas")
        .field<RenderModeValue>("renderMode", [](Canvas& c, RenderModeValue v) { c.setRenderMode(v.mode); })
        .field<ComponentRef<Camera>>("camera", [](Canvas& c, ComponentRef<Camera> cam) { c.setCamera(cam.get()); })
        .field<int>("sortingOrder", &Canvas::setSortingOrder);

// Ray / plane hits closer than this to parallel are treated as misses.
constexpr float kParallel = 1e-6f;
}  // namespace

void Canvas::setCamera(Camera* c) { camera_ = ComponentRef<Camera>(c); }

Canvas* Canvas::rootOf(const SceneObject& obj) {
  Canvas* found = nullptr;
  // The walk does not stop at the first hit: each higher Canvas overwrites found, so the topmost
  // one is left at the end.
  for (const SceneObject* p = &obj; p; p = p->parent())
    if (auto* c = p->getComponent<Canvas>()) found = c;
  return found;
}

bool Canvas::shows(const SceneObject& obj) {
  if (!obj.activeInHierarchy()) return false;
  bool under = false;
  for (const SceneObject* p = &obj; p; p = p->parent())
    if (auto* c = p->getComponent<Canvas>()) {
      if (!c->enabled()) return false;
      under = true;
    }
  return under;
}

bool Canvas::isRoot() const { return rootOf(object()) == this; }

const Canvas& Canvas::root() const {
  const Canvas* r = rootOf(object());
  return r ? *r : *this;
}

float Canvas::scaleFactor() const {
  if (!isScreenSpace()) return 1;
  Vec2 s = Camera::screenSizeOf(world());
  // The smaller ratio wins, so the whole reference area fits. A 2160 x 2400 screen gives min(2,
  // 1.25) = 1.25, and rect() then comes out as 1728 x 1920 units, with the spare room in width.
  return std::min(s.x / kReferenceResolution.x, s.y / kReferenceResolution.y);
}

Rect Canvas::rect() const {
  const Canvas& r = root();
  if (r.isScreenSpace()) {
    Vec2 s = Camera::screenSizeOf(world());
    float k = r.scaleFactor();
    return {0, 0, s.x / k, s.y / k};
  }
  const auto* rt = r.object().getComponent<RectTransform>();
  if (!rt) return {};
  Vec2 size = rt->sizeDelta(), pivot = rt->pivot();
  // The canvas object's local origin lies at the pivot: a 200 x 100 size with pivot (0.5, 0) gives
  // a minimum corner of (-100, 0).
  return {{-size.x * pivot.x, -size.y * pivot.y}, size};
}

Camera* Canvas::eventCamera() const {
  if (Camera* c = root().camera()) return c;
  return Camera::main(world());
}

std::optional<Vec2> Canvas::screenToCanvas(Vec2 screen) const {
  const Canvas& r = root();
  // The helper is called on the root, so the root's transform defines the plane even when a nested
  // Canvas was asked.
  if (!r.isScreenSpace()) return r.worldScreenToCanvas(screen);
  float k = r.scaleFactor();
  return Vec2{screen.x / k, screen.y / k};
}

std::optional<Vec2> Canvas::canvasToScreen(Vec2 p) const {
  const Canvas& r = root();
  if (!r.isScreenSpace()) return r.worldCanvasToScreen(p);
  float k = r.scaleFactor();
  return Vec2{p.x * k, p.y * k};
}

// The tap's ray meets the canvas plane (local z = 0); the hit, back in local units, is the
// canvas point. Exact under perspective, unlike testing a projected quad.
std::optional<Vec2> Canvas::worldScreenToCanvas(Vec2 screen) const {
  const Camera* cam = eventCamera();
  if (!cam) return std::nullopt;
  Camera::Ray ray = cam->screenPointToRay(screen);
  Vec3 normal = transform().forward();
  float facing = ray.direction.dot(normal);
  if (std::fabs(facing) < kParallel) return std::nullopt;
  // Solves (origin + direction * t - position) . normal = 0 for t. From (0, 0, -10) looking along
  // +z at a plane through the origin, t = 10 / 1 = 10. A negative t puts the plane behind the
  // ray's start, so it counts as a miss.
  float t = (transform().position() - ray.origin).dot(normal) / facing;
  if (t < 0) return std::nullopt;
  Vec3 local = transform().inverseTransformPoint(ray.origin + ray.direction * t);
  return Vec2{local.x, local.y};
}

std::optional<Vec2> Canvas::worldCanvasToScreen(Vec2 p) const {
  const Camera* cam = eventCamera();
  if (!cam) return std::nullopt;
  Vec3 s = cam->worldToScreenPoint(transform().transformPoint({p.x, p.y, 0}));
  // Depth is tested before x and y are used, since a point level with or behind the camera has no
  // usable screen position.
  if (s.z <= 0) return std::nullopt;
  return Vec2{s.x, s.y};
}

}  // namespace engine
