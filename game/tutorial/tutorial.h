#pragma once
// Tutorial: the scripted walk-through of the first level, sixteen phases in strict order.
// Each phase shows one pop-up with a message and performs its other entry actions once (on
// its first frame), then runs its per-frame action and checks its condition every frame; when
// the condition holds, the next phase starts on the next frame. At most one phase per frame.
//
// It sits switched off on the level controller's object; the controller switches it on during
// the first level's preparation, and its first tick runs then. While it runs it keeps the
// field manager off (units are placed through tutorial tiles, at no cost) and holds the level
// controller for most of the time, so the first wave waits while the player reads. At the end
// it gives both back, lets game time run and switches itself off for good: the controller only
// switches it on during a preparation that is over by then.
//
// "Gone" (a pop-up, the first enemy, the gem) means removed: an object destroyed in this frame
// still counts until the end of the frame, so the script reacts on the frame after a tap. That
// keeps the last tap, which hands the field back, from also landing on the field.
//
// Two choices of ours:
//  - The first enemy is held (speed 0, gem rate 1) through a FirstEnemyHold added to it at the
//    set-up, so the hold survives the enemy's own first-tick set-up whatever the tick order.
//  - The wizard that phase 15 moves is the "Tower"-tagged object on the cell the player tapped
//    in phase 14 (the arcane wizard's), never the mana generator, which is tagged so too.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"

namespace engine {
class Template;
}  // namespace engine
class LevelMain;
class FieldManager;
class Highlighter;

class Tutorial : public engine::Component {
 public:
  static constexpr int kLastPhase = 16;

  // Constructed switched off; the level controller switches it on.
  Tutorial();

  // Set-up: partners, the pop-up template, the first enemy (held), the field manager off.
  void onFirstTick() override;
  // One step of the current phase.
  void onTick() override;

  // Creates a pop-up at the origin showing `text`, its box pinned by anchors and pivot at
  // `normalizedPos` (fractions of the screen, x across, y up), tappable or not. Null when
  // the pop-up template is missing.
  engine::SceneObject* SummonPopup(engine::Vec2 normalizedPos, const std::string& text, bool isClicable);

  engine::ComponentRef<LevelMain> main;                 // may be empty
  engine::ComponentRef<FieldManager> floorFieldManager;  // may be empty
  const engine::Template* popupTemplate = nullptr;      // may be null
  int phase = 1;
  bool done = false;  // the entry actions of `phase` have run
  engine::ObjectRef temp;            // the current phase's pop-up
  engine::ObjectRef firstEnemy;      // the first enemy of the first wave
  engine::ObjectRef floorHighlight;  // shown in phase 2
  engine::ObjectRef firstGem;        // the gem the first enemy dropped
  // The latest click listener the script registered.
  engine::Button::ListenerId action{};

 private:
  void enterPhase();
  void perFrame();
  bool conditionHolds() const;
  void onAdvance();
  void finish();

  bool popupGone() const { return !temp.get(); }
  void closePopup();
  void setLevelRunning(bool running);
  Highlighter* highlighterTagged(const char* tag) const;
  Highlighter* highlighterAboveTagged(const char* tag) const;
  engine::Button* buttonTagged(const char* tag) const;
  // Closes the current pop-up on the first click of `button`, then lets go of the button.
  void closeOnFirstClick(engine::Button* button);
  // A tile at `at`; its click closes the current pop-up (and removes `alsoRemove`, if any).
  engine::SceneObject* placeTile(engine::Vec3 at, engine::ObjectRef alsoRemove = {});
  engine::SceneObject* towerOnCell(engine::Vec3 cell) const;
};
