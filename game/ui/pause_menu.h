#pragma once
// PauseMenu: the pause menu of a level. It pauses and resumes the game (time scale, level
// music, the wizard selection), answers the back key (Escape), turns the panel's pages (main,
// options, the two confirmation windows), closes the level's start dialog and loads the next
// level. Quitting and restarting are UIbase's. Every public operation is a button action
// ("PauseMenu.Resume", ...); code calls only Pause and Resume, from the back key.
//
// Two pieces of state decide the back key: GameIsPaused, which only this menu sets, and the
// time scale, which the controller, the result screen and others set too. The key resumes
// only what this menu paused, and Pause refuses while time stands still for any other reason
// (before the start button, after the result screen froze the level).
#include "game/ui/ui_base.h"
#include "platform/core/ref.h"

class PauseMenu : public UIbase {
 public:
  // Every frame: the back key resumes a pause of ours, else tries to pause.
  void onTick() override;

  void Pause();
  void Resume();
  // The start dialog's closing effect now, the dialog gone 0.8 s of game time later.
  void CloseStartDialog();
  void CloseWindow();
  void OpenOptionsMenu();
  void CloseOptionsMenu();
  void OpenConfirmationScreenMenu();
  void CloseConfirmationScreenMenu();
  void OpenConfirmResetScreenMenu();
  void CloseConfirmResetScreenMenu();
  // The scene of the next build index; nothing after the last level.
  void LoadNextLevel();

  bool GameIsPaused = false;           // true while this menu holds the game paused
  engine::ObjectRef pauseMenuUI;       // scene data: the pause panel; may be empty
  engine::ObjectRef confirmationScreenUI;  // the quit confirmation window
  engine::ObjectRef confirmResetScreenUI;  // the restart confirmation window
  engine::ObjectRef startGameDialogUI;     // the level's start dialog

 private:
  // "Menu tap sound", on every page change and on closing the start dialog.
  void MenuTap();
};
