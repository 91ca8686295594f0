/*
 * Completes a tutorial message on its first tick: a tap on the box destroys the whole pop-up, and
 * the canvas is given the UI camera if both exist.
 */
#include "game/tutorial/pop_up.h"

#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"

namespace {
const auto reg = engine::registerType<PopUp>("PopUp");
}  // namespace

void PopUp::onFirstTick() {
  engine::SceneObject* box = object().findChild("Button");
  if (auto* button = box ? box->getComponent<engine::Button>() : nullptr) {
    // A reference, so a tap that arrives after the pop-up is gone does nothing.
    engine::ObjectRef self(&object());
    button->addListener([self] {
      if (engine::SceneObject* popUp = self.get()) popUp->destroy();
    });
  }
  engine::SceneObject* uiCamera = world().findWithTag("UICamera");
  auto* camera = uiCamera ? uiCamera->getComponent<engine::Camera>() : nullptr;
  if (auto* canvas = getComponent<engine::Canvas>(); canvas && camera) canvas->setCamera(camera);
}
