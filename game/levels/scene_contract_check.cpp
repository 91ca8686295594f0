// Checking one parsed scene against its table (see scene_contract.h).
#include <set>
#include <string>
#include <string_view>

#include "game/levels/scene_contract.h"
#include "game/levels/scene_view.h"
#include "game/units/unit_layers.h"
#include "platform/assets/registry.h"
#include "platform/assets/resources.h"

namespace scene_contract {

namespace {

// The build order that check() and checkBuildList() share: index 0 is the menu, 1 to 5 are the
// levels, and 1 is also the tutorial.
constexpr int kMenuBuildIndex = 0;
constexpr int kTutorialBuildIndex = 1;
constexpr int kLastLevel = 5;
constexpr int kEnemyLayer = UnitLayers::kEnemy;
constexpr int kFloorLayer = UnitLayers::kFloor;

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Collects what is wrong with one scene instead of stopping at the first finding. It searches a
// SceneView that keeps pointers into the parsed file, so the SceneFile must outlive it.
class Checker {
 public:
  explicit Checker(const engine::SceneFile& scene) : view_(scene), prefix_(scene.name + ": ") {}

  std::vector<std::string> problems;

  void table(const ContractTable& t) {
    for (const ObjectNeed& n : t.objects) object(n);
    for (const char* c : t.components) anywhere(c);
    for (const ActionNeed& a : t.actions) action(a.method);
  }

  void object(const ObjectNeed& n) {
    const bool byTag = n.by == By::tag;
    const std::string what = byTag ? "the object tagged " + inQuotes(n.key) : inQuotes(n.key);
    // Two lookups tell three cases apart: any null means missing, found set means the game's
    // lookup would succeed, and any without found means the object exists but is inactive or sits
    // under an inactive parent.
    const SceneNode* found = byTag ? view_.findActiveTagged(n.key) : view_.findActiveNamed(n.key);
    const SceneNode* any = byTag ? view_.findAnyTagged(n.key) : view_.findAnyNamed(n.key);
    if (!any) return say(std::string("no object ") + (byTag ? "tagged " : "named ") + inQuotes(n.key));
    if (!found) {
      // Found later, when its panel is shown: only the object itself must not be switched off.
      if (n.atStart || !any->active) return say(what + " is inactive, and lookups find only active objects");
      found = any;
    }
    if (byTag) {
      // The count includes inactive objects, so a switched-off duplicate is reported too.
      const int count = view_.countTagged(n.key);
      if (count > 1)
        say(std::to_string(count) + " objects tagged " + inQuotes(n.key) + " (the game takes the first; one expected)");
    }
    // From here on each rule reports for itself and none returns early, so one object can yield
    // several lines.
    for (const char* c : n.components)
      if (!found->has(c)) say(what + " has no " + c);
    for (const ChildNeed& c : n.children) {
      const SceneNode* child = found->child(c.name);
      if (!child)
        say(what + " has no child " + inQuotes(c.name));
      else if (c.component && !child->has(c.component))
        say("child " + inQuotes(c.name) + " of " + what + " has no " + c.component);
    }
    // A negative layer in the table means that any layer will do.
    if (n.layer >= 0 && found->layer != n.layer)
      say(what + " is on layer " + std::to_string(found->layer) + ", not " + std::to_string(n.layer));
    // Position matters here, unlike in the children loop above, which accepts the named child
    // anywhere among the direct children.
    if (n.firstChild) {
      if (found->children.empty())
        say(what + " has no children; its first child must be " + inQuotes(n.firstChild));
      else if (found->children.front().name != n.firstChild)
        say("the first child of " + what + " is " + inQuotes(found->children.front().name) + ", not " +
            inQuotes(n.firstChild));
    }
    // A root object has a null parent, so it fails this rule as well.
    if (n.parentComponent && !(found->parent && found->parent->has(n.parentComponent)))
      say("the parent of " + what + " has no " + n.parentComponent);
    if (n.needsChildren && found->children.empty()) say(what + " has no children (its markers)");
  }

  // Passes when at least one object, active or not, has the component. The lambda's assignment is
  // also its return value, so the walk ends at the first match.
  void anywhere(const char* type) {
    bool seen = false;
    view_.visit([&](const SceneNode& n) { return seen = n.has(type); });
    if (!seen) say(std::string("no object carries a ") + type);
  }

  // Compares the whole "Type.Method" text in a ButtonAction's method field, on active and inactive
  // objects alike.
  void action(std::string_view method) {
    bool seen = false;
    view_.visit([&](const SceneNode& n) {
      for (const engine::ComponentDesc* c : n.components)
        if (componentTypeIs(c->type, "ButtonAction") && fieldText(*c, "method") == method) seen = true;
      return seen;
    });
    if (!seen) say("no button runs " + std::string(method));
  }

  // Every button action's target carries the component its method belongs to.
  void actionTargets() {
    view_.visit([&](const SceneNode& n) {
      for (const engine::ComponentDesc* c : n.components) {
        if (!componentTypeIs(c->type, "ButtonAction")) continue;
        const std::string method = fieldText(*c, "method");
        // "PauseMenu.LoadNextLevel" gives "PauseMenu"; with no dot, find returns npos and the
        // whole text is taken as the type.
        const std::string type = method.substr(0, method.find('.'));
        const std::string target = fieldObject(*c, "target");
        // Only objects the scene file itself describes have an id in the view, so a target inside
        // a template is not found and the button is skipped below.
        const SceneNode* t = target.empty() ? nullptr : view_.findById(target);
        if (!t || type.empty() || !engine::Registry::find(type)) continue;  // the file check's and the log's business
        if (!t->has(type))
          say("button " + inQuotes(n.name) + " runs " + method + " on " + inQuotes(t->name) + ", which has no " + type);
      }
      return false;
    });
  }

  // Checks the enemies under each wave container and gathers which kinds occur, then requires the
  // sound objects of those kinds only. A scene without a given kind need not hold its sounds.
  void waves() {
    std::set<std::string> kinds;
    bool boss = false;
    for (const char* wave : waveContainers()) {
      const SceneNode* w = view_.findActiveNamed(wave);
      if (!w) continue;  // reported with the named objects
      for (const SceneNode& e : w->children) {
        if (!e.has("Enemy")) {
          say(std::string(wave) + " child " + inQuotes(e.name) + " is not an Enemy");
          continue;
        }
        if (e.layer != kEnemyLayer)
          say(std::string(wave) + " child " + inQuotes(e.name) + " is on layer " + std::to_string(e.layer) + ", not " +
              std::to_string(kEnemyLayer));
        // has() also accepts derived types, so one enemy can add more than one kind; the set keeps
        // each kind once however many enemies share it.
        for (const EnemySounds& s : enemySounds())
          if (e.has(s.kind)) kinds.insert(s.kind);
        if (e.has("MamaBoss")) {
          boss = true;
          bossParts(wave, e);
        }
      }
    }
    const SceneNode* bossWave = view_.findActiveNamed("BossWave");
    if (bossWave && !boss) say("BossWave holds no MamaBoss");
    if (boss) kinds.insert("MushroomEnemy");  // its minions
    for (const EnemySounds& s : enemySounds())
      if (kinds.count(s.kind))
        for (const char* name : {s.death, s.hurt}) {
          // Builds a table row on the fly, so object() reports an absent sound object, or one with
          // no AudioSource, just as it does for the fixed tables.
          ObjectNeed n;
          n.by = By::name;
          n.key = name;
          n.components = {"AudioSource"};
          object(n);
        }
  }

  void bossParts(const char* wave, const SceneNode& b) {
    const std::string what = std::string(wave) + " child " + inQuotes(b.name);
    if (!b.has("BossJump")) say(what + " has no BossJump");
    const SceneNode* sprite = b.child("Sprite");
    if (!sprite || !sprite->has("Animator")) say(what + " has no child \"Sprite\" with an Animator");
  }

  // Screen picking casts onto the floor's layer; without a collider there no tap lands.
  void floor() {
    bool seen = false;
    view_.visit([&](const SceneNode& n) { return seen = n.activeInHierarchy && n.layer == kFloorLayer && n.has("BoxCollider"); });
    if (!seen) say("no active floor collider on layer " + std::to_string(kFloorLayer));
  }

 private:
  // Returns a pointer into the scene's own data, or null when no field has that name; entries with
  // no spec are skipped.
  static const nlohmann::json* field(const engine::ComponentDesc& c, std::string_view name) {
    for (const engine::FieldSet& f : c.fields)
      if (f.spec && f.spec->name == name) return &f.value;
    return nullptr;
  }
  // An absent field and one that is not a string both give "", which callers take as not set.
  static std::string fieldText(const engine::ComponentDesc& c, std::string_view name) {
    const nlohmann::json* v = field(c, name);
    return v && v->is_string() ? v->get<std::string>() : std::string();
  }
  static std::string fieldObject(const engine::ComponentDesc& c, std::string_view name) {
    const nlohmann::json* v = field(c, name);
    // An object reference is expected as {"object": "some id"}. contains() must come first,
    // because operator[] on a const json value requires the key to exist.
    if (!v || !v->is_object() || !v->contains("object") || !(*v)["object"].is_string()) return {};
    return (*v)["object"].get<std::string>();
  }
  void say(const std::string& line) { problems.push_back(prefix_ + line); }

  SceneView view_;
  std::string prefix_;
};

}  // namespace

// Index 0 is held to the menu table, 1 to 5 to the level rules; for any other index the result is
// empty and not even the button targets are checked. Index 1 gets both level tables, and index 5
// needs no next-level button.
std::vector<std::string> check(const engine::SceneFile& scene, int buildIndex) {
  Checker c(scene);
  if (buildIndex == kMenuBuildIndex) {
    c.table(menuTable());
  } else if (buildIndex >= kTutorialBuildIndex && buildIndex <= kLastLevel) {
    c.table(levelTable());
    if (buildIndex == kTutorialBuildIndex) c.table(tutorialLevelTable());
    // The victory screen's way on; after the last level there is none.
    if (buildIndex < kLastLevel) c.action("PauseMenu.LoadNextLevel");
    c.waves();
    c.floor();
  } else {
    return {};
  }
  c.actionTargets();
  return c.problems;
}

std::vector<std::string> checkBuildList(const std::vector<std::string>& scenes) {
  std::vector<std::string> problems;
  const struct {
    int index;
    const char* name;
  } fixedNames[] = {{kMenuBuildIndex, "Menu"}, {kTutorialBuildIndex, "lvl1"}};
  // The size test keeps a short list from being indexed past its end; the gap is reported by the
  // loop below.
  for (const auto& f : fixedNames)
    if (static_cast<int>(scenes.size()) > f.index && scenes[f.index] != f.name)
      problems.push_back("build.json: build index " + std::to_string(f.index) + " is " + inQuotes(scenes[f.index]) +
                         ", not " + inQuotes(f.name));
  // Starts at the first index the list lacks: with four scenes it reports 4 and 5, and with six or
  // more it does not run.
  for (int i = static_cast<int>(scenes.size()); i <= kLastLevel; ++i)
    problems.push_back("build.json: no scene at build index " + std::to_string(i) +
                       " (the menu is 0, the five levels 1 to 5)");
  return problems;
}

std::vector<std::string> checkResources(const engine::Resources& resources) {
  std::vector<std::string> problems;
  for (const char* path : templatePaths())
    if (!resources.templateExists(path)) problems.push_back("assets: no template " + inQuotes(path));
  for (const char* path : spritePaths())
    if (!resources.spriteExists(path)) problems.push_back("assets: no sprite " + inQuotes(path));
  return problems;
}

}  // namespace scene_contract
