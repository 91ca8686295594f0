/*
 * Both triggers are registered as named button actions and go through one helper, differing only
 * in the line they show.
 */
#include "game/ui/result_text.h"

#include "game/ui/button_action.h"
#include "game/ui/level_music.h"
#include "platform/assets/registry.h"
#include "platform/core/world.h"
#include "platform/ui/label.h"

namespace {
const auto reg = engine::registerType<ResultText>("ResultText").base("UIbase").field("resultText", &ResultText::resultText);
const bool win = ButtonActions::addMethod("ResultText.TriggerWinScreen", &ResultText::TriggerWinScreen);
const bool lose = ButtonActions::addMethod("ResultText.TriggerLoseScreen", &ResultText::TriggerLoseScreen);

// The label is optional: without one the music still pauses and time still stops. The freeze is
// immediate, with no delayed call.
void announce(engine::World& world, engine::Label* label, const char* line) {
  SetLevelMusicPaused(world, true);
  if (label) label->setText(line);
  world.setTimeScale(0);
}
}  // namespace

void ResultText::TriggerWinScreen() { announce(world(), resultText.get(), "You won!"); }
void ResultText::TriggerLoseScreen() { announce(world(), resultText.get(), "You lose!"); }
