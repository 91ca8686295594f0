#include "game/units/ground_crack.h"

#include "game/battle/const.h"
#include "game/units/unit_interfaces.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/queries.h"
#include "platform/render/sprite_renderer.h"

namespace {
// Everything the crack does comes from the boss's table; a template sets nothing on it.
const auto reg = engine::registerType<GroundCrack>("GroundCrack").base("Projectile");

constexpr engine::LayerMask kFloorMask = 1u << 9;
constexpr engine::Vec3 kForward{0, 0, -1};  // toward the player's edge
constexpr engine::Vec3 kRight{1, 0, 0};
}  // namespace

bool GroundCrack::hasGround(engine::Vec3 point) {
  return engine::raycast(world(), point, {0, -1, 0}, 1.0f, kFloorMask).has_value();
}

void GroundCrack::onFirstTick() {
  speed = Const::MamaBoss::crackSpeed;
  damage = Const::MamaBoss::groundCrackDamage;
  planPath();
}

void GroundCrack::planPath() {
  engine::Vec3 p = transform().position();
  // Each pass is a straight step and then a second step, shifted sideways first when there
  // is ground beside the straight step, so the crack zig-zags down the field. The last
  // point is always the first one without ground: the crack runs one step off the field.
  for (;;) {
    p += kForward;
    bool ending = !hasGround(p);
    if (ending) engine::Log::write("Crack out of bounds");
    path.push_back(p);
    if (ending) break;

    // Which side is tried first is a coin toss; a border just sends it to the other side.
    const engine::Vec3 first = world().random().range(0, 2) == 1 ? kRight : -kRight;
    if (hasGround(p + first))
      p += first;
    else if (hasGround(p - first))
      p -= first;

    p += kForward;
    ending = !hasGround(p);
    if (ending) engine::Log::write("Crack out of bounds2");
    path.push_back(p);
    if (ending) break;
  }
  previous = transform().position();
  current = path.front();
  path.pop_front();
}

void GroundCrack::onTick() {
  if (phase == kRunning)
    run();
  else
    fade();
}

void GroundCrack::run() {
  // Time beyond a step is dropped, so a long frame never makes the crack jump two cells.
  counter = engine::clampf(counter + world().deltaTime(), 0, speed);
  if (counter < speed) return;
  transform().setPosition(current);
  leaveSprite();
  if (!path.empty()) {
    previous = current;
    current = path.front();
    path.pop_front();
  } else {
    phase = kFading;
  }
  counter = 0;
}

void GroundCrack::leaveSprite() {
  const bool straight = previous.x == current.x;
  const engine::Template* tmpl =
      world().loadTemplate(straight ? "Prefabs/Effects/CrackStraight" : "Prefabs/Effects/CrackDiagonal");
  // The diagonal artwork leans toward -x; a step toward +x shows it mirrored.
  const bool mirrored = previous.x < current.x;
  engine::SceneObject* piece =
      world().instantiate(tmpl, (previous + current) * 0.5f, engine::Quat::euler(90, 0, 0));
  if (!piece) return;
  if (auto* renderer = piece->getComponentInChildren<engine::SpriteRenderer>()) renderer->setFlipX(mirrored);
  sprites.emplace_back(piece);
}

void GroundCrack::fade() {
  counter = engine::clampf(counter + world().deltaTime(), 0, fadeTime);
  const float f = engine::clamp01(counter / fadeTime);
  // Opaque white to fully transparent black.
  const engine::Color colour{1 - f, 1 - f, 1 - f, 1 - f};
  for (const engine::ObjectRef& ref : sprites)
    if (engine::SceneObject* piece = ref.get())
      if (auto* renderer = piece->getComponentInChildren<engine::SpriteRenderer>()) renderer->setColor(colour);
  if (counter != fadeTime) return;
  for (const engine::ObjectRef& ref : sprites)
    if (engine::SceneObject* piece = ref.get()) piece->destroy();
  object().destroy();
}

void GroundCrack::onContact(engine::BoxCollider& other) {
  engine::SceneObject& touched = other.object();
  auto* health = touched.getComponent<IHealth>();
  if (!health) return;
  // The Summoner stops the crack like anything else with health, but takes no damage.
  if (!touched.compareTag("Player")) health->DealDamage(damage, element, true);
  // The fade carries on from the step timer as it stands.
  phase = kFading;
}
