#pragma once
// GroundCrack: the boss's stomp. Created just below and in front of the boss as it lands, it
// plans its whole zig-zag path toward the player's edge at its first tick, then runs along
// it one unit per `speed` seconds, leaving a crack sprite on the ground for every step. The
// first unit with health it touches takes its damage (the Summoner is spared); on that touch,
// or when the path runs off the field, the crack stops, its trail fades out over `fadeTime`,
// and the crack and its trail are removed.
//
// It is a Projectile only so that everything that hits things shares one base: its own
// first tick, frame tick and contact hook replace the flight entirely, and `direction` is
// never used. "Ground" is any layer-9 collider within one unit straight below a point.
#include <deque>
#include <vector>

#include "game/units/projectile.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

class GroundCrack : public Projectile {
 public:
  enum Phase : int { kRunning = 0, kFading = 1 };

  float counter = 0;   // step timer while running, fade timer while fading (seconds)
  float fadeTime = 1;  // seconds the trail takes to fade out
  std::deque<engine::Vec3> path;          // planned points not reached yet, in order
  engine::Vec3 current;                   // the point the crack is heading for
  engine::Vec3 previous;                  // the point it last stood on
  int phase = kRunning;                   // there is no way back from fading
  std::vector<engine::ObjectRef> sprites;  // the trail so far, in order

  // Takes speed and damage from the boss's table and plans the whole path.
  void onFirstTick() override;
  // One step per `speed` seconds (at most one a frame, no carry-over), or the fade.
  void onTick() override;
  // Anything with health stops the crack; all but the Summoner take the damage first.
  void onContact(engine::BoxCollider& other) override;

 private:
  bool hasGround(engine::Vec3 point);
  void planPath();
  void run();
  void fade();
  void leaveSprite();
};
