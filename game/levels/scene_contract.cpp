/*
 * Lists as data what the scenes must contain for the code's lookups to succeed, and which
 * templates and sprites it loads. Small builders make the rows. The table and list functions build
 * their data once, on the first call, in a static local and return a reference to it, so callers
 * share one constant copy. levelTable takes its wave rows from waveContainers, and namedKeys
 * flattens the three tables and the enemy sounds into one list. The rows hold plain pointers to
 * string literals, which last as long as the program.
 */
#include "game/levels/scene_contract.h"

#include <set>

#include "game/levels/scene_view.h"
#include "game/units/unit_layers.h"
#include "platform/assets/registry.h"

namespace scene_contract {

namespace {

constexpr int kDefenderLayer = UnitLayers::kDefender;

// Fields not set here keep the defaults of ObjectNeed: active at the start, any layer, no demands
// on children or parent.
ObjectNeed need(By by, const char* key, std::vector<const char*> components) {
  ObjectNeed n;
  n.by = by;
  n.key = key;
  n.components = std::move(components);
  return n;
}
ObjectNeed tagged(const char* tag, std::vector<const char*> components = {}) {
  return need(By::tag, tag, std::move(components));
}
ObjectNeed named(const char* name, std::vector<const char*> components = {}) {
  return need(By::name, name, std::move(components));
}
// Takes a finished row and returns it with atStart off, so it can wrap any of the other builders.
ObjectNeed later(ObjectNeed n) {
  n.atStart = false;
  return n;
}
// Looked up by name, not by tag. atStart stays true, so a sound object must be active when the
// scene starts.
ObjectNeed sound(const char* name) { return named(name, {"AudioSource"}); }

}  // namespace

// levelTable makes one WaveSpawner row from each name, so a name added here becomes a demand on
// every level.
const std::vector<const char*>& waveContainers() {
  static const std::vector<const char*> names = {"FirstWave", "MiddleWave", "LastWave", "BossWave"};
  return names;
}

// Kept apart from levelTable, which names none of these sounds: a level needs a pair only if that
// kind of enemy can appear in it.
const std::vector<EnemySounds>& enemySounds() {
  static const std::vector<EnemySounds> sounds = {
      {"SlimeEnemy", "Slime Death Sound", "Slime Hurt Sound"},
      {"GoblinEnemy", "Goblin Death", "Goblin Hurt"},
      {"EnragedGruntEnemy", "Grunt Death", "Grunt Hurt"},
      // The boss's minions are mushrooms too, so a level with a boss needs these as well.
      {"MushroomEnemy", "Mushroom Death", "Mushroom Hurt"},
  };
  return sounds;
}

const ContractTable& levelTable() {
  // The lambda lets the table be assembled step by step and still be a constant. Rows that need
  // more than a key and components are prepared as locals first, then copied into the list.
  static const ContractTable table = [] {
    ContractTable t;
    ObjectNeed player = tagged("Player", {"PlayerAvatar", "BoxCollider", "HurtAnimation"});
    // HurtAnimation takes its renderer from the child with this name, so the player needs the
    // child as well as the component.
    player.children = {{"Sprite", "SpriteRenderer"}};
    player.layer = kDefenderLayer;
    ObjectNeed select = tagged("WizardSelectUI");
    // The same four names FieldManager compares with when it hooks the selection buttons; a
    // renamed child would get no listener.
    select.children = {{"SelectArcane", "Button"}, {"SelectFire", "Button"}, {"SelectIce", "Button"},
                       {"SelectLightning", "Button"}};
    ObjectNeed stars = later(tagged("StarRating", {"StarRating"}));
    // Star1 to Star3 are asked for twice: here as child names with an Animator, and in the list
    // below as tags with an Image.
    stars.children = {{"Star1", "Animator"}, {"Star2", "Animator"}, {"Star3", "Animator"}};
    // The boss reads its jump markers when it stomps, long after the start.
    ObjectNeed jumps = later(tagged("BossJump"));
    // No child names are given, so a single child under any name meets this row.
    jumps.needsChildren = true;
    t.objects = {
        tagged("MainCamera", {"Camera", "ScreenInput"}),
        tagged("LevelMain", {"LevelMain", "LevelReward"}),
        player,
        tagged("Field", {"FieldManager"}),
        tagged("ResultScreen", {"Canvas", "ResultScreen"}),
        stars,
        later(tagged("Star1", {"Image"})),
        later(tagged("Star2", {"Image"})),
        later(tagged("Star3", {"Image"})),
        tagged("StartLevelButton", {"Button"}),
        tagged("StartingWindowPanel", {"CloseWindowEffect"}),
        tagged("MusicManager", {"MusicManager"}),
        select,
        tagged("TeleportationScrollButton", {"Button"}),
        tagged("ManaGeneratorButton", {"Button"}),
        tagged("CurrencyText", {"Label"}),
        tagged("ManaGenText", {"Label"}),
        tagged("TeleportText", {"Label"}),
        later(tagged("StashedGemsText", {"Label"})),
        later(tagged("LostGemsText", {"Label"})),
        // A wizard summoned onto enemies pushes them back only where this zone lies.
        tagged("PushBack", {"BoxCollider"}),
        jumps,
        sound("Gem"),
        sound("Summon Sounds"),
        sound("Teleport"),
        sound("Wizard Death Sound"),
        sound("Summoner Hurt"),
        sound("Arcane Projectile"),
        sound("Fire Projectile"),
        sound("Ice Projectile"),
        sound("Lightning Projectile"),
        sound("Mana generator death"),
        sound("Win Screen"),
        sound("Lose Screen"),
        sound("Result Stars"),
        sound("Open menu"),
        sound("Close menu"),
        sound("Menu tap sound"),
        sound("Wizard selection tap"),
        sound("Mama Boss Laugh"),
        sound("Mama Boss Death"),
        sound("Mama Boss Hurt"),
        sound("Mama Boss Projectile"),
        sound("Mama Boss Stomp"),
        sound("Mama Boss Minion Summon"),
    };
    // Has to follow the assignment to t.objects, which would discard rows added earlier. The four
    // containers add four rows, found by name.
    for (const char* wave : waveContainers()) t.objects.push_back(named(wave, {"WaveSpawner"}));
    t.components = {"PauseMenu", "UIValues", "ManaBar", "SoundOptionManager"};
    // Each entry is the component type, a dot and the method the button runs on it.
    t.actions = {{"PauseMenu.CloseStartDialog"}, {"PauseMenu.Pause"}, {"PauseMenu.Resume"},
                 {"UIbase.QuitToMenu"}, {"UIbase.RestartGame"}};
    return t;
  }();
  return table;
}

// Holds only what the first level needs on top of levelTable. Some tags appear in both with
// different demands: LevelMain carries LevelMain and LevelReward there, and Tutorial here, so
// changing one row does not change the other.
const ContractTable& tutorialLevelTable() {
  static const ContractTable table = [] {
    ContractTable t;
    ObjectNeed spawners = tagged("WaveSpawner");
    // Child order matters here: FirstWave has to be the first child, not merely one of them. The
    // same goes for SelectArcane below.
    spawners.firstChild = "FirstWave";
    ObjectNeed select = tagged("WizardSelectUI", {"Highlighter"});
    select.firstChild = "SelectArcane";
    ObjectNeed generator = tagged("ManaGeneratorButton");
    // The Highlighter sits on the button's parent, so the demand goes to the parent; the Button on
    // the object itself is already asked for in levelTable.
    generator.parentComponent = "Highlighter";
    ObjectNeed scroll = tagged("TeleportationScrollButton");
    scroll.parentComponent = "Highlighter";
    t.objects = {tagged("LevelMain", {"Tutorial"}),
                 spawners,
                 select,
                 tagged("WizardTowerHolder", {"Highlighter"}),
                 tagged("TeleportHolder", {"Highlighter"}),
                 generator,
                 scroll};
    return t;
  }();
  return table;
}

// No row is wrapped in later, so all these objects, the confirmation window and the overlay
// included, must be active when the menu starts.
const ContractTable& menuTable() {
  static const ContractTable table = [] {
    ContractTable t;
    t.objects = {
        tagged("MainMenuUI"),
        tagged("LevelSelectUI", {"Canvas", "LevelUnlocker"}),
        tagged("ShopCanvas", {"Canvas"}),
        tagged("GalleryCanvas", {"Canvas"}),
        tagged("LevelSelectSlider", {"Slider"}),
        tagged("SliderHandleArea", {"RectTransform"}),
        tagged("ShopConfirmationWindow"),
        tagged("ShadowOverlay"),
        tagged("PurchaseManagen", {"Button"}),
        tagged("PurchaseTeleport", {"Button"}),
        tagged("PurchaseShopManaGen", {"Button"}),
        tagged("PurchaseShopTeleport", {"Button"}),
        tagged("PurchaseSingleGem", {"Button"}),
        tagged("PurchasePileofGems", {"Button"}),
        tagged("PurchaseBagofGems", {"Button"}),
        tagged("PurchaseChestofGems", {"Button"}),
        tagged("AudioManager", {"MenuMusic", "AudioSource"}),
        sound("Menu tap sound"),
    };
    t.components = {"MainMenu", "MenuSingleton", "LevelLoader", "MenuUIValues", "ShopConfirmation",
                    "SoundOptionManager", "FacebookManager"};
    t.actions = {{"MainMenu.OpenLevelSelectMenu"}, {"MainMenu.CloseLevelSelectMenu"}, {"LevelLoader.LoadLevel"},
                 {"MainMenu.OpenShop"},            {"MainMenu.CloseShop"},            {"MainMenu.OpenGallery"},
                 {"MainMenu.CloseGallery"},        {"MainMenu.OpenOptionsMenu"},      {"MainMenu.CloseOptionsMenu"},
                 {"MainMenu.QuitGame"},            {"ShopConfirmation.ConfirmPurchase"},
                 {"ShopConfirmation.CancelPurchase"}};
    return t;
  }();
  return table;
}

// The tower, puff and generator landing entries repeat the strings FieldManager passes to
// loadTemplate. A path changed there has to change here too, or the check would look for the old
// one.
const std::vector<const char*>& templatePaths() {
  static const std::vector<const char*> paths = {
      "Prefabs/Towers/ArcaneTower",         "Prefabs/Towers/FireTower",
      "Prefabs/Towers/IceTower",            "Prefabs/Towers/LightningTower",
      "Prefabs/Towers/HealTower",           "Prefabs/Towers/ManaGenerator",
      "Prefabs/Enemies/MushroomEnemy",      "Prefabs/Tappables/Gem",
      "Prefabs/Projectiles/MamaProjectile", "Prefabs/Projectiles/GroundCrack",
      "Prefabs/Effects/WeakHit",            "Prefabs/Effects/StrongHit",
      "Prefabs/Effects/VeryStrongHit",      "Prefabs/Effects/CrackStraight",
      "Prefabs/Effects/CrackDiagonal",      "Prefabs/Particles/Puff",
      "Prefabs/Particles/StarParticle",     "Prefabs/Particles/ManaGeneratorLandParticle",
      "Prefabs/Particles/ManaGenExplosionParticle",
      "Prefabs/UI/Tutorial/PopUp",          "Prefabs/UI/Tutorial/FloorHighlight",
      "Prefabs/LevelElements/TutorialTile",
  };
  return paths;
}

const std::vector<const char*>& spritePaths() {
  static const std::vector<const char*> paths = {
      "OmbrelAssets/Wizards/Managenerator_sprite", "OmbrelAssets/UI/Music_button",
      "OmbrelAssets/UI/Music_button_pressed",      "OmbrelAssets/UI/Sounds_button",
      "OmbrelAssets/UI/Sounds_button_pressed",
  };
  return paths;
}

// The set drops duplicates and sorts: Star1, both a child name and a tag in levelTable, comes out
// once. Component types, parentComponent and actions are left out because they are not object
// names or tags.
std::vector<std::string> namedKeys() {
  std::set<std::string> keys;
  for (const ContractTable* t : {&levelTable(), &tutorialLevelTable(), &menuTable()})
    for (const ObjectNeed& n : t->objects) {
      keys.insert(n.key);
      for (const ChildNeed& c : n.children) keys.insert(c.name);
      // Most rows leave this null, and a std::string must not be built from a null pointer.
      if (n.firstChild) keys.insert(n.firstChild);
    }
  // The kind is skipped: it is a component type, while the two sounds are object names.
  for (const EnemySounds& s : enemySounds()) {
    keys.insert(s.death);
    keys.insert(s.hurt);
  }
  return {keys.begin(), keys.end()};
}

}  // namespace scene_contract
