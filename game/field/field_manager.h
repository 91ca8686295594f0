#pragma once
// FieldManager: the player's hand on the battlefield. Owns the selection (which wizard, or
// the mana generator, the next tap on a free cell summons), turns every tap into a cell,
// pays for summons with mana or the generator stock, and runs the two-tap relocation of a
// placed tower with a teleport scroll. Works in every phase of a level, whatever the time
// scale, whenever it is enabled.
#include <vector>

#include "game/battle/const.h"
#include "platform/assets/media.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

class LevelMain;
namespace engine {
class AudioSource;
}

class FieldManager : public engine::Component {
 public:
  void onFirstTick() override;
  void onTick() override;

  // Handles one tap on the field.
  void Clicked();
  void setSelectedWizard(Const::Units wiz) { selectedWizard = wiz; }
  // Sets isEnabled (taps handled or not) for the scene's UI events. This hides the
  // component's own enabled flag: to switch the whole component off (as the tutorial does)
  // call engine::Component::setEnabled on it.
  void setEnabled(bool enabled) { isEnabled = enabled; }
  // floatingTower, or null when it is empty or its wizard has been destroyed.
  engine::SceneObject* heldTower() const;
  // A random clip of the list, once, over whatever the source plays.
  void PlaySound(engine::AudioSource* source, const std::vector<const engine::AudioClip*>& clips);

  Const::Units selectedWizard = Const::Units::none;
  bool isEnabled = true;
  bool teleporting = false;
  // The wizard picked up for relocation. It may die while held: read it through heldTower(),
  // which counts a destroyed wizard as none (the handle itself reads empty only once the
  // wizard has been removed at the end of its frame).
  engine::ObjectRef floatingTower;

  // Summoning sounds, set on the scene object.
  std::vector<const engine::AudioClip*> placeArcaneArray;
  std::vector<const engine::AudioClip*> placeFireArray;
  std::vector<const engine::AudioClip*> placeIceArray;
  std::vector<const engine::AudioClip*> placeLightningArray;
  std::vector<const engine::AudioClip*> placeManaGen;

 private:
  void PlaceTower(engine::Vec3 cell);
  void PlaceFloating(engine::Vec3 cell);
  // Summons a wizard kind for its mana price; false (nothing paid) when mana is short.
  bool Summon(float price, const char* logLine, const char* templatePath, engine::Vec3 cell);
  void Puff(engine::Vec3 at);

  engine::ComponentRef<LevelMain> levelMain;
  engine::Vec3 offBounds{-2147483648.0f, -2147483648.0f, -2147483648.0f};
  engine::ComponentRef<engine::AudioSource> summon;
  engine::ComponentRef<engine::AudioSource> teleport;
};
