// The scene contract: the real scenes meet it; each scene with one piece taken away reports
// exactly that piece, naming the scene; the tables and the game's lookups stay in step; and
// the asset check of the binary fails on a broken folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/levels/scene_contract.h"
#include "tests/support/run_command.h"
#include "platform/assets/registry.h"
#include "platform/assets/resources.h"

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Breaks scene data on purpose and compares the lines the scene contract reports with the expected
// ones. The helpers load a shipped scene as JSON, edit it in memory by object path, and pass it as
// text through the engine's own reader to the checker, so the shipped files stay as they are.
// Further tests scan the game's source text to see that its literal lookups and resource paths are
// in the contract's tables. The last tests run the real binary on a temporary asset folder and
// look at its exit code and output.
json readScene(const std::string& name) {
  std::ifstream in(std::string(WARDLINE_ASSET_DIR) + "/Scenes/" + name + ".json");
  return json::parse(in);
}

// The object at a path of names from the scene's roots ("HUD/WizardSelectUI/SelectFire").
json* at(json& scene, const std::string& path) {
  // `list` holds the siblings to search for the next name and `found` the last object reached, so
  // "HUD/PauseButton" searches the roots, then HUD's children. The path needs at least one name,
  // otherwise the result is null.
  json* list = &scene["objects"];
  json* found = nullptr;
  std::stringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/')) {
    found = nullptr;
    if (list && list->is_array())
      for (auto& o : *list)
        if (o.value("name", "") == part) found = &o;
    if (!found) {
      // The failure is recorded but does not end the test, so callers that dereference the result
      // at once get a spare empty object instead of null.
      ADD_FAILURE() << "no object at " << path;
      static json none = json::object();
      return &none;
    }
    // A missing children entry gives null, which makes any further name on the path fail instead
    // of creating the entry.
    list = found->contains("children") ? &(*found)["children"] : nullptr;
  }
  return found;
}

void erase(json& scene, const std::string& path) {
  const auto slash = path.rfind('/');
  // A path without a slash names a root object. For "Sounds/Teleport" the list is the children of
  // Sounds and the name is Teleport.
  json& list = slash == std::string::npos ? scene["objects"] : (*at(scene, path.substr(0, slash)))["children"];
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->value("name", "") == name) {
      // Erasing invalidates the iterator, so the loop has to be left here; a second object of the
      // same name stays.
      list.erase(it);
      return;
    }
  ADD_FAILURE() << "no object at " << path;
}

void dropComponent(json& scene, const std::string& path, const std::string& type) {
  json& comps = (*at(scene, path))["components"];
  // Removes the first component of the type and no more. A type that is absent fails the test,
  // since the case would otherwise check an unbroken scene.
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if ((*it)["type"] == type) {
      comps.erase(it);
      return;
    }
  ADD_FAILURE() << path << " has no " << type;
}

// The button on `path` runs `method` no longer.
void dropAction(json& scene, const std::string& path) { dropComponent(scene, path, "ButtonAction"); }

std::vector<std::string> checkText(json scene, const std::string& label, int buildIndex) {
  // `scene` is a copy, so the label replaces the name only here. The checker's lines begin with
  // it, which lets one file pose as several levels.
  scene["name"] = label;
  engine::Resources res(WARDLINE_ASSET_DIR);
  // Going through text sends the edited scene down the same path as a scene file, so an edit the
  // reader rejects would throw before the contract is checked.
  return scene_contract::check(res.sceneFromText(scene.dump(), label), buildIndex);
}

// One edit and its outcome. `label` and `buildIndex` are apart from `base` because the rules
// depend on the index: the same lvl1 data is checked as level 1, 2 or 5, for instance.
struct Case {
  const char* what;
  const char* base;  // the real scene the case starts from
  const char* label;  // the name it is checked under
  int buildIndex;
  std::function<void(json&)> edit;
  std::vector<std::string> lines;  // exactly these, in order
};

TEST(SceneContract, TheRealScenesOfTheBuildListMeetIt) {
  engine::Resources res(WARDLINE_ASSET_DIR);
  const auto& scenes = res.buildScenes();
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes[0], "Menu");
  for (std::size_t i = 0; i < scenes.size(); ++i)
    EXPECT_THAT(scene_contract::check(res.requireScene(scenes[i]), static_cast<int>(i)), IsEmpty()) << scenes[i];
}

TEST(SceneContract, EachMissingPieceIsOneLineNamingTheSceneAndThePiece) {
  // An empty list of lines says that the edit breaks no rule: a goblin sound counts only where
  // goblins walk, the next-level button only before level 5, the tutorial only in level 1. One
  // edit can also yield several lines: Star2 is required both as a child of the star rating and by
  // its tag, so erasing it gives two.
  const Case cases[] = {
      {"no Summoner", "lvl1", "lvl3", 3, [](json& s) { erase(s, "Summoner"); }, {"lvl3: no object tagged \"Player\""}},
      {"two Summoners", "lvl1", "lvl2", 2,
       [](json& s) { s["objects"].push_back({{"name", "Decoy"}, {"tag", "Player"}}); },
       {"lvl2: 2 objects tagged \"Player\" (the game takes the first; one expected)"}},
      {"Summoner switched off", "lvl1", "lvl2", 2, [](json& s) { (*at(s, "Summoner"))["active"] = false; },
       {"lvl2: the object tagged \"Player\" is inactive, and lookups find only active objects"}},
      {"Summoner off the defenders' layer", "lvl1", "lvl2", 2, [](json& s) { (*at(s, "Summoner"))["layer"] = 0; },
       {"lvl2: the object tagged \"Player\" is on layer 0, not 10"}},
      {"no last wave", "lvl1", "lvl2", 2, [](json& s) { erase(s, "WaveSpawner/LastWave"); },
       {"lvl2: no object named \"LastWave\""}},
      {"a wave child that is no enemy", "lvl1", "lvl2", 2,
       [](json& s) { (*at(s, "WaveSpawner/BossWave"))["children"].push_back({{"name", "Foo"}, {"active", false}}); },
       {"lvl2: BossWave child \"Foo\" is not an Enemy"}},
      {"an enemy off the enemies' layer", "lvl1", "lvl2", 2,
       [](json& s) { (*at(s, "WaveSpawner/BossWave/MamaBoss"))["layer"] = 0; },
       {"lvl2: BossWave child \"MamaBoss\" is on layer 0, not 8"}},
      {"no boss", "lvl1", "lvl2", 2, [](json& s) { erase(s, "WaveSpawner/BossWave/MamaBoss"); },
       {"lvl2: BossWave holds no MamaBoss"}},
      {"no jump markers", "lvl1", "lvl2", 2, [](json& s) { (*at(s, "BossJumps"))["children"] = json::array(); },
       {"lvl2: the object tagged \"BossJump\" has no children (its markers)"}},
      {"no level reward", "lvl1", "lvl2", 2, [](json& s) { dropComponent(s, "LevelMain", "LevelReward"); },
       {"lvl2: the object tagged \"LevelMain\" has no LevelReward"}},
      {"no result screen tag", "lvl1", "lvl2", 2, [](json& s) { (*at(s, "ResultScreen"))["tag"] = "Untagged"; },
       {"lvl2: no object tagged \"ResultScreen\""}},
      {"no start button tag", "lvl1", "lvl2", 2,
       [](json& s) { (*at(s, "HUD/StartingWindow/StartLevelButton"))["tag"] = "Untagged"; },
       {"lvl2: no object tagged \"StartLevelButton\""}},
      {"no music manager", "lvl1", "lvl2", 2, [](json& s) { erase(s, "MusicManager"); },
       {"lvl2: no object tagged \"MusicManager\""}},
      {"no field", "lvl1", "lvl2", 2, [](json& s) { erase(s, "Field"); }, {"lvl2: no object tagged \"Field\""}},
      {"no teleport sound", "lvl1", "lvl2", 2, [](json& s) { erase(s, "Sounds/Teleport"); },
       {"lvl2: no object named \"Teleport\""}},
      {"no slime death sound while slimes walk", "lvl1", "lvl2", 2,
       [](json& s) { erase(s, "Sounds/Slime Death Sound"); }, {"lvl2: no object named \"Slime Death Sound\""}},
      {"no goblin sound where no goblin walks", "lvl1", "lvl2", 2, [](json& s) { erase(s, "Sounds/Goblin Death"); },
       {}},
      {"no fire select button", "lvl1", "lvl2", 2, [](json& s) { erase(s, "HUD/WizardSelectUI/SelectFire"); },
       {"lvl2: the object tagged \"WizardSelectUI\" has no child \"SelectFire\""}},
      {"no second star", "lvl1", "lvl2", 2,
       [](json& s) { erase(s, "ResultScreen/VictoryScreen/StarRating/Star2"); },
       {"lvl2: the object tagged \"StarRating\" has no child \"Star2\"", "lvl2: no object tagged \"Star2\""}},
      {"no pause button action", "lvl1", "lvl2", 2, [](json& s) { dropAction(s, "HUD/PauseButton"); },
       {"lvl2: no button runs PauseMenu.Pause"}},
      {"a button aimed at the wrong object", "lvl1", "lvl2", 2,
       [](json& s) {
         // The method name stays and only the target changes, so the button is still found and the
         // report is about the object it points at, not about a missing button.
         for (auto& c : (*at(s, "HUD/PauseButton"))["components"])
           if (c["type"] == "ButtonAction") c["target"] = {{"object", "ui_levelMusic"}};
       },
       {"lvl2: button \"PauseButton\" runs PauseMenu.Pause on \"MusicManager\", which has no PauseMenu"}},
      {"no floor to tap", "lvl1", "lvl2", 2, [](json& s) { (*at(s, "Floor"))["layer"] = 0; },
       {"lvl2: no active floor collider on layer 9"}},
      {"no next-level button before the last level", "lvl1", "lvl4", 4,
       [](json& s) { dropAction(s, "ResultScreen/VictoryScreen/NextLevelButton"); },
       {"lvl4: no button runs PauseMenu.LoadNextLevel"}},
      {"no next-level button after the last level", "lvl1", "lvl5", 5,
       [](json& s) { dropAction(s, "ResultScreen/VictoryScreen/NextLevelButton"); }, {}},
      // The tutorial's own pieces count only in the first level.
      {"no tutorial in level 1", "lvl1", "lvl1", 1, [](json& s) { dropComponent(s, "LevelMain", "Tutorial"); },
       {"lvl1: the object tagged \"LevelMain\" has no Tutorial"}},
      {"no tutorial in level 2", "lvl1", "lvl2", 2, [](json& s) { dropComponent(s, "LevelMain", "Tutorial"); }, {}},
      {"tutorial highlighter missing", "lvl1", "lvl1", 1,
       [](json& s) { dropComponent(s, "HUD/WizardTowerHolder", "Highlighter"); },
       {"lvl1: the object tagged \"WizardTowerHolder\" has no Highlighter",
        "lvl1: the parent of the object tagged \"ManaGeneratorButton\" has no Highlighter"}},
      {"waves in the wrong order for the tutorial", "lvl1", "lvl1", 1,
       [](json& s) {
         // A reference, not a copy, so that the swap changes the scene. Both waves still exist;
         // only their order breaks, and that matters where the tutorial takes the first child as
         // the first wave.
         json& waves = (*at(s, "WaveSpawner"))["children"];
         std::swap(waves[0], waves[1]);
       },
       {"lvl1: the first child of the object tagged \"WaveSpawner\" is \"MiddleWave\", not \"FirstWave\""}},
      {"no scroll highlighter", "lvl1", "lvl1", 1, [](json& s) { dropComponent(s, "HUD/TeleportHolder", "Highlighter"); },
       {"lvl1: the object tagged \"TeleportHolder\" has no Highlighter",
        "lvl1: the parent of the object tagged \"TeleportationScrollButton\" has no Highlighter"}},
      // The menu.
      {"no gem chest button", "Menu", "Menu", 0, [](json& s) { erase(s, "ShopCanvas/PurchaseChestofGems"); },
       {"Menu: no object tagged \"PurchaseChestofGems\""}},
      {"no level unlocker", "Menu", "Menu", 0, [](json& s) { dropComponent(s, "LevelSelectUI", "LevelUnlocker"); },
       {"Menu: the object tagged \"LevelSelectUI\" has no LevelUnlocker"}},
      {"no Facebook manager", "Menu", "Menu", 0, [](json& s) { erase(s, "FacebookManager"); },
       {"Menu: no object carries a FacebookManager"}},
      {"no menu singleton", "Menu", "Menu", 0, [](json& s) { erase(s, "MenuSingleton"); },
       {"Menu: no object carries a MenuSingleton"}},
      {"no quit button", "Menu", "Menu", 0, [](json& s) { erase(s, "MenuCanvas/QuitButton"); },
       {"Menu: no button runs MainMenu.QuitGame"}},
      {"no menu tap sound", "Menu", "Menu", 0, [](json& s) { (*at(s, "Menu tap sound"))["name"] = "Menu tap"; },
       {"Menu: no object named \"Menu tap sound\""}},
      {"no menu music tag", "Menu", "Menu", 0, [](json& s) { (*at(s, "Menu Music"))["tag"] = "Untagged"; },
       {"Menu: no object tagged \"AudioManager\""}},
      {"the level select panel switched off", "Menu", "Menu", 0,
       [](json& s) { (*at(s, "LevelSelectUI"))["active"] = false; },
       {"Menu: the object tagged \"LevelSelectUI\" is inactive, and lookups find only active objects",
        "Menu: the object tagged \"LevelSelectSlider\" is inactive, and lookups find only active objects",
        "Menu: the object tagged \"SliderHandleArea\" is inactive, and lookups find only active objects"}},
      // Outside the menu and the five levels there is no contract.
      {"a scene past the levels", "lvl1", "extra", 6, [](json& s) { erase(s, "Summoner"); }, {}},
  };
  for (const Case& c : cases) {
    json scene = readScene(c.base);
    c.edit(scene);
    // Compares number, order and full text, so an extra line fails as surely as a missing one.
    EXPECT_THAT(checkText(scene, c.label, c.buildIndex), ElementsAreArray(c.lines)) << c.what;
  }
}

TEST(SceneContract, TheBuildListHoldsTheMenuAndFiveLevelsUnderTheirFixedNames) {
  // Only the first two names are fixed; the other four places may hold any scene.
  EXPECT_THAT(scene_contract::checkBuildList({"Menu", "lvl1", "a", "b", "c", "d"}), IsEmpty());
  EXPECT_THAT(scene_contract::checkBuildList({"Menu", "lvl1", "lvl2"}),
              ElementsAreArray({"build.json: no scene at build index 3 (the menu is 0, the five levels 1 to 5)",
                                "build.json: no scene at build index 4 (the menu is 0, the five levels 1 to 5)",
                                "build.json: no scene at build index 5 (the menu is 0, the five levels 1 to 5)"}));
  EXPECT_THAT(scene_contract::checkBuildList({"Start", "level1", "a", "b", "c", "d"}),
              ElementsAreArray({"build.json: build index 0 is \"Start\", not \"Menu\"",
                                "build.json: build index 1 is \"level1\", not \"lvl1\""}));
}

TEST(SceneContract, EveryTypeTheTablesNameIsARegisteredComponent) {
  std::vector<const char*> types;
  for (const auto* t : {&scene_contract::levelTable(), &scene_contract::tutorialLevelTable(), &scene_contract::menuTable()}) {
    for (const auto& n : t->objects) {
      types.insert(types.end(), n.components.begin(), n.components.end());
      for (const auto& ch : n.children)
        if (ch.component) types.push_back(ch.component);
      // Null here, as in a child's row, means that no component is asked for, and must not reach
      // the registry lookup.
      if (n.parentComponent) types.push_back(n.parentComponent);
    }
    types.insert(types.end(), t->components.begin(), t->components.end());
  }
  for (const auto& s : scene_contract::enemySounds()) types.push_back(s.kind);
  // An unregistered type would be a row no scene could ever satisfy.
  for (const char* type : types) EXPECT_NE(engine::Registry::find(type), nullptr) << type;
}

// Every tag or object name the game's code looks up (a literal handed to a lookup) is a row
// of the tables, or one of the few that are not the scene's to provide.
TEST(SceneContract, TheTablesNameEveryLookupOfTheGamesCode) {
  // A new literal lookup in the game needs a row in the tables or an entry here; an entry here
  // means that a scene lacking the object raises no complaint.
  const std::set<std::string> notTheScenes = {
      "Sprite", "Canvas", "Button", "Text",  // children inside the unit, gem, pop-up and tile templates
      "bar",                                 // the mana bar's own child, found under its own object
      "Tower",                               // tag of the towers summoned during play
      "UICamera",                            // optional: a pop-up keeps its own camera without one
      "WizardSelectButton",                  // optional: only a tap sound hangs on it
  };
  const auto keys = scene_contract::namedKeys();
  const std::set<std::string> known(keys.begin(), keys.end());
  // name(first argument, "literal") or name("literal"), for lookup-ish function names.
  const std::regex call(R"re(\b(\w+)\((?:[^()"]*(?:\([^()]*\))?[^()"]*,\s*)?"([^"]*)")re");
  // Searched inside the function name without regard to case, so a name like findTag or spawnerOf
  // qualifies while an unrelated call with a string argument is dropped.
  const std::regex lookup("find|tag|named|sound|spawner|highlighter|button|label|stash", std::regex::icase);
  const fs::path game = fs::path(WARDLINE_ASSET_DIR) / ".." / "game";
  int lookups = 0;
  for (const auto& e : fs::recursive_directory_iterator(game)) {
    // Files directly in a folder named levels are left out, since the contract itself lives there
    // and its own strings would otherwise be taken for lookups.
    if (!e.is_regular_file() || e.path().parent_path().filename() == "levels") continue;
    std::ifstream in(e.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The scan works on plain text. For a call such as sound(o.world(), "Teleport") the first
    // group is sound and the second Teleport; one pair of inner parentheses before the comma is
    // allowed for. Names put together at run time are not seen.
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
      if (!std::regex_search((*it)[1].str(), lookup)) continue;
      ++lookups;
      const std::string key = (*it)[2];
      EXPECT_TRUE(known.count(key) || notTheScenes.count(key))
          << (*it)[1] << "(\"" << key << "\") in " << e.path().filename() << " has no row in the scene contract";
    }
  }
  // Without a minimum, a pattern or path that matched nothing would let the loop pass with no
  // check made.
  EXPECT_GT(lookups, 50) << "the scan found the lookups at all";

  // Each enemy kind names its death and hurt sound objects when it sets itself up.
  std::ifstream in(game / "units" / "enemy.h");
  const std::string enemies((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The groups are kind, death sound and hurt sound. The skipped part cannot cross a semicolon, so
  // a match stays within one statement.
  const std::regex setUp(R"re(setUp<Const::(\w+)>\([^;]*?"([^"]+)",\s*"([^"]+)"\))re");
  int kinds = 0;
  for (std::sregex_iterator it(enemies.begin(), enemies.end(), setUp), end; it != end; ++it, ++kinds) {
    bool listed = false;
    for (const auto& e : scene_contract::enemySounds())
      listed = listed || (e.kind == (*it)[1] && e.death == (*it)[2] && e.hurt == (*it)[3]);
    EXPECT_TRUE(listed) << (*it)[1] << " looks up \"" << (*it)[2] << "\" and \"" << (*it)[3] << "\"";
  }
  // The loop finds a kind that has no row; the equal count finds a row that has no kind.
  EXPECT_EQ(kinds, static_cast<int>(scene_contract::enemySounds().size()));
}

TEST(SceneContract, EveryResourcePathTheCodeLoadsIsListedAndPresent) {
  // Each list is called twice, for its begin and its end, so the functions have to return a
  // reference to one container.
  std::set<std::string> listed(scene_contract::templatePaths().begin(), scene_contract::templatePaths().end());
  listed.insert(scene_contract::spritePaths().begin(), scene_contract::spritePaths().end());
  // Takes quoted literals that begin with one of the two asset folders; a path joined from pieces
  // would escape it.
  const std::regex path(R"re("((?:Prefabs|OmbrelAssets)/[^"]+)")re");
  const fs::path game = fs::path(WARDLINE_ASSET_DIR) / ".." / "game";
  for (const auto& e : fs::recursive_directory_iterator(game)) {
    if (!e.is_regular_file() || e.path().parent_path().filename() == "levels") continue;
    std::ifstream in(e.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), path), end; it != end; ++it)
      EXPECT_TRUE(listed.count((*it)[1])) << (*it)[1] << " in " << e.path().filename() << " is not in the lists";
  }
  EXPECT_THAT(scene_contract::checkResources(engine::Resources(WARDLINE_ASSET_DIR)), IsEmpty());

  // An asset folder without them names each one.
  const fs::path empty = fs::temp_directory_path() / ("wardline-no-assets-" + std::to_string(::getpid()));
  fs::create_directories(empty);
  const auto lines = scene_contract::checkResources(engine::Resources(empty.string()));
  fs::remove_all(empty);
  EXPECT_EQ(lines.size(), listed.size());
  EXPECT_THAT(lines, ::testing::Contains("assets: no template \"Prefabs/Particles/Puff\""));
  EXPECT_THAT(lines, ::testing::Contains("assets: no sprite \"OmbrelAssets/UI/Music_button\""));
}

// --- the binary -------------------------------------------------------------------------

using RunOutput = testing_support::CommandOutput;

// Runs the game binary's asset check on a private copy of the asset folder, which the tests may
// damage. `dir_` and `bin_` come from the base fixture.
class CheckAssetsBinary : public testing_support::BinaryTest {
 protected:
  CheckAssetsBinary() : BinaryTest("wardline-contract") {}
  void SetUp() override {
    BinaryTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so the rest has to be left
    // out here.
    if (IsSkipped()) return;
    // The real assets: the scenes copied (the tests break them), the rest linked.
    for (const auto& e : fs::directory_iterator(WARDLINE_ASSET_DIR)) {
      // Writing through a link would change the real file, so only what is never written by the
      // tests may be linked.
      if (e.path().filename() == "Scenes")
        fs::copy(e.path(), dir_ / "Scenes", fs::copy_options::recursive);
      else
        fs::create_symlink(e.path(), dir_ / e.path().filename());
    }
  }
  RunOutput check() { return testing_support::runCommand("'" + bin_ + "' --check-assets --assets '" + dir_.string() + "'"); }
};

TEST_F(CheckAssetsBinary, TheRealAssetsPassAndABrokenSceneNamesEveryMissingPiece) {
  RunOutput ok = check();
  EXPECT_EQ(ok.code, 0) << ok.out;
  EXPECT_NE(ok.out.find("assets OK"), std::string::npos) << ok.out;

  json lvl1 = readScene("lvl1");
  erase(lvl1, "Summoner");
  erase(lvl1, "Sounds/Teleport");
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the binary reads it.
  std::ofstream(dir_ / "Scenes" / "lvl1.json") << lvl1.dump(2);
  RunOutput broken = check();
  EXPECT_EQ(broken.code, 1) << broken.out;
  // Two pieces were erased and the total says 2. The line breaks in the expected text make sure
  // that nothing follows on the line.
  for (const char* line : {"wardline: lvl1: no object tagged \"Player\"\n", "wardline: lvl1: no object named \"Teleport\"\n",
                           "wardline: 2 scene contract problems\n"})
    EXPECT_NE(broken.out.find(line), std::string::npos) << line << "\n" << broken.out;
  EXPECT_EQ(broken.out.find("assets OK"), std::string::npos) << broken.out;
}

TEST_F(CheckAssetsBinary, ABrokenFileIsStillTheFirstAndOnlyLine) {
  // The component type is unknown, so reading fails at that JSON path and the run has to end
  // before the contract check.
  std::ofstream(dir_ / "Scenes" / "lvl1.json") << R"({"objects": [{"components": [{"type": "Nope"}]}]})";
  RunOutput r = check();
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("lvl1.json: /objects/0/components/0/type"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("scene contract"), std::string::npos) << "no contract check of a file that does not read\n" << r.out;
}

}  // namespace
