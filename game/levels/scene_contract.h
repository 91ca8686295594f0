#pragma once
// The scene contract: what the game's code looks up in its scenes (objects by tag and by
// name, their components, child names, layers, wave containers, the boss, button actions),
// as one table per kind of scene, and a check of a parsed scene against it. The menu is build
// index 0, the levels 1 to 5; a scene elsewhere in the build list has no contract.
//
// The tables are written from the lookups in game/ (findWithTag, find, findChild, the named
// sound sources); tests/levels keeps the two in step by reading those lookups back out of the
// sources, so a new lookup without a row here fails a test.
#include <string>
#include <vector>

#include "platform/assets/template.h"

namespace engine {
class Resources;
}

namespace scene_contract {

enum class By { tag, name };

struct ChildNeed {
  const char* name;
  const char* component = nullptr;  // null: the child need only exist
};

// One object the code finds by tag or name, and what it must carry when found.
struct ObjectNeed {
  By by = By::tag;
  const char* key = "";
  std::vector<const char*> components;  // component types (a base type matches its kinds)
  std::vector<ChildNeed> children;
  // Found while the scene starts (a first tick of an object active from the start), so it
  // must be active then; false for what is found later (inside a panel shown at the end).
  bool atStart = true;
  int layer = -1;                        // -1: any
  const char* firstChild = nullptr;      // the code takes its first child and means this one
  const char* parentComponent = nullptr; // carried by the object's parent
  bool needsChildren = false;            // markers: at least one child
};

// A button somewhere in the scene must run this action (ButtonAction "method"), on a
// target that carries the action's component.
struct ActionNeed {
  const char* method;
};

struct ContractTable {
  std::vector<ObjectNeed> objects;
  std::vector<const char*> components;  // carried by some object of the scene, active or not
  std::vector<ActionNeed> actions;
};

// The tables: every level, the first level only (the tutorial), and the menu.
const ContractTable& levelTable();
const ContractTable& tutorialLevelTable();
const ContractTable& menuTable();
// The four wave containers, in phase order.
const std::vector<const char*>& waveContainers();
// The named sound objects an enemy kind (its component type) looks up when it first ticks.
struct EnemySounds {
  const char* kind;
  const char* death;
  const char* hurt;
};
const std::vector<EnemySounds>& enemySounds();

// The templates and sprites the code loads by resource path (units, effects, tutorial
// pieces, the options page's toggle pictures). A missing one only logs at the moment of use
// and skips the step, so the asset check is where it is caught.
const std::vector<const char*>& templatePaths();
const std::vector<const char*>& spritePaths();

// Every tag and object name the tables name (for the test that keeps them and the code in step).
std::vector<std::string> namedKeys();

// One line per problem, each naming the scene and the piece ("lvl3: no object tagged
// \"Player\""); empty when the scene meets its contract or its build index has none.
std::vector<std::string> check(const engine::SceneFile& scene, int buildIndex);
// The build list: a scene at every build index 0 to 5, the menu named "Menu" (the way back
// from a level loads it by that name) and level 1 named "lvl1" (the menu music ends there).
std::vector<std::string> checkBuildList(const std::vector<std::string>& scenes);
// One line per resource path of the lists above with no file under the asset root
// ("assets: no template \"Prefabs/Particles/Puff\"").
std::vector<std::string> checkResources(const engine::Resources& resources);

}  // namespace scene_contract
