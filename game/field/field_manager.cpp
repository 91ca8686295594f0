/*
 * Turns each tap into one action on the field: pick up a tower, cancel that, put the held one
 * down, or pay for and summon a new unit. The first tick looks up the scene objects and hooks the
 * selection buttons, whose listeners only set selectedWizard and teleporting; the next tap reads
 * both. Clicked snaps the picked point to a cell, checks what stands there, then hands over to
 * PlaceFloating or PlaceTower. A successful summon clears the selection, and an attempt to put a
 * held wizard down ends teleport mode.
 */
#include "game/field/field_manager.h"

#include "game/battle/level_main.h"
#include "game/field/field_cell.h"
#include "game/field/screen_input.h"
#include "game/player/user_data.h"
#include "game/services/analytics_manager.h"
#include "platform/assets/registry.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/queries.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"

namespace {

// Runs during static initialisation; scene data fills the clip lists under these names.
const auto reg = engine::registerType<FieldManager>("FieldManager")
                     .field("placeArcaneArray", &FieldManager::placeArcaneArray)
                     .field("placeFireArray", &FieldManager::placeFireArray)
                     .field("placeIceArray", &FieldManager::placeIceArray)
                     .field("placeLightningArray", &FieldManager::placeLightningArray)
                     .field("placeManaGen", &FieldManager::placeManaGen);

// A missing object or component comes back as null. Both play sites check for that, so the scene
// only loses the sound.
engine::AudioSource* sourceNamed(engine::World& w, const char* name) {
  engine::SceneObject* o = w.find(name);
  return o ? o->getComponent<engine::AudioSource>() : nullptr;
}

engine::Button* buttonTagged(engine::World& w, const char* tag) {
  engine::SceneObject* o = w.findWithTag(tag);
  return o ? o->getComponent<engine::Button>() : nullptr;
}

}  // namespace

void FieldManager::onFirstTick() {
  // Clicked recognises a miss by comparing with this value, so it has to be the picker's own
  // sentinel. Without a camera or picker the default stays, and Clicked then treats the tap as a
  // miss.
  if (engine::Camera* camera = engine::Camera::main(world()))
    if (auto* picker = camera->getComponent<ScreenInput>()) offBounds = picker->getOffBoundsVector();

  // If this stays empty, Summon refuses and no wizard can be bought.
  if (engine::SceneObject* lm = world().findWithTag("LevelMain")) levelMain = lm->getComponent<LevelMain>();

  if (engine::SceneObject* select = world().findWithTag("WizardSelectUI")) {
    struct Choice {
      const char* child;
      bool (*usable)();
      Const::Units unit;
    };
    static constexpr Choice choices[] = {
        {"SelectArcane", &UserData::IsUsableArcane, Const::Units::arcane},
        {"SelectFire", &UserData::IsUsableFire, Const::Units::fire},
        {"SelectIce", &UserData::IsUsableIce, Const::Units::ice},
        {"SelectLightning", &UserData::IsUsableLightning, Const::Units::lightning},
    };
    // The listeners hold a handle instead of a raw this, and test it on each click, so a button
    // that outlives this component does nothing.
    engine::ComponentRef<FieldManager> self(this);
    for (engine::SceneObject* child : select->children()) {
      auto* button = child->getComponent<engine::Button>();
      if (!button) continue;
      for (const Choice& c : choices) {
        // Children are matched by name; a button with a name outside the table keeps its state and
        // gets no listener.
        if (child->name() != c.child) continue;
        // Unlocks take effect in the next level: the state is set once, here.
        button->setInteractable(c.usable());
        Const::Units unit = c.unit;
        button->addListener([self, unit] {
          if (FieldManager* fm = self.get()) fm->setSelectedWizard(unit);
        });
        // Choosing a wizard also leaves teleport mode, so the next tap on a free cell summons
        // instead of moving a held wizard.
        button->addListener([self] {
          if (FieldManager* fm = self.get()) fm->teleporting = false;
        });
      }
    }
  }

  engine::ComponentRef<FieldManager> self(this);
  if (engine::Button* scroll = buttonTagged(world(), "TeleportationScrollButton"))
    scroll->addListener([self] {
      if (FieldManager* fm = self.get()) fm->teleporting = true;
    });
  if (engine::Button* gen = buttonTagged(world(), "ManaGeneratorButton"))
    gen->addListener([self] {
      if (FieldManager* fm = self.get()) fm->selectedWizard = Const::Units::manaGen;
    });

  summon = sourceNamed(world(), "Summon Sounds");
  teleport = sourceNamed(world(), "Teleport");
}

void FieldManager::onTick() {
  // Taps are handled whatever the time scale: the player may summon before the start.
  if (world().input().pointerDown() && isEnabled) Clicked();
}

void FieldManager::Clicked() {
  engine::Vec3 picked = offBounds;
  if (engine::Camera* camera = engine::Camera::main(world()))
    if (auto* picker = camera->getComponent<ScreenInput>()) picked = picker->findPosClicked();
  if (picked == offBounds) return;

  // From here on the cell centre stands for the tap. A pick at (2.3, 0.1, 4.8) becomes (2.5, 0.5,
  // 4.5), so every tap within one cell tests and fills the same spot.
  engine::Vec3 cell = snapToCell(picked);
  engine::Log::write(engine::fmtVec(cell));

  bool towerFound = false, gemFound = false;
  // Narrow in x and z to stay inside the one-unit cell, and taller in y to reach what stands above
  // or below the centre.
  for (engine::BoxCollider* c : engine::overlapBox(world(), cell, {0.25f, 2.0f, 0.25f}, engine::kAllLayers)) {
    engine::SceneObject& obj = c->object();
    if (obj.compareTag("Tower")) {
      engine::SceneObject* held = heldTower();
      // Picking up and cancelling return from inside the loop, so they win over a gem in the same
      // cell, whichever collider comes first. Neither spends a scroll.
      if (teleporting && !held) {
        engine::Log::write("Floated tower: " + obj.name());
        floatingTower = &obj;
        return;
      }
      if (teleporting && held == &obj) {
        engine::Log::write("Cancelled teleport");
        floatingTower.reset();
        return;
      }
      // Reached outside teleport mode, or when a different tower is held: either way the cell
      // counts as occupied.
      towerFound = true;
    } else if (obj.compareTag("Gem")) {
      gemFound = true;
    }
  }
  // Tested before the tower, so tapping a gem that lies on an occupied cell gives no puff.
  if (gemFound) {
    // The gem's own button collects it.
    engine::Log::write("Picking Gem");
    return;
  }
  if (towerFound) {
    engine::Log::write("There's already a tower in this position");
    Puff(cell);
    return;
  }
  // Teleport mode alone is not enough: with nothing held, a free cell still summons the current
  // selection.
  if (teleporting && heldTower())
    PlaceFloating(cell);
  else
    PlaceTower(cell);
}

bool FieldManager::Summon(float price, const char* logLine, const char* templatePath, engine::Vec3 cell) {
  // Payment comes before the template is created, so a refusal leaves nothing on the field. A
  // missing level counts as a refusal.
  LevelMain* level = levelMain.get();
  if (!level || !level->RemoveCurrentMana(price)) return false;
  engine::Log::write(logLine);
  world().instantiate(world().loadTemplate(templatePath), cell, {});
  return true;
}

void FieldManager::PlaceTower(engine::Vec3 cell) {
  struct Wizard {
    Const::Units unit;
    int cost;
    const char* log;
    const char* path;
    const std::vector<const engine::AudioClip*>* clips;  // null: no sound, no puff on shortage
  };
  // Built on each call and not static, because the rows point at this component's own clip lists.
  const Wizard wizards[] = {
      {Const::Units::arcane, Const::ArcaneWizard::manaCost, "Placed Arcane Wizard", "Prefabs/Towers/ArcaneTower",
       &placeArcaneArray},
      {Const::Units::fire, Const::FireWizard::manaCost, "Placed Fire Wizard", "Prefabs/Towers/FireTower",
       &placeFireArray},
      {Const::Units::ice, Const::IceWizard::manaCost, "Placed Ice Wizard", "Prefabs/Towers/IceTower", &placeIceArray},
      {Const::Units::lightning, Const::LightningWizard::manaCost, "Placed Lightning Wizard",
       "Prefabs/Towers/LightningTower", &placeLightningArray},
      {Const::Units::heal, Const::HealWizard::manaCost, "Placed Heal Wizard", "Prefabs/Towers/HealTower", nullptr},
  };

  if (selectedWizard == Const::Units::none) {
    engine::Log::write("Wizard not selected");
    return;
  }
  if (selectedWizard == Const::Units::manaGen) {
    // Generators are paid from the player's stock, not with mana. When none is left the selection
    // stays, so another tap tries again.
    if (!UserData::removeManaGens(1)) {
      engine::Log::write("No Mana Generators Left");
      Puff(cell);
      return;
    }
    engine::Log::write("Placed Mana Generator");
    world().instantiate(world().loadTemplate("Prefabs/Towers/ManaGenerator"), cell, {});
    world().instantiate(world().loadTemplate("Prefabs/Particles/ManaGeneratorLandParticle"), cell, {});
    PlaySound(summon.get(), placeManaGen);
    selectedWizard = Const::Units::none;
    return;
  }
  for (const Wizard& w : wizards) {
    if (w.unit != selectedWizard) continue;
    // On a shortage the selection is kept, so the player can tap again once there is enough mana.
    if (!Summon(static_cast<float>(w.cost), w.log, w.path, cell)) {
      if (w.clips) Puff(cell);
      engine::Log::write("Not enough mana");
      return;
    }
    if (w.unit == Const::Units::arcane) AnalyticsManager::SummonedWizard();
    if (w.clips) PlaySound(summon.get(), *w.clips);
    selectedWizard = Const::Units::none;  // every summon needs a new selection
    return;
  }
  // Any other kind (an enemy's, say) summons nothing.
}

void FieldManager::PlaceFloating(engine::Vec3 cell) {
  engine::SceneObject* wizard = heldTower();
  if (!wizard) return;  // only called while a wizard is held
  // With no scroll left the wizard stays where it was and the puff appears at the tapped cell.
  // Both outcomes drop the hold and end teleport mode below.
  if (UserData::removeTeleports(1)) {
    // The scroll is spent only now, when the wizard is put down.
    engine::Log::write("Relocated tower: " + wizard->name());
    wizard->transform().setPosition(cell);
    Puff(wizard->transform().position());
    if (engine::AudioSource* s = teleport.get()) s->play();
  } else {
    Puff(cell);
    engine::Log::write("Out of teleports");
  }
  floatingTower.reset();
  teleporting = false;
}

void FieldManager::PlaySound(engine::AudioSource* source, const std::vector<const engine::AudioClip*>& clips) {
  // Must come before the draw, since an empty list has no index to pick. The draw relies on range
  // leaving out its upper bound: three clips give 0, 1 or 2.
  if (!source || clips.empty()) return;
  const engine::AudioClip* clip = clips[static_cast<std::size_t>(world().random().range(0, static_cast<int>(clips.size())))];
  source->setClip(clip);
  source->playOneShot(clip);
}

engine::SceneObject* FieldManager::heldTower() const {
  // A wizard killed while held goes at the end of its frame; from the moment it dies the
  // player is holding nothing.
  engine::SceneObject* held = floatingTower.get();
  return held && !held->isDestroyed() ? held : nullptr;
}

void FieldManager::Puff(engine::Vec3 at) {
  world().instantiate(world().loadTemplate("Prefabs/Particles/Puff"), at, {});
}
