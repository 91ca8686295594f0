#include "game/units/projectile.h"

#include "game/units/hit_lookup.h"
#include "game/units/own_axes.h"
#include "game/units/unit_interfaces.h"
#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"

namespace {
// Abstract in files: a template names the kind of shot it is. The kinds take their numbers
// from Const at their first tick, so nothing here is scene data.
const auto reg = engine::registerType<Projectile>("Projectile", engine::kAbstract);
}  // namespace

void Projectile::onTick() { stepOwnAxes(transform(), direction, world().deltaTime() * speed); }

void Projectile::onContact(engine::BoxCollider& other) {
  // A shot that has already struck this frame is spent: it waits only for its removal.
  if (object().isDestroyed()) return;
  IHealth* health = hitInterface<IHealth>(other.object());
  if (!health) return;  // nothing to hurt: fly on
  health->DealDamage(damage, element, true);
  object().destroy();
}
