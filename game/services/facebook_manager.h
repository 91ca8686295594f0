#pragma once
// FacebookManager: starts the social SDK once per run of the app, so that Facebook hears of
// every app activation. One instance lives for the whole run: the first one (from the menu
// scene at start-up) registers itself and survives every scene change; copies brought by
// later loads of the menu remove themselves and do nothing else.
//
// Nothing of play depends on it, except that the SDK's hide callback stops game time while
// the SDK covers the game and runs it again when the game is back.
#include "platform/core/component.h"
#include "platform/core/ref.h"

class FacebookManager : public engine::Component {
 public:
  // The surviving manager; empty until the first one registers (and once it is gone).
  static engine::ComponentRef<FacebookManager> instance;

  // The single-instance rule, with its log line either way.
  void onLoad() override;
  // Activates the app if the SDK is up already, else starts the SDK with the two callbacks.
  // Skipped by a copy.
  void onFirstTick() override;

  // The SDK's init-complete callback: activates the app, or logs the failure. No retry.
  void InitCallback();
  // The SDK's hide callback: game time stops while the SDK covers the game and runs again
  // when it is shown, whatever the pause menu or the level had set.
  void OnHide(bool isGameShown);

  // Tests only: forget the registered manager.
  static void ResetForTests() { instance.reset(); }
};
