/*
 * Turns the loss count into one to three delayed calls, each bringing in one star. RateStars
 * settles the rating at once from deathCount; the calls later run EnableStar on the parts that
 * FindParts cached. The chime, the image with its sparkle, and the animation are independent, so a
 * missing one does not hold back the others.
 */
#include "game/ui/star_rating.h"

#include "platform/assets/registry.h"
#include "platform/assets/template.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/animator.h"
#include "platform/ui/image.h"

int StarRating::deathCount = 0;

namespace {

const auto reg = engine::registerType<StarRating>("StarRating")
                     .base("UnitBase")
                     .field("starSound", &StarRating::starSound);

// Lose at most this many towers for three stars, at most the second for two.
constexpr int kThreeStarLosses = 3;
// Both limits are inclusive: 3 losses still earn three stars, 4 to 6 earn two, and 7 or more earn
// one.
constexpr int kTwoStarLosses = 6;
// The stars come in at these game times after the victory; the screen freezes at 4 s.
constexpr float kFirstStarDelay = 0.8f;
constexpr float kSecondStarDelay = 1.6f;
constexpr float kThirdStarDelay = 2.4f;

// Gives an empty reference when the child or its animator is missing; EnableStar then skips the
// pop animation.
engine::ComponentRef<engine::Animator> childAnimator(const engine::SceneObject& self, const char* name) {
  engine::SceneObject* child = self.findChild(name);
  return engine::ComponentRef<engine::Animator>(child ? child->getComponent<engine::Animator>() : nullptr);
}

}  // namespace

void StarRating::onFirstTick() { FindParts(); }

void StarRating::FindParts() {
  // Set whatever the lookups find, so a part missing from the scene does not make every star
  // search again.
  partsFound = true;
  animator = childAnimator(object(), "Star1");
  animator1 = childAnimator(object(), "Star2");
  animator2 = childAnimator(object(), "Star3");
  // The same names serve twice: above as child names for the animators, here as tags for the star
  // objects. A star needs both to show and to pop.
  star1 = engine::ObjectRef(world().findWithTag("Star1"));
  star2 = engine::ObjectRef(world().findWithTag("Star2"));
  star3 = engine::ObjectRef(world().findWithTag("Star3"));
  engine::SceneObject* chimes = world().find("Result Stars");
  source = engine::ComponentRef<engine::AudioSource>(chimes ? chimes->getComponent<engine::AudioSource>() : nullptr);
}

void StarRating::RateStars() {
  // The count is read once, here, so towers lost while the stars are still coming in no longer
  // change the rating.
  const int lost = deathCount;
  // Every victory is worth one star at least.
  world().invokeLater(this, "EnableFirstStar", kFirstStarDelay, [this] { EnableFirstStar(); });
  if (lost <= kThreeStarLosses) {
    world().invokeLater(this, "EnableSecondStar", kSecondStarDelay, [this] { EnableSecondStar(); });
    world().invokeLater(this, "EnableThirdStar", kThirdStarDelay, [this] { EnableThirdStar(); });
  } else if (lost <= kTwoStarLosses) {
    world().invokeLater(this, "EnableSecondStar", kSecondStarDelay, [this] { EnableSecondStar(); });
  }
}

void StarRating::EnableFirstStar() { EnableStar(0, star1, animator); }
void StarRating::EnableSecondStar() { EnableStar(1, star2, animator1); }
void StarRating::EnableThirdStar() { EnableStar(2, star3, animator2); }

void StarRating::EnableStar(std::size_t index, const engine::ObjectRef& star,
                            const engine::ComponentRef<engine::Animator>& anim) {
  if (!partsFound) FindParts();
  // The bounds check lets a scene list fewer than three chimes.
  if (engine::AudioSource* chimes = source.get())
    if (index < starSound.size()) chimes->playOneShot(starSound[index]);
  engine::SceneObject* starObject = star.get();
  if (starObject) {
    if (auto* image = starObject->getComponent<engine::Image>()) image->setEnabled(true);
    if (const engine::Template* sparkle = world().loadTemplate("Prefabs/Particles/StarParticle"))
      sparkle->instantiateAsAuthored(world(), starObject);
  }
  if (engine::Animator* a = anim.get()) a->setTrigger("TriggerStarAnim");
  engine::Log::write("Piip");
}
