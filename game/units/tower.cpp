#include "game/units/tower.h"

#include <string>
#include <vector>

#include "game/ui/star_rating.h"
#include "game/units/own_axes.h"
#include "game/units/push_back.h"
#include "game/units/sound_source.h"
#include "game/units/unit_layers.h"
#include "platform/assets/registry.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/queries.h"
#include "platform/render/animator.h"

namespace {
const auto reg = engine::registerType<Tower>("Tower", engine::kAbstract).base("UnitBase");
constexpr engine::Vec3 kForward{0, 0, 1};  // a wizard's look, in its own frame
}  // namespace

void Tower::onTick() {
  if (dead) return;
  UpdateEffects();
  LookForTarget();
  // A frozen wizard keeps watching its lane but does not act.
  if (frozen || !target) return;
  if (world().time() - lastAttackTime >= attackRateSeconds) {
    lastAttackTime = world().time();
    Defend();
  }
}

void Tower::LookForTarget() {
  // The usual frame of a wizard at the root of the scene, unrotated, with no enemy in sight:
  // its lane was looked down since the last change and holds nothing, which the shared look
  // tells inline (what raycastFinds asks first). Everything else takes the full way.
  const engine::Transform& t = transform();
  if (laneLook_ && !sighted.seen.valid() && own_axes_detail::passesStraight(t, kForward) &&
      laneLook_->emptyFor(world().physics(), t.localPosition(), kForward, range, UnitLayers::kEnemyMask, sighted.lane)) {
    target = false;
    return;
  }
  target = lookInFull();
}

bool Tower::lookInFull() {
  const engine::Transform& t = transform();
  return engine::raycastFinds(world().physics(), lanes(), sighted, t.position(), ownDirection(t, kForward), range,
                              UnitLayers::kEnemyMask);
}

engine::LaneCache& Tower::lanes() {
  if (!lanes_) {
    lanes_ = engine::laneCacheOf(world());
    laneLook_ = lanes_.get();
  }
  return *lanes_;
}

void Tower::Defend() { engine::Log::write("PewPew?"); }

void Tower::Kill() {
  // Reached once per tower: after this its collider is off and it is on layer 0, so nothing
  // finds it again; the guard keeps a second blow in the same frame from counting it twice.
  if (dead) return;
  logDeath();
  if (auto* collider = getComponent<engine::BoxCollider>()) collider->setEnabled(false);
  object().setLayer(0);
  dead = true;
  object().destroy();
  PlayDeathSound();
  StarRating::deathCount += 1;
  engine::Log::write(std::to_string(StarRating::deathCount));
}

void Tower::PushEnemies() {
  // A cast of length 0 reports everything the small box overlaps where the tower stands.
  // Boxes are axis-aligned, and towers are placed unrotated, so the tower's rotation does not
  // change the box.
  const auto hits = engine::boxCastAll(world(), transform().position(), {0.25f, 0.25f, 0.25f}, {0, 0, 1}, 0,
                                       engine::kDefaultQueryLayers);
  bool marker = false;
  std::vector<engine::ComponentRef<PushBack>> pushed;
  for (const engine::Hit& hit : hits) {
    engine::SceneObject& hitObject = hit.object();
    if (hitObject.compareTag("PushBack")) {
      marker = true;
    } else if (hitObject.layer() == UnitLayers::kEnemy) {
      if (PushBack* push = hitObject.getComponent<PushBack>()) pushed.emplace_back(push);
    }
  }
  if (!marker) return;
  for (auto& push : pushed)
    if (PushBack* p = push.get()) p->ApplyPush(1, 1.5f);
}

engine::ComponentRef<engine::AudioSource> Tower::sourceNamed(std::string_view objectName) const {
  return findSoundSource(world(), objectName);
}

void Tower::findAnimator() {
  engine::SceneObject* sprite = object().findChild("Sprite");
  animator = engine::ComponentRef<engine::Animator>(sprite ? sprite->getComponent<engine::Animator>() : nullptr);
}

void Tower::Shoot(const engine::Template* shot) {
  // The shot flies up the lane on its own; the wizard does not aim.
  world().instantiate(shot, transform().position(), engine::Quat{});
  PlaySound(attack.get(), attackSound, 0.8f, 1.2f);
  if (engine::Animator* a = animator.get()) a->setTrigger("Shoot");
}
