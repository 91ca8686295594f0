// The UI and render components as a scene file writes them.
#include <gtest/gtest.h>

#include "platform/assets/asset_error.h"
#include "platform/assets/resources.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/particle_effect.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/slider.h"
#include "tests/ui/ui_fixture.h"

namespace {

// The "cam" id exists so that the Canvas can name its camera by object and component type. Board's
// 200 by 100 RectTransform is the parent area against which Go's anchors are resolved.
const char* const kScene = R"({"name": "ui fields", "objects": [
  {"id": "cam", "name": "Main Camera", "tag": "MainCamera",
   "components": [{"type": "Camera", "fieldOfView": 40, "nearClip": 0.5, "farClip": 200}]},
  {"name": "Board",
   "components": [{"type": "Canvas", "renderMode": 2, "camera": {"component": "cam", "type": "Camera"},
                   "sortingOrder": 3},
                  {"type": "RectTransform", "sizeDelta": [200, 100], "pivot": [0, 0]}],
   "children": [{"name": "Go", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
      "anchoredPosition": [1, 2]},
     {"type": "Button", "interactable": false},
     {"type": "Image", "color": [1, 0, 0], "fillAmount": 0.5},
     {"type": "Label", "text": "Go", "fontSize": 48},
     {"type": "Slider", "minValue": 1, "maxValue": 5, "wholeNumbers": true, "value": 2.5},
     {"type": "RawImage", "uvRect": [0.5, 0, 0.5, 1]}]}]},
  {"name": "Fx", "components": [{"type": "ParticleEffect", "lifetime": 2},
                                {"type": "SpriteRenderer", "flipX": true, "color": [0, 1, 0, 0.5]},
                                {"type": "Animator", "responses": ["pop", "shake"]}]}]})";

// Builds one world from the text and reads every value back through the components' getters, so a
// field passes only if it was parsed and also reached the live component. The fractions used, such
// as 0.5, are exact in binary, which lets the floats be compared with plain equality.
TEST(UiSceneFields, EveryComponentReadsItsFieldsFromAScene) {
  ui_test::UiWorld ui;
  const auto& scene = ui.world->resources().sceneFromText(kScene, "ui fields");
  ASSERT_TRUE(ui.world->loadSceneNow(scene.name));
  auto* camObj = ui.world->find("Main Camera");
  auto* board = ui.world->find("Board");
  auto* go = ui.world->find("Go");
  auto* fx = ui.world->find("Fx");
  // Stops here if a name is not found, since the lines below dereference all four pointers.
  ASSERT_TRUE(camObj && board && go && fx);

  auto* cam = camObj->getComponent<engine::Camera>();
  EXPECT_EQ(cam->fieldOfView(), 40);
  EXPECT_EQ(cam->nearClip(), 0.5f);
  EXPECT_EQ(cam->farClip(), 200);
  auto* canvas = board->getComponent<engine::Canvas>();
  // The scene gives the mode as a number, and 2 has to come out as worldSpace.
  EXPECT_EQ(canvas->renderMode(), engine::RenderMode::worldSpace);
  // Compares pointers: the reference by id must resolve to the very Camera component that sits on
  // Main Camera, not to an equal one.
  EXPECT_EQ(canvas->camera(), cam);
  EXPECT_EQ(canvas->sortingOrder(), 3);
  // Anchors from [0, 0] to [1, 1] stretch Go over the whole of Board and a sizeDelta of [0, 0]
  // adds nothing, so the size is Board's 200 by 100. The anchoredPosition then shifts the
  // rectangle to 1, 2.
  EXPECT_EQ(go->getComponent<engine::RectTransform>()->rectInCanvas(), (engine::Rect{1, 2, 200, 100}));
  EXPECT_FALSE(go->getComponent<engine::Button>()->interactable());
  // The scene gives three numbers only, so the fourth component must match what Color itself fills
  // in when built from three.
  EXPECT_EQ(go->getComponent<engine::Image>()->color(), (engine::Color{1, 0, 0}));
  EXPECT_EQ(go->getComponent<engine::Image>()->fillAmount(), 0.5f);
  EXPECT_EQ(go->getComponent<engine::Label>()->text(), "Go");
  EXPECT_EQ(go->getComponent<engine::Label>()->fontSize(), 48);
  // 2.5 lies inside 1 to 5, but wholeNumbers is on, so the value is rounded; a tie goes to the
  // even neighbour, giving 2 and not 3.
  EXPECT_EQ(go->getComponent<engine::Slider>()->value(), 2);
  EXPECT_EQ(go->getComponent<engine::RawImage>()->uvRect(), (engine::Rect{0.5f, 0, 0.5f, 1}));
  EXPECT_EQ(fx->getComponent<engine::ParticleEffect>()->lifetime(), 2);
  EXPECT_TRUE(fx->getComponent<engine::SpriteRenderer>()->flipX());
  EXPECT_EQ(fx->getComponent<engine::SpriteRenderer>()->color(), (engine::Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(fx->getComponent<engine::Animator>()->responses(), (std::vector<std::string>{"pop", "shake"}));
}

TEST(UiSceneFields, AnUnknownRenderModeIsAnError) {
  ui_test::UiWorld ui;
  // The error must come from reading the text itself, because the scene is never loaded into the
  // world here. Mode 2 is accepted in kScene, so 3 is just past a valid number.
  EXPECT_THROW(ui.world->resources().sceneFromText(
                   R"({"objects": [{"name": "C", "components": [{"type": "Canvas", "renderMode": 3}]}]})", "bad"),
               engine::AssetError);
}

}  // namespace
