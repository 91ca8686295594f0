#pragma once
// StarRating: rates a won level with one to three stars by how many towers were lost, and
// brings the stars in one after another (0.8 s apart, all before the result screen freezes
// time at 4 s): a chime, the star's image, a sparkle and its pop animation.
//
// deathCount counts the towers (wizards, healers, mana generators) lost in the level being
// played: every level scene sets it back to 0 when it starts (LevelMain's first tick), a
// restart included, so a flawless victory earns three stars whatever came before. It is
// never saved.
//
// It is a unit only to share the unit's animator field, which holds the first star's
// animator; it has no health that anything ever touches.
#include <vector>

#include "game/units/unit_base.h"
#include "platform/assets/media.h"
#include "platform/core/ref.h"

namespace engine {
class Animator;
class AudioSource;
class SceneObject;
}  // namespace engine

class StarRating : public UnitBase {
 public:
  static int deathCount;  // raised by one by every tower's kill, 0 at each level's start

  // First tick: the three stars' animators (children "Star1".."Star3"), the star objects
  // (tags "Star1".."Star3") and the chime source (object "Result Stars").
  void onFirstTick() override;

  // Schedules the stars this victory earns; they come in later, as delayed calls.
  void RateStars();
  void EnableFirstStar();
  void EnableSecondStar();
  void EnableThirdStar();

  // Scene data: the chimes of the first, second and third star. Missing ones stay silent.
  std::vector<const engine::AudioClip*> starSound;
  engine::ComponentRef<engine::AudioSource> source;  // may be empty: no chimes
  engine::ComponentRef<engine::Animator> animator1;  // the second star's
  engine::ComponentRef<engine::Animator> animator2;  // the third star's
  engine::ObjectRef star1, star2, star3;             // may be empty: that star shows nothing

  // Tests only: back to the count of a fresh start.
  static void ResetForTests() { deathCount = 0; }

 private:
  // The victory can come in the frame the panel opens, before our first tick has found the
  // parts; a star then looks them up itself when it is due.
  void FindParts();
  void EnableStar(std::size_t index, const engine::ObjectRef& star, const engine::ComponentRef<engine::Animator>& anim);

  bool partsFound = false;
};
