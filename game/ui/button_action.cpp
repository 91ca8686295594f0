#include "game/ui/button_action.h"

#include <map>

#include "platform/assets/registry.h"
#include "platform/ui/button.h"

namespace {

const auto reg = engine::registerType<ButtonAction>("ButtonAction")
                     .field("target", &ButtonAction::target)
                     .field("method", &ButtonAction::method);

// Function-local, so that actions registered from other files' static initialisers find it
// built whatever order those initialisers run in.
std::map<std::string, ButtonActions::Action, std::less<>>& actions() {
  static std::map<std::string, ButtonActions::Action, std::less<>> all;
  return all;
}

}  // namespace

bool ButtonActions::add(std::string name, Action action) {
  actions()[std::move(name)] = std::move(action);
  return true;
}

const ButtonActions::Action* ButtonActions::find(std::string_view name) {
  auto it = actions().find(name);
  return it == actions().end() ? nullptr : &it->second;
}

void ButtonAction::onLoad() {
  const std::string where = "ButtonAction on " + object().name() + ": ";
  const ButtonActions::Action* action = ButtonActions::find(method);
  if (!action) {
    engine::Log::write(where + "unknown method '" + method + "'");
    return;
  }
  auto* button = getComponent<engine::Button>();
  if (!button) {
    engine::Log::write(where + "no Button to call '" + method + "' from");
    return;
  }
  if (!target) {
    engine::Log::write(where + "no target for '" + method + "'");
    return;
  }
  // The target may be destroyed later (a scene change); the handle then reads empty.
  button->addListener([target = target, run = *action] {
    if (engine::SceneObject* t = target.get()) run(*t);
  });
}
