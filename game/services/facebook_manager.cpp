#include "game/services/facebook_manager.h"

#include <string>

#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/services/social_sdk.h"

namespace {
const auto reg = engine::registerType<FacebookManager>("FacebookManager");

// A manager whose object is already going counts as none.
bool live(const FacebookManager* m) { return m && !m->object().isDestroyed(); }
}  // namespace

engine::ComponentRef<FacebookManager> FacebookManager::instance;

void FacebookManager::onLoad() {
  const std::string id = std::to_string(object().instanceId());
  if (live(instance.get()) && instance.get() != this) {
    engine::Log::write("Singleton object already exists, destroying object with instance ID " + id);
    object().destroy();
    return;
  }
  engine::Log::write("The singleton object is " + id);
  instance = this;
  object().keepOnSceneLoad();
}

void FacebookManager::onFirstTick() {
  // A copy removes itself in its load hook but still reaches its first tick before the end
  // of the frame: it must not start the SDK a second time.
  if (instance.get() != this || object().isDestroyed()) return;
  engine::SocialSdk& sdk = engine::socialSdk();
  if (sdk.isInitialized()) {
    sdk.activateApp();
    return;
  }
  // The SDK may call back after this manager is gone (the app closing): then nothing happens.
  engine::ComponentRef<FacebookManager> self(this);
  sdk.initialize(
      [self] {
        if (FacebookManager* m = self.get()) m->InitCallback();
      },
      [self](bool isGameShown) {
        if (FacebookManager* m = self.get()) m->OnHide(isGameShown);
      });
}

void FacebookManager::InitCallback() {
  engine::SocialSdk& sdk = engine::socialSdk();
  if (sdk.isInitialized())
    sdk.activateApp();
  else
    engine::Log::write("Failed to Initialize the Facebook SDK");
}

void FacebookManager::OnHide(bool isGameShown) { world().setTimeScale(isGameShown ? 1.0f : 0.0f); }
