// Scene and template files: what a file may say, how references bind, and how a broken file
// is reported (file, JSON path, reason).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/command_line.h"
#include "app/headless_runner.h"
#include "platform/assets/asset_error.h"
#include "platform/assets/registry.h"
#include "platform/assets/resources.h"
#include "platform/physics/box_collider.h"
#include "tests/support/test_world.h"

namespace fs = std::filesystem;
using testing_support::TestWorld;

namespace {

// A component with one field of each kind a file can set.
class FieldProbe : public engine::Component {
 public:
  float speed = 0;
  int count = 0;
  std::string label;
  engine::Vec3 offset;
  engine::Color tint;
  // A file fills this with {"object": id}, where id is the "id" key of an object, not its name.
  // Left out or null in the file, it stays empty.
  engine::ObjectRef target;
  engine::ComponentRef<FieldProbe> partner;
  // Filled from {"template": path}. Unlike target and partner it points at a template, not at an
  // object of the scene, and it stays null when the file leaves it out.
  const engine::Template* shot = nullptr;
  std::vector<engine::ObjectRef> list;
  // What the load hook saw: fields are set before any hook runs.
  float speedAtLoad = -1;
  bool targetAtLoad = false;
  // The start value -1 tells three outcomes apart: -1 means the hook never ran, 0 that it ran
  // before the file's speed was set, 2.5 that it ran in time.
  void onLoad() override {
    speedAtLoad = speed;
    targetAtLoad = static_cast<bool>(target);
  }
};
// Runs during static initialisation, so the type is known before a test body starts. The strings
// are the keys that files use, and they must match the JSON texts below; a key that is not
// registered here is refused, as "sped" is among the broken files.
const auto reg = engine::registerType<FieldProbe>("FieldProbe")
                     .field("speed", &FieldProbe::speed)
                     .field("count", &FieldProbe::count)
                     .field("label", &FieldProbe::label)
                     .field("offset", &FieldProbe::offset)
                     .field("tint", &FieldProbe::tint)
                     .field("target", &FieldProbe::target)
                     .field("partner", &FieldProbe::partner)
                     .field("shot", &FieldProbe::shot)
                     .field("list", &FieldProbe::list);

// A throwaway asset tree on disk that goes with the object. Declare it before the TestWorld that
// reads it: locals are destroyed in reverse order, so the world goes first and its files after it.
class AssetDir {
 public:
  AssetDir() {
    // The process id keeps test programs running side by side apart, and the counter keeps
    // directories within one process apart: in process 4711 the second AssetDir ends in 4711-1.
    root = fs::temp_directory_path() / ("wardline-assets-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    // Process ids come round again, so a run that was killed before its destructor may have left a
    // directory of this very name; its old files must not mix with the new ones.
    fs::remove_all(root);
    fs::create_directories(root / "Scenes");
    fs::create_directories(root / "Prefabs");
  }
  ~AssetDir() { fs::remove_all(root); }
  // Takes a path relative to the root, makes the folders it needs and replaces a file that is
  // already there. The stream is a temporary, closed at the end of its statement, so the text is
  // on disk before the next call reads it.
  void write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  }
  std::string path() const { return root.string(); }
  fs::path root;
  static inline int n = 0;
};

TEST(Assets, FieldsAndForwardReferencesAreBoundBeforeLoadHooks) {
  AssetDir dir;
  dir.write("Prefabs/Shot.json", R"({"name": "Shot", "layer": 11})");
  // First refers to "second" three ways while that object still lies ahead in the file, so a
  // loader that bound each reference as it read it would find nothing.
  dir.write("Scenes/s.json", R"({"objects": [
    {"name": "First", "components": [{"type": "FieldProbe", "speed": 2.5, "count": 3, "label": "hi",
       "offset": [1, 2, 3], "tint": [1, 0, 0], "target": {"object": "second"},
       "partner": {"component": "second", "type": "FieldProbe"}, "shot": {"template": "Prefabs/Shot"},
       "list": [{"object": "second"}, {"object": "second"}]}]},
    {"id": "second", "name": "Second", "components": [{"type": "FieldProbe"}]}]})");
  TestWorld tw(1, dir.path());
  tw.loadScene("s");
  auto* p = tw.component<FieldProbe>("First");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->count, 3);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->offset, (engine::Vec3{1, 2, 3}));
  // The file gives three numbers; a colour without a fourth gets alpha 1.
  EXPECT_EQ(p->tint, (engine::Color{1, 0, 0, 1}));
  // The file refers to the object by its id "second"; the test finds it by its name "Second", so
  // the two lookups do not lean on each other.
  EXPECT_EQ(p->target.get(), tw.find("Second"));
  EXPECT_EQ(p->partner.get(), tw.component<FieldProbe>("Second"));
  ASSERT_NE(p->shot, nullptr);
  EXPECT_EQ(p->shot->path(), "Prefabs/Shot");
  // The same object listed twice is kept twice.
  EXPECT_EQ(p->list.size(), 2u);
  EXPECT_EQ(p->speedAtLoad, 2.5f);
  EXPECT_TRUE(p->targetAtLoad);
}

TEST(Assets, TemplateInstancesTakeOverridesAndInstantiateAtAGivenPlace) {
  AssetDir dir;
  dir.write("Prefabs/Enemies/Blob.json", R"({"name": "Blob", "tag": "Enemy", "layer": 8,
    "components": [{"type": "FieldProbe", "speed": 1}, {"type": "BoxCollider", "size": [0.5, 1, 0.5]}],
    "children": [{"name": "Sprite"}]})");
  // The instance renames the template's object, switches it off, places it and sets one field.
  // What it does not mention, such as tag, layer and children, must still come from the template.
  dir.write("Scenes/s.json", R"({"objects": [{"name": "Wave", "children": [
    {"template": "Prefabs/Enemies/Blob", "name": "Blob 1", "active": false, "position": [0.5, 0.5, 12.5],
     "set": {"FieldProbe": {"speed": 4}}}]}]})");
  TestWorld tw(1, dir.path());
  tw.loadScene("s");
  engine::SceneObject* blob = tw.findAny("Blob 1");
  ASSERT_NE(blob, nullptr);
  EXPECT_FALSE(blob->activeSelf());
  EXPECT_EQ(blob->tag(), "Enemy");
  EXPECT_EQ(blob->layer(), 8);
  EXPECT_EQ(blob->transform().position(), (engine::Vec3{0.5f, 0.5f, 12.5f}));
  EXPECT_EQ(blob->getComponent<FieldProbe>()->speed, 4);
  EXPECT_NE(blob->findChild("Sprite"), nullptr);

  const engine::Template* t = tw->loadTemplate("Prefabs/Enemies/Blob");
  engine::SceneObject* made = tw->instantiate(t, {1.5f, 0.5f, 3}, {});
  EXPECT_EQ(made->transform().position(), (engine::Vec3{1.5f, 0.5f, 3}));
  // Speed 1 is the template's own value: the 4 set on Blob 1 belongs to that instance and must not
  // leak into the template.
  EXPECT_EQ(made->getComponent<FieldProbe>()->speed, 1);
  // Code that asks for a missing template gets null and a log entry, whereas a scene file that
  // names one is refused with an AssetError.
  EXPECT_EQ(tw->loadTemplate("Prefabs/Nope"), nullptr);
  EXPECT_EQ(tw.count("Prefabs/Nope"), 1u);
  tw->loadTemplate("Prefabs/Nope");
  EXPECT_EQ(tw.count("Prefabs/Nope"), 1u) << "a missing template is logged once";
}

// A template's values are read from its file once and handed to every instance; its
// references still bind, instance by instance, to that instance's own objects.
TEST(Assets, EveryInstanceOfATemplateBindsItsOwnObjects) {
  AssetDir dir;
  dir.write("Prefabs/Pair.json", R"({"name": "Pair", "components": [{"type": "FieldProbe", "speed": 1.5,
    "label": "pair", "tint": [0, 1, 0, 0.5], "target": {"object": "half"},
    "partner": {"component": "half", "type": "FieldProbe"}, "list": [{"object": "half"}, null]}],
    "children": [{"id": "half", "name": "Half", "components": [{"type": "FieldProbe"}]}]})");
  TestWorld tw(1, dir.path());
  const engine::Template* t = tw->loadTemplate("Prefabs/Pair");
  ASSERT_NE(t, nullptr);
  // Both are made before either is checked, so a second instance that disturbed the bindings of
  // the first would show in the loop.
  engine::SceneObject* made[] = {tw->instantiate(t, {}, {}), tw->instantiate(t, {1, 0, 0}, {})};
  for (engine::SceneObject* pair : made) {
    auto* p = pair->getComponent<FieldProbe>();
    engine::SceneObject* half = pair->findChild("Half");
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(p->speed, 1.5f);
    EXPECT_EQ(p->label, "pair");
    EXPECT_EQ(p->tint, (engine::Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(p->target.get(), half);
    EXPECT_EQ(p->partner.get(), half->getComponent<FieldProbe>());
    ASSERT_EQ(p->list.size(), 2u);
    EXPECT_EQ(p->list[0].get(), half);
    // A null in a list keeps its place as an empty reference, so the size is 2 and later entries
    // would not shift.
    EXPECT_EQ(p->list[1].get(), nullptr);
  }
  EXPECT_NE(made[0]->findChild("Half"), made[1]->findChild("Half"));
}

TEST(Assets, BrokenFilesNameTheFileThePathAndTheReason) {
  struct Case {
    const char* scene;
    // Keys and zero-based indices from the root, compared whole. It is empty for text that does
    // not parse, since there is no tree to point into.
    const char* path;
    // Only a piece of the reason, looked for inside the reported one.
    const char* reason;
  } cases[] = {
      {R"({"objects": [ {"name": "x",} ]})", "", "not valid JSON at line 1"},
      {R"({"objects": [{"components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type", "unknown component 'Nope'"},
      {R"({"objects": [{"components": [{"type": "FieldProbe", "sped": 1}]}]})", "/objects/0/components/0/sped",
       "unknown field 'sped' for FieldProbe"},
      {R"({"objects": [{"components": [{"type": "FieldProbe", "speed": "fast"}]}]})",
       "/objects/0/components/0/speed", "expected a number"},
      {R"({"objects": [{"components": [{"type": "FieldProbe", "target": {"object": "ghost"}}]}]})",
       "/objects/0/components/0/target", "no object with id 'ghost'"},
      {R"({"objects": [{"children": [{"template": "Prefabs/Missing"}]}]})", "/objects/0/children/0/template",
       "no template at resource path 'Prefabs/Missing'"},
      {R"({"objects": [{"components": [{"type": "FieldProbe", "shot": {"template": "Prefabs/Missing"}}]}]})",
       "/objects/0/components/0/shot", "no template at resource path"},
      {R"({"objects": [{"nmae": "typo"}]})", "/objects/0/nmae", "unknown key 'nmae'"},
      {R"({"objects": [{"layer": "Nowhere"}]})", "/objects/0/layer", "unknown layer name"},
  };
  for (const Case& c : cases) {
    // Each case gets its own directory and Resources, so none can meet files or loaded state from
    // the case before.
    AssetDir dir;
    dir.write("Scenes/bad.json", c.scene);
    engine::Resources res(dir.path());
    try {
      res.requireScene("bad");
      // Reached only when the broken scene loads without complaint. It records the failure without
      // leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.scene;
    } catch (const engine::AssetError& e) {
      EXPECT_EQ(e.file(), dir.path() + "/Scenes/bad.json");
      EXPECT_EQ(e.jsonPath(), c.path) << c.scene;
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(Assets, ABrokenSceneLoadsNothingAndCheckAssetsFails) {
  AssetDir dir;
  dir.write("build.json", R"({"scenes": ["good", "bad"]})");
  dir.write("Scenes/good.json", R"({"objects": [{"name": "ok"}]})");
  // A good object stands before the broken one: a loader that built objects while reading would
  // leave "first" behind, and the object count would not be 0.
  dir.write("Scenes/bad.json", R"({"objects": [{"name": "first"}, {"components": [{"type": "Nope"}]}]})");
  TestWorld tw(1, dir.path());
  EXPECT_FALSE(tw->loadSceneNow("bad"));
  EXPECT_EQ(tw->objectCount(), 0u) << "nothing half-loaded";
  app::Options o;
  o.assetDir = dir.path();
  EXPECT_NE(app::runCheckAssets(o), 0);
  dir.write("Scenes/bad.json", R"({"objects": []})");
  // Every file reads now. These two toy scenes are no menu and no level, so the full check
  // still fails, on the scene contract alone (tests/levels).
  EXPECT_TRUE(app::assetsReadyOrSay(dir.path()));
  EXPECT_EQ(app::runCheckAssets(o), 1);
}

TEST(Assets, BuildListGivesSceneIndicesAndSceneRequestsWaitForTheEndOfTheFrame) {
  AssetDir dir;
  // The build index is the place in this list, so Menu is 0 and lvl1 is 1.
  dir.write("build.json", R"({"scenes": ["Menu", "lvl1"]})");
  dir.write("Scenes/Menu.json", R"({"objects": [{"name": "MenuThing"}, {"name": "Keeper"}]})");
  dir.write("Scenes/lvl1.json", R"({"objects": [{"name": "LevelThing"}]})");
  TestWorld tw(1, dir.path());
  tw.loadScene("Menu");
  EXPECT_EQ(tw->activeSceneBuildIndex(), 0);
  tw.find("Keeper")->keepOnSceneLoad();
  tw->requestScene(1);
  // Asked before the step: the request alone must leave the running scene whole. The step then
  // swaps the scenes, and only Keeper, marked just above, is carried over.
  EXPECT_NE(tw.find("MenuThing"), nullptr);
  tw.step();
  EXPECT_EQ(tw->activeSceneName(), "lvl1");
  EXPECT_EQ(tw->activeSceneBuildIndex(), 1);
  EXPECT_EQ(tw.find("MenuThing"), nullptr);
  EXPECT_NE(tw.find("Keeper"), nullptr);
  EXPECT_NE(tw.find("LevelThing"), nullptr);
}

TEST(CommandLine, BadArgumentsAreOneLineErrors) {
  struct Case {
    // The arguments alone, without the program name in front.
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--level", "x"}, "--level: 'x' is not a build index"},
      {{"--seed"}, "--seed needs a value"},
      {{"--frobnicate"}, "unknown argument '--frobnicate'"},
      {{"--scene", "a", "--level", "1"}, "not both"},
      {{"--script", "s.txt"}, "--script needs --headless"},
  };
  // Errors come back as text in the result, and an empty text means success, as the good line
  // below checks.
  for (auto& c : cases) EXPECT_NE(app::parseCommandLine(c.args).error.find(c.error), std::string::npos) << c.error;
  auto ok = app::parseCommandLine({"--headless", "--level", "1", "--seed", "7", "--data-dir", "/tmp/x"});
  EXPECT_TRUE(ok.error.empty());
  EXPECT_EQ(ok.options.level, 1);
  EXPECT_EQ(ok.options.seed, 7u);
}

TEST(Script, ParsesCommandsAndNamesTheBadLine) {
  app::Script s;
  std::string err;
  ASSERT_TRUE(app::parseScript("# demo\nframes 2\nclick StartLevelButton\ntap 2.5 0.5 -3.5\n"
                               "until \"You Won!\" 90\nexpect \"First Enemy: \"\nkey escape\nseconds 1.5\n",
                               "s.txt", s, err))
      << err;
  ASSERT_EQ(s.commands.size(), 7u);
  EXPECT_EQ(s.commands[2].point, (engine::Vec3{2.5f, 0.5f, -3.5f}));
  EXPECT_EQ(s.commands[3].text, "You Won!");
  EXPECT_EQ(s.commands[3].seconds, 90);
  EXPECT_EQ(s.commands[3].line, 5);
  struct Bad {
    const char* text;
    const char* error;
  } bad[] = {{"frames\n", "s.txt line 1: frames needs"}, {"\n\njump 3\n", "s.txt line 3: unknown command 'jump'"},
             {"until You\n", "line 1: until needs quoted text"}, {"tap 1 2\n", "tap needs three numbers"},
             {"expect \"open\n", "unterminated"}, {"key space\n", "the only key is escape"}};
  for (auto& b : bad) {
    // A new script and error text for each case, so a message left by an earlier one cannot
    // satisfy the check.
    app::Script t;
    std::string e;
    EXPECT_FALSE(app::parseScript(b.text, "s.txt", t, e));
    EXPECT_NE(e.find(b.error), std::string::npos) << e;
  }
}

}  // namespace
