/*
 * Plays the social SDK locally, completing each initialisation by one of three routes.
 * initialize() stores the hide callback and counts the request, then completes at once without a
 * world, after some frames through a routine, or through a zero-delay timer. All three end in
 * complete(). The mutable state sits in a shared State that deferred work holds only weakly, so
 * that work may outlive the SDK.
 */
#include "platform/services/social_sdk.h"

#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/world.h"

namespace engine {

struct LocalSocialSdk::State {
  bool initialized = false;
  int pending = 0;  // initialisations requested and not yet complete
  int activations = 0;
  HideCallback onHide;
};

namespace {

std::unique_ptr<SocialSdk>& service() {
  static std::unique_ptr<SocialSdk> s = std::make_unique<LocalSocialSdk>();
  return s;
}

// State is updated before the callback so that isInitialized() already gives the outcome inside
// it. A failed attempt leaves `initialized` as it was, so an earlier success stands.
void complete(LocalSocialSdk::State& state, bool succeeds, const SocialSdk::InitCompleteCallback& onInitComplete) {
  --state.pending;
  if (succeeds) state.initialized = true;
  if (onInitComplete) onInitComplete();
}

// Owned by no object: a scene change must not cut an initialisation short.
Routine completeLater(World& world, int frames, std::weak_ptr<LocalSocialSdk::State> state, bool succeeds,
                      SocialSdk::InitCompleteCallback onInitComplete) {
  for (int i = 0; i < frames; ++i) co_await nextFrame(world);
  // The locked pointer keeps State alive through the callback, even if that callback replaces the
  // SDK.
  if (auto s = state.lock()) complete(*s, succeeds, onInitComplete);
}

}  // namespace

LocalSocialSdk::LocalSocialSdk() : LocalSocialSdk(Options{}) {}
LocalSocialSdk::LocalSocialSdk(Options options) : options_(options), state_(std::make_shared<State>()) {}
LocalSocialSdk::~LocalSocialSdk() = default;

bool LocalSocialSdk::isInitialized() const { return state_->initialized; }
bool LocalSocialSdk::initializing() const { return state_->pending > 0; }
int LocalSocialSdk::activations() const { return state_->activations; }

void LocalSocialSdk::initialize(InitCompleteCallback onInitComplete, HideCallback onHide) {
  state_->onHide = std::move(onHide);
  ++state_->pending;
  World* world = World::current();
  if (!world) {
    complete(*state_, options_.initSucceeds, onInitComplete);
    return;
  }
  if (options_.initFrames > 0) {
    world->startRoutine(nullptr, completeLater(*world, options_.initFrames, state_, options_.initSucceeds,
                                               std::move(onInitComplete)));
    return;
  }
  // Owned by no object, like the routine; due at once, so it runs in this frame's timer pass.
  std::weak_ptr<State> state = state_;
  // Copied out so the lambda captures no `this`, which may be gone when the timer fires.
  const bool succeeds = options_.initSucceeds;
  world->invokeLater(nullptr, "SocialSdkInit", 0, [state, succeeds, cb = std::move(onInitComplete)] {
    if (auto s = state.lock()) complete(*s, succeeds, cb);
  });
}

void LocalSocialSdk::activateApp() {
  ++state_->activations;
  Log::write("Social SDK: app activated");
}

void LocalSocialSdk::setGameShown(bool isGameShown) {
  // Copied: the callback may hand the SDK a new one.
  if (HideCallback hide = state_->onHide) hide(isGameShown);
}

SocialSdk& socialSdk() { return *service(); }

void setSocialSdk(std::unique_ptr<SocialSdk> sdk) {
  service() = sdk ? std::move(sdk) : std::make_unique<LocalSocialSdk>();
}

}  // namespace engine
