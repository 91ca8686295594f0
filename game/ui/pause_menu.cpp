/*
 * Two inputs lead here: Escape, polled each frame, and buttons, which reach the methods by
 * registered name. Pause and Resume change the panel, the time scale, GameIsPaused and the level
 * music together, and have to stay mirror images or the next Escape takes the wrong branch. The
 * page methods swap the panel's main page with one other page and leave the pause itself alone.
 * The start dialog closes in two steps, the effect first and the hiding later.
 */
#include "game/ui/pause_menu.h"

#include "game/battle/const.h"
#include "game/effects/close_window_effect.h"
#include "game/field/field_manager.h"
#include "game/ui/button_action.h"
#include "game/ui/level_music.h"
#include "game/ui/scene_sounds.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace {

const auto reg = engine::registerType<PauseMenu>("PauseMenu")
                     .base("UIbase")
                     .field("pauseMenuUI", &PauseMenu::pauseMenuUI)
                     .field("confirmationScreenUI", &PauseMenu::confirmationScreenUI)
                     .field("confirmResetScreenUI", &PauseMenu::confirmResetScreenUI)
                     .field("startGameDialogUI", &PauseMenu::startGameDialogUI);

// The initialisers do the work here: each registers a method under its action name during static
// initialisation. A new button action needs its own line.
const bool actions[] = {
    ButtonActions::addMethod("PauseMenu.Pause", &PauseMenu::Pause),
    ButtonActions::addMethod("PauseMenu.Resume", &PauseMenu::Resume),
    ButtonActions::addMethod("PauseMenu.CloseStartDialog", &PauseMenu::CloseStartDialog),
    ButtonActions::addMethod("PauseMenu.CloseWindow", &PauseMenu::CloseWindow),
    ButtonActions::addMethod("PauseMenu.OpenOptionsMenu", &PauseMenu::OpenOptionsMenu),
    ButtonActions::addMethod("PauseMenu.CloseOptionsMenu", &PauseMenu::CloseOptionsMenu),
    ButtonActions::addMethod("PauseMenu.OpenConfirmationScreenMenu", &PauseMenu::OpenConfirmationScreenMenu),
    ButtonActions::addMethod("PauseMenu.CloseConfirmationScreenMenu", &PauseMenu::CloseConfirmationScreenMenu),
    ButtonActions::addMethod("PauseMenu.OpenConfirmResetScreenMenu", &PauseMenu::OpenConfirmResetScreenMenu),
    ButtonActions::addMethod("PauseMenu.CloseConfirmResetScreenMenu", &PauseMenu::CloseConfirmResetScreenMenu),
    ButtonActions::addMethod("PauseMenu.LoadNextLevel", &PauseMenu::LoadNextLevel),
};

// The close animation of the start dialog runs this long before the dialog goes.
constexpr float kStartDialogCloseDelay = 0.8f;

// An empty reference is skipped, so a scene that lacks one of the windows can still use the
// others.
void setActive(const engine::ObjectRef& ref, bool active) {
  if (engine::SceneObject* o = ref.get()) o->setActive(active);
}

}  // namespace

void PauseMenu::onTick() {
  if (!world().input().keyDown(engine::Key::escape)) return;
  if (GameIsPaused)
    Resume();
  else
    Pause();
}

void PauseMenu::Pause() {
  // This covers our own pause too, since Pause sets the scale to 0: a second call changes nothing.
  // Returning before GameIsPaused is set keeps Escape from resuming a freeze that came from
  // elsewhere.
  if (world().timeScale() == 0) {
    engine::Log::write("Game is already paused.");
    return;
  }
  setActive(pauseMenuUI, true);
  world().setTimeScale(0);
  GameIsPaused = true;
  SetLevelMusicPaused(world(), true);
  // A wizard left selected would be summoned by the first tap after resuming.
  if (engine::SceneObject* field = world().findWithTag("Field"))
    if (auto* manager = field->getComponent<FieldManager>()) manager->setSelectedWizard(Const::Units::none);
  PlayNamedSound(world(), "Open menu");
}

void PauseMenu::Resume() {
  setActive(pauseMenuUI, false);
  // The scale goes back to 1, not to a remembered value, and GameIsPaused is not checked here;
  // onTick checks it before calling.
  world().setTimeScale(1);
  GameIsPaused = false;
  SetLevelMusicPaused(world(), false);
  PlayNamedSound(world(), "Close menu");
}

// Lets only the music go: the time scale and GameIsPaused are left as they are.
void PauseMenu::CloseStartDialog() {
  if (engine::SceneObject* panel = world().findWithTag("StartingWindowPanel"))
    if (auto* effect = panel->getComponent<CloseWindowEffect>()) effect->CloseWindow();
  // Game time: until the controller lets time run, the dialog stays while it animates out.
  world().invokeLater(this, "CloseWindow", kStartDialogCloseDelay, [this] { CloseWindow(); });
  SetLevelMusicPaused(world(), false);
  MenuTap();
}

// Reached from the delayed call above and also directly as a button action, which then skips the
// closing effect.
void PauseMenu::CloseWindow() { setActive(startGameDialogUI, false); }

void PauseMenu::MenuTap() { PlayNamedSound(world(), "Menu tap sound"); }

// The options and confirmation pages are each paired with the main page: opening hides the main
// page, closing brings it back.
void PauseMenu::OpenOptionsMenu() {
  setActive(mainMenuUI, false);
  setActive(optionsMenuUI, true);
  MenuTap();
}

void PauseMenu::CloseOptionsMenu() {
  setActive(optionsMenuUI, false);
  setActive(mainMenuUI, true);
  MenuTap();
}

void PauseMenu::OpenConfirmationScreenMenu() {
  setActive(mainMenuUI, false);
  setActive(confirmationScreenUI, true);
  MenuTap();
}

void PauseMenu::CloseConfirmationScreenMenu() {
  setActive(mainMenuUI, true);
  setActive(confirmationScreenUI, false);
  MenuTap();
}

void PauseMenu::OpenConfirmResetScreenMenu() {
  setActive(mainMenuUI, false);
  setActive(confirmResetScreenUI, true);
  MenuTap();
}

void PauseMenu::CloseConfirmResetScreenMenu() {
  setActive(mainMenuUI, true);
  setActive(confirmResetScreenUI, false);
  MenuTap();
}

void PauseMenu::LoadNextLevel() {
  // Levels follow each other in build order: from index 3 this asks for index 4.
  const int next = world().activeSceneBuildIndex() + 1;
  if (world().sceneNameAt(next).empty()) return;  // after the last level there is none
  world().requestScene(next);
}
