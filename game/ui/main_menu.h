#pragma once
// MainMenu: switches the menu scene between its main page, its options page and its three
// panels (level select, shop, gallery). The two pages come and go with their active flags;
// the panels stay active and are shown by their canvas alone, so the components on them
// (the level unlocker, the shop) run from the start of the menu whether they show or not.
// Every action is a button binding of the menu scene, and each ends on the menu tap.
#include "game/ui/ui_base.h"
#include "platform/core/ref.h"

class MainMenu : public UIbase {
 public:
  // Finds the main page ("MainMenuUI") and the panels ("LevelSelectUI", "ShopCanvas",
  // "GalleryCanvas") by tag and hides the three panels' canvases; the main page stays as
  // the scene has it.
  void onFirstTick() override;

  void OpenOptionsMenu();
  void CloseOptionsMenu();
  void OpenLevelSelectMenu();
  void CloseLevelSelectMenu();
  void OpenShop();
  void CloseShop();
  void OpenGallery();
  void CloseGallery();
  // Logs "QUIT!" and asks the app to close after this frame.
  void QuitGame();

 private:
  void playTap();

  engine::ObjectRef menuUI;
  engine::ObjectRef levelSelectUI;
  engine::ObjectRef shopUI;
  engine::ObjectRef galleryUI;
};
