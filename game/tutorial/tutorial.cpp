/*
 * Leads the player through sixteen scripted phases with one message each. A tick enters the
 * current phase if that is still to be done, runs its per-frame work and tests its end condition;
 * when that holds, onAdvance cleans up and the next phase is entered on the following tick. The
 * done flag marks a phase as entered, and temp refers to its pop-up. From phase 1 on LevelMain is
 * switched off, except while phase 4 waits for the first enemy, until finish switches it back on.
 */
#include "game/tutorial/tutorial.h"

#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "game/battle/const.h"
#include "game/battle/level_main.h"
#include "game/field/field_manager.h"
#include "game/tutorial/first_enemy_hold.h"
#include "game/tutorial/highlighter.h"
#include "game/tutorial/tutorial_tile.h"
#include "game/units/enemy.h"
#include "platform/assets/registry.h"
#include "platform/assets/template.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace {
const auto reg = engine::registerType<Tutorial>("Tutorial");

// A message that is not tappable needs another way to close: phases 6, 11 and 13 use a button's
// click, 7, 12, 14 and 15 a placed tile, and 9 the collected gem. Keep one kMessages entry per
// phase: a list that is too short still compiles and leaves a null text.
struct Message {
  engine::Vec2 position;
  bool tappable;
  const char* text;
};

// One pop-up per phase, phase 1 first.
constexpr std::array<Message, Tutorial::kLastPhase> kMessages{{
    {{0.5f, 0.5f}, true, "Summoner, since the curse has spread you have been weakened.\n- Tap to continue -"},
    {{0.5f, 0.1f}, true, "You cannot afford to take any damage, be aware of the battlefield.\n- Tap to continue -"},
    {{0.5f, 0.2f}, true, "These are your spells for summoning mages.\n- Tap to continue -"},
    {{0.5f, 0.2f}, true,
     "The Arcane Mage has heard your call and is ready for summoning now. Be ready, I hear enemies approaching.\n"
     "- Tap to continue -"},
    {{0.5f, 0.5f}, true, "Quickly, summon the Arcane Mage.\n- Tap to continue -"},
    {{0.5f, 0.5f}, false, "- Tap the arcane wizard to select it -"},
    {{0.5f, 0.5f}, false, "- Tap the field to place it down -"},
    {{0.5f, 0.5f}, true,
     "Your mages know how to fight, and will protect you with their lives. Don't let the enemies get to you. If you "
     "fail, the land is doomed.\n- Tap to continue -"},
    {{0.5f, 0.25f}, false, "The enemy dropped something, it looks valuable.\n- Tap the gem to collect it -"},
    {{0.5f, 0.75f}, true,
     "We can use these for purchasing items after battles. these items will be important for winning battles to "
     "come.\n- Tap to continue -"},
    {{0.5f, 0.75f}, false,
     "Lets create a Mana Plinth now. It will help us generate mana faster.\n- Tap the mana plinth to select it-"},
    {{0.5f, 0.75f}, false, "- Tap the field to place it down -"},
    {{0.5f, 0.75f}, false,
     "Remember to take advantage of your Teleportation Scrolls, they can quickly turn the tables in battle without "
     "using mana. - Tap the scroll to select it-"},
    {{0.5f, 0.5f}, false, "-Tap the mage you wish to teleport-"},
    {{0.5f, 0.5f}, false, "-Tap the teleport location to move the mage-"},
    {{0.5f, 0.5f}, true,
     "You can take it from here, lets get to the bottom of these dungeons and restore peace back to our kingdom.\n"
     "- Tap to end tutorial -"},
}};

constexpr const char* kPopUp = "Prefabs/UI/Tutorial/PopUp";
constexpr const char* kFloorHighlight = "Prefabs/UI/Tutorial/FloorHighlight";
constexpr const char* kTile = "Prefabs/LevelElements/TutorialTile";
constexpr const char* kGeneratorSprite = "OmbrelAssets/Wizards/Managenerator_sprite";
constexpr const char* kGenerator = "Prefabs/Towers/ManaGenerator";

// Where the tiles go: the first wizard's cell (also the one tapped to pick it up), the mana
// generator's, and the cell the wizard is teleported to.
constexpr engine::Vec3 kWizardCell{-0.5f, 0, -4.5f};
// Cell centres lie on halves, one unit apart, which the half-unit tolerance in towerOnCell depends
// on.
constexpr engine::Vec3 kGeneratorCell{0.5f, 0, -3.5f};
constexpr engine::Vec3 kTeleportCell{-1.5f, 0, -3.5f};

void shake(Highlighter* h) {
  if (h) h->ShakeIt();
}

Enemy* enemyOf(const engine::ObjectRef& ref) {
  engine::SceneObject* o = ref.get();
  return o ? o->getComponent<Enemy>() : nullptr;
}

// Relies on the tile's layout: its first child is the canvas, and the canvas's first child carries
// the button.
engine::Button* tileButton(engine::SceneObject* tile) {
  engine::SceneObject* canvas = tile ? tile->child(0) : nullptr;
  engine::SceneObject* button = canvas ? canvas->child(0) : nullptr;
  return button ? button->getComponent<engine::Button>() : nullptr;
}
}  // namespace

// Starts switched off, so the script waits until other code enables it.
Tutorial::Tutorial() { setEnabled(false); }

// --------------------------------------------------------------------------- set-up, pop-ups

void Tutorial::onFirstTick() {
  engine::SceneObject* level = world().findWithTag("LevelMain");
  main = engine::ComponentRef<LevelMain>(level ? level->getComponent<LevelMain>() : nullptr);
  engine::SceneObject* field = world().findWithTag("Field");
  floorFieldManager = engine::ComponentRef<FieldManager>(field ? field->getComponent<FieldManager>() : nullptr);
  popupTemplate = world().loadTemplate(kPopUp);
  engine::SceneObject* spawners = world().findWithTag("WaveSpawner");
  engine::SceneObject* firstWave = spawners ? spawners->child(0) : nullptr;
  // Phases 4 and 8 wait on this enemy. If it is missing, phase 4 never ends.
  firstEnemy = firstWave ? firstWave->child(0) : nullptr;
  // FieldManager::setEnabled only mutes taps; the script takes the whole component away.
  if (FieldManager* fm = floorFieldManager.get()) fm->engine::Component::setEnabled(false);
  engine::SceneObject* enemy = firstEnemy.get();
  if (enemy && enemy->getComponent<Enemy>()) enemy->addComponent<FirstEnemyHold>();
  engine::Log::write(enemy ? enemy->toString() : std::string("null"));
  engine::Log::write("Running phase 1 of tutorial");
}

engine::SceneObject* Tutorial::SummonPopup(engine::Vec2 normalizedPos, const std::string& text, bool isClicable) {
  engine::SceneObject* popUp = world().instantiate(popupTemplate, {0, 0, 0}, engine::Quat{});
  engine::SceneObject* box = popUp ? popUp->findChild("Button") : nullptr;
  // Without a box there is nothing to fill in, but the pop-up is still returned so the caller can
  // keep track of it.
  if (!box) return popUp;
  if (engine::SceneObject* textObject = box->findChild("Text"))
    if (auto* label = textObject->getComponent<engine::Label>()) label->setText(text);
  if (auto* rect = box->getComponent<engine::RectTransform>()) {
    // Using the same point for anchor and pivot keeps the box inside its parent. With no further
    // offset, y = 0.1 in a parent 1000 high puts the pivot at 100; a box 200 high then reaches
    // from 80 to 280.
    rect->setAnchors(normalizedPos, normalizedPos);
    rect->setPivot(normalizedPos);
  }
  if (auto* button = box->getComponent<engine::Button>()) button->setInteractable(isClicable);
  return popUp;
}

// ------------------------------------------------------------------------------ phase step

void Tutorial::onTick() {
  if (!done) {
    enterPhase();
    done = true;
  }
  perFrame();
  if (!conditionHolds()) return;
  // Tested before the increment, so phase never passes the end of kMessages.
  if (phase == kLastPhase) {
    finish();
    return;
  }
  // Must run before the increment, because onAdvance decides by the phase that is ending.
  onAdvance();
  done = false;
  ++phase;
  engine::Log::write("Running phase " + std::to_string(phase) + " of tutorial");
}

void Tutorial::enterPhase() {
  // Phases count from 1 and the array from 0: phase 9 reads kMessages[8], the gem message.
  const Message& m = kMessages[phase - 1];
  auto popUp = [&] { temp = SummonPopup(m.position, m.text, m.tappable); };
  switch (phase) {
    case 1:
      setLevelRunning(false);
      popUp();
      break;
    case 2:
      popUp();
      // This highlight outlives its phase; the entry to phase 3 removes it.
      if (const engine::Template* t = world().loadTemplate(kFloorHighlight))
        floorHighlight = t->instantiateAsAuthored(world());
      break;
    case 3:
      if (engine::SceneObject* h = floorHighlight.get()) h->destroy();
      popUp();
      if (Highlighter* h = highlighterTagged("WizardSelectUI")) h->HighlightIt();
      break;
    case 4:
      popUp();
      shake(highlighterTagged("WizardSelectUI"));
      break;
    case 5:
      popUp();
      if (Highlighter* h = highlighterTagged("WizardSelectUI")) {
        h->ShakeIt();
        h->unHighlightIt();
      }
      break;
    case 6: {
      popUp();
      engine::SceneObject* bar = world().findWithTag("WizardSelectUI");
      // The arcane wizard's button is expected to be the bar's first child. Reordering the bar
      // would tie the message to another button.
      engine::SceneObject* arcane = bar ? bar->child(0) : nullptr;
      closeOnFirstClick(arcane ? arcane->getComponent<engine::Button>() : nullptr);
      shake(highlighterTagged("WizardSelectUI"));
      break;
    }
    case 7:
      popUp();
      placeTile(kWizardCell);
      break;
    case 9:
      popUp();
      // Looked up once, on entry. If no gem is found, the phase ends in the same tick and
      // onAdvance removes the message again.
      firstGem = world().findWithTag("Gem");
      break;
    case 10:
      popUp();
      shake(highlighterTagged("WizardTowerHolder"));
      shake(highlighterTagged("TeleportHolder"));
      break;
    case 11:
      popUp();
      closeOnFirstClick(buttonTagged("ManaGeneratorButton"));
      shake(highlighterAboveTagged("ManaGeneratorButton"));
      break;
    case 12:
      popUp();
      if (auto* tile = placeTile(kGeneratorCell)) {
        // Gives the tile the generator's picture and prefab before the player can tap it.
        if (auto* t = tile->getComponent<TutorialTile>()) {
          t->setImage(std::string(kGeneratorSprite));
          t->setSummon(std::string(kGenerator));
        }
      }
      break;
    case 13:
      popUp();
      closeOnFirstClick(buttonTagged("TeleportationScrollButton"));
      shake(highlighterAboveTagged("TeleportationScrollButton"));
      break;
    case 14:
      popUp();
      if (auto* tile = placeTile(kWizardCell)) {
        if (auto* t = tile->getComponent<TutorialTile>()) {
          // Clears both, because this tap is meant to pick up the wizard already standing on the
          // cell.
          t->setSummon(std::nullopt);
          t->setImage(std::nullopt);
        }
      }
      break;
    case 15: {
      popUp();
      // Found on entry and handed to the tile, so the tap that closes the message also removes the
      // wizard from its old cell.
      engine::ObjectRef wizard(towerOnCell(kWizardCell));
      placeTile(kTeleportCell, wizard);
      break;
    }
    default:  // 8, 16: the message only
      popUp();
      break;
  }
}

void Tutorial::perFrame() {
  // Repeats on every tick until the phase ends. The level starts only after the message is closed,
  // so no enemy is released while the player is still reading.
  if (phase == 4 && popupGone()) setLevelRunning(true);
  if (phase == 8 && popupGone())
    if (Enemy* enemy = enemyOf(firstEnemy)) enemy->SetSpeed(Const::SlimeEnemy::movementSpeed);
}

bool Tutorial::conditionHolds() const {
  switch (phase) {
    // Does not ask about the pop-up: perFrame lets the level run only once that is closed, and the
    // running level is what activates the enemy.
    case 4: {
      engine::SceneObject* enemy = firstEnemy.get();
      return enemy && enemy->activeInHierarchy();
    }
    case 8:
      // Both are needed: the enemy stands still until the message is closed, and the phase then
      // lasts until the enemy is gone.
      return !firstEnemy.get() && popupGone();
    case 9:
      return !firstGem.get();
    default:
      return popupGone();
  }
}

void Tutorial::onAdvance() {
  if (phase == 4) {
    // Stops the level again as soon as the first enemy is out, then pins that enemy until phase 8
    // gives it back its speed.
    setLevelRunning(false);
    if (Enemy* enemy = enemyOf(firstEnemy)) {
      enemy->SetGemRate(1);
      enemy->SetSpeed(0);
    }
  }
  // The gem message ignores taps and has no click listener, so it is closed here.
  if (phase == 9) closePopup();
}

void Tutorial::finish() {
  setLevelRunning(true);
  world().setTimeScale(1);
  // Undoes the qualified call in onFirstTick. FieldManager's own setEnabled would leave the
  // component switched off.
  if (FieldManager* fm = floorFieldManager.get()) fm->engine::Component::setEnabled(true);
  setEnabled(false);
}

// --------------------------------------------------------------------------------- helpers

void Tutorial::closePopup() {
  if (engine::SceneObject* popUp = temp.get()) popUp->destroy();
}

void Tutorial::setLevelRunning(bool running) {
  if (LevelMain* level = main.get()) level->setEnabled(running);
}

Highlighter* Tutorial::highlighterTagged(const char* tag) const {
  engine::SceneObject* o = world().findWithTag(tag);
  return o ? o->getComponent<Highlighter>() : nullptr;
}

// For buttons whose Highlighter sits on the parent object rather than on the button itself.
Highlighter* Tutorial::highlighterAboveTagged(const char* tag) const {
  engine::SceneObject* o = world().findWithTag(tag);
  engine::SceneObject* parent = o ? o->parent() : nullptr;
  return parent ? parent->getComponent<Highlighter>() : nullptr;
}

engine::Button* Tutorial::buttonTagged(const char* tag) const {
  engine::SceneObject* o = world().findWithTag(tag);
  return o ? o->getComponent<engine::Button>() : nullptr;
}

// The listener removes itself after one click. These buttons stay in use after their phase, and a
// leftover listener would close whatever pop-up temp refers to at a later click. A null button
// adds nothing, and the message then has no click to close it.
void Tutorial::closeOnFirstClick(engine::Button* button) {
  if (!button) return;
  engine::ComponentRef<Tutorial> self(this);
  engine::ComponentRef<engine::Button> from(button);
  // The id is known only once the listener is added; the listener reads it when it runs.
  auto id = std::make_shared<engine::Button::ListenerId>();
  *id = button->addListener([self, from, id] {
    if (Tutorial* t = self.get()) t->closePopup();
    if (engine::Button* b = from.get()) b->removeListener(*id);
  });
  action = *id;
}

// Places a tile whose tap closes the current message and, if alsoRemove still refers to an object,
// destroys that object too. The tile is returned so that phases 12 and 14 can adjust it; it may be
// null.
engine::SceneObject* Tutorial::placeTile(engine::Vec3 at, engine::ObjectRef alsoRemove) {
  engine::SceneObject* tile = world().instantiate(world().loadTemplate(kTile), at, engine::Quat{});
  if (engine::Button* button = tileButton(tile)) {
    engine::ComponentRef<Tutorial> self(this);
    action = button->addListener([self, alsoRemove] {
      if (Tutorial* t = self.get()) t->closePopup();
      if (engine::SceneObject* o = alsoRemove.get()) o->destroy();
    });
  }
  return tile;
}

engine::SceneObject* Tutorial::towerOnCell(engine::Vec3 cell) const {
  for (engine::SceneObject* o : world().findAllWithTag("Tower")) {
    // An object already marked as destroyed can still turn up in the search and must not count as
    // the wizard.
    if (o->isDestroyed()) continue;
    const engine::Vec3 p = o->transform().position();
    // Height is ignored and the limits are exclusive: for the cell at x -0.5, z -4.5 a tower
    // matches with x between -1 and 0 and z between -5 and -4, so a neighbour's centre, a full
    // unit away, does not.
    if (std::fabs(p.x - cell.x) < 0.5f && std::fabs(p.z - cell.z) < 0.5f) return o;
  }
  return nullptr;
}
