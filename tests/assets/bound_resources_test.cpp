// Instantiation keeps the sprites, clips and templates a template's fields name, so that
// later instances skip the lookups by path. What is kept must answer only for the world it was
// found in: a template can be instantiated into another world (whose resources are its own),
// and a world made after another one died may sit at the same address.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/assets/registry.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "tests/support/test_world.h"

namespace fs = std::filesystem;
using testing_support::TestWorld;

namespace {

class ResourceProbe : public engine::Component {
 public:
  const engine::Sprite* picture = nullptr;
  const engine::AudioClip* sound = nullptr;
  const engine::Template* spawn = nullptr;
  std::vector<const engine::Sprite*> frames;
};
const auto reg = engine::registerType<ResourceProbe>("ResourceProbe")
                     .field("picture", &ResourceProbe::picture)
                     .field("sound", &ResourceProbe::sound)
                     .field("spawn", &ResourceProbe::spawn)
                     .field("frames", &ResourceProbe::frames);

class ProbeAssets {
 public:
  ProbeAssets() {
    root_ = fs::temp_directory_path() / ("wardline-bound-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    write("Prefabs/Spark.json", R"({"name": "Spark"})");
    write("Prefabs/Probe.json", R"({"name": "Probe", "components": [{"type": "ResourceProbe",
      "picture": {"sprite": "Art/a"}, "sound": {"clip": "Sounds/s"}, "spawn": {"template": "Prefabs/Spark"},
      "frames": [{"sprite": "Art/a"}, {"sprite": "Art/b"}, {"sprite": "Art/a"}]}]})");
    write("Art/a.png", "not really a picture");
    write("Art/b.png", "nor this one");
    write("Sounds/s.wav", "nor this a sound");
  }
  ~ProbeAssets() { fs::remove_all(root_); }
  std::string path() const { return root_.string(); }

 private:
  void write(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << text;
  }
  fs::path root_;
};

// The probe on `o` holds exactly what `w`'s own resources answer.
void expectBoundTo(engine::SceneObject* o, engine::World& w) {
  ASSERT_NE(o, nullptr);
  auto* p = o->getComponent<ResourceProbe>();
  ASSERT_NE(p, nullptr);
  engine::Resources& r = w.resources();
  EXPECT_EQ(p->picture, r.sprite("Art/a"));
  EXPECT_EQ(p->sound, r.clip("Sounds/s"));
  EXPECT_EQ(p->spawn, w.loadTemplate("Prefabs/Spark"));
  EXPECT_EQ(p->frames, (std::vector<const engine::Sprite*>{r.sprite("Art/a"), r.sprite("Art/b"), r.sprite("Art/a")}));
  EXPECT_NE(p->picture, nullptr);
  EXPECT_NE(p->sound, nullptr);
  EXPECT_NE(p->spawn, nullptr);
}

TEST(BoundResources, EveryInstanceInEveryWorldGetsThatWorldsResources) {
  ProbeAssets assets;
  TestWorld first(1, assets.path());
  const engine::Template* probe = first->loadTemplate("Prefabs/Probe");
  ASSERT_NE(probe, nullptr);
  expectBoundTo(first->instantiate(probe, {}), first.world());
  expectBoundTo(first->instantiate(probe, {}), first.world());
  // Other worlds, each dropped before the next is made (so one may reuse another's place),
  // with the first one's template and then the first world again.
  for (int round = 0; round < 3; ++round) {
    auto other = std::make_unique<TestWorld>(1, assets.path());
    expectBoundTo(probe->instantiate(other->world(), {}, {}), other->world());
    expectBoundTo(probe->instantiate(other->world(), {}, {}), other->world());
    EXPECT_NE(other->world().resources().sprite("Art/a"), first->resources().sprite("Art/a"));
  }
  expectBoundTo(first->instantiate(probe, {}), first.world());
}

}  // namespace
