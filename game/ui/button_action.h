#pragma once
// ButtonAction: lets a scene say what one of its buttons does. It names a target object and an
// action registered under a name ("ShopConfirmation.ConfirmPurchase"); when it comes into being it
// adds a click listener to the Button on its own object that runs that action on the target.
//
// Code registers its button actions once, at start-up:
//   const bool reg = ButtonActions::addMethod("ShopConfirmation.ConfirmPurchase",
//                                             &ShopConfirmation::ConfirmPurchase);
// A name the registry does not know, a missing Button or a missing target is one log line at
// that moment naming the object, and the button then does nothing.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

class ButtonActions {
 public:
  using Action = std::function<void(engine::SceneObject& target)>;

  ButtonActions() = delete;

  // Registers `action` under `name`; a second one of the same name replaces the first.
  // Returns true, so that it can initialise a file-level constant.
  static bool add(std::string name, Action action);
  // The usual action: call a method of a component C on the target object. A target that
  // has no C logs one line per click and nothing else happens.
  template <class C>
  static bool addMethod(std::string name, void (C::*method)()) {
    return add(name, [name, method](engine::SceneObject& target) {
      if (C* c = target.getComponent<C>())
        (c->*method)();
      else
        engine::Log::write("Button action " + name + ": " + target.name() + " has no component for it");
    });
  }
  // Null when no action has that name.
  static const Action* find(std::string_view name);
};

class ButtonAction : public engine::Component {
 public:
  engine::ObjectRef target;  // the object the action runs on
  std::string method;        // a name registered with ButtonActions

  // Looks the action up and binds it to the Button beside this component as soon as the
  // object exists (or is first shown), so a panel's buttons answer from the frame it appears.
  void onLoad() override;
};
