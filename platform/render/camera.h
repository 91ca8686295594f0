#pragma once
// A perspective camera on its object: it looks along the object's forward (+z local) axis
// with +y up and +x to the right of the screen. Screen points are pixels, origin at the
// bottom left, y up; the screen size is the backend's (1080 x 1920 when there is none).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class World;

class Camera : public Component {
 public:
  struct Ray {
    Vec3 origin;     // on the near plane
    Vec3 direction;  // unit length
  };

  // The enabled Camera on the first active object tagged "MainCamera" (hierarchy order), or
  // null. Looked up each call, so a camera swapped in by a scene change is seen at once.
  static Camera* main(World& world);
  // The backend's screen size in pixels, or 1080 x 1920 without a backend (or while it
  // reports an empty window), so headless layout matches the portrait reference.
  static Vec2 screenSizeOf(const World& world);

  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  float nearClip() const { return nearClip_; }
  float farClip() const { return farClip_; }
  void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
  void setNearClip(float d) { nearClip_ = d; }
  void setFarClip(float d) { farClip_ = d; }

  Vec2 screenSize() const { return screenSizeOf(world()); }
  float aspect() const;

  // The ray from the near plane through a screen point. Starting on the near plane (rather
  // than at the camera) means nothing nearer than what the camera can draw is ever tapped.
  Ray screenPointToRay(Vec2 screenPoint) const;
  // x, y in pixels; z is the depth along forward in world units (negative behind the camera,
  // where x and y come out mirrored and mean nothing on screen).
  Vec3 worldToScreenPoint(Vec3 worldPoint) const;
  // The inverse of worldToScreenPoint: the world point at depth screenPoint.z.
  Vec3 screenToWorldPoint(Vec3 screenPoint) const;

 private:
  // Camera-space direction through a screen point, scaled so its forward part is 1.
  Vec3 viewDirection(Vec2 screenPoint) const;

  float fieldOfView_ = 60;
  float nearClip_ = 0.3f;
  float farClip_ = 1000;
};

}  // namespace engine
