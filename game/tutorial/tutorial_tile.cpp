#include "game/tutorial/tutorial_tile.h"

#include "platform/assets/registry.h"
#include "platform/assets/resources.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace {
const auto reg = engine::registerType<TutorialTile>("TutorialTile").field("summonPath", &TutorialTile::summonPath);

// Units stand half a unit above the floor the tile lies on.
constexpr engine::Vec3 kUnitLift{0, 0.5f, 0};
}  // namespace

engine::Button* TutorialTile::button() const {
  engine::SceneObject* canvas = object().findChild("Canvas");
  engine::SceneObject* b = canvas ? canvas->findChild("Button") : nullptr;
  return b ? b->getComponent<engine::Button>() : nullptr;
}

engine::Image* TutorialTile::image() const {
  engine::SceneObject* canvas = object().findChild("Canvas");
  engine::SceneObject* b = canvas ? canvas->findChild("Button") : nullptr;
  return b ? b->getComponent<engine::Image>() : nullptr;
}

void TutorialTile::onFirstTick() {
  engine::SceneObject* canvasObject = object().findChild("Canvas");
  if (auto* canvas = canvasObject ? canvasObject->getComponent<engine::Canvas>() : nullptr)
    canvas->setCamera(engine::Camera::main(world()));
  if (engine::Button* b = button()) {
    engine::ComponentRef<TutorialTile> self(this);
    b->addListener([self] {
      if (TutorialTile* tile = self.get()) tile->Summon();
    });
  }
}

void TutorialTile::Summon() {
  // A tile places its unit once, even if its button were clicked again before the tile is
  // removed at the end of the frame.
  if (object().isDestroyed()) return;
  if (summonPath)
    if (const engine::Template* unit = world().loadTemplate(*summonPath))
      world().instantiate(unit, transform().position() + kUnitLift, engine::Quat{});
  object().destroy();
}

void TutorialTile::setImage(const std::optional<std::string>& path) {
  engine::Image* img = image();
  if (!img) return;
  img->setSprite(path ? world().resources().sprite(*path) : nullptr);
}
