#pragma once
// The social SDK seam: the three calls the game makes to the Facebook SDK (is it initialised,
// initialise it, report the app's activation) and the two callbacks the SDK makes back. Which
// backend answers is chosen once, at start-up, with setSocialSdk(). The default is
// LocalSocialSdk, which never leaves the machine.
//
// Callbacks always come on the main thread, from inside a World frame: the game touches its
// objects from them without a second thought.
#include <functional>
#include <memory>

namespace engine {

class SocialSdk {
 public:
  using InitCompleteCallback = std::function<void()>;
  // isGameShown false: the SDK has covered the game with its own view; true: it is back.
  using HideCallback = std::function<void(bool isGameShown)>;

  virtual ~SocialSdk() = default;
  virtual bool isInitialized() const = 0;
  // Starts initialising; onInitComplete runs once when the attempt is over, whether it
  // worked or not (ask isInitialized()). onHide is kept for as long as the SDK lives.
  virtual void initialize(InitCompleteCallback onInitComplete, HideCallback onHide) = 0;
  // Tells the SDK's servers that the app has been opened.
  virtual void activateApp() = 0;
};

// Never answers inside initialize(): the init-complete callback comes later, from the timer
// pass of the world whose frame is running (World::current()), `initFrames` frames after the
// request (0: in the same frame's timer pass), whatever the time scale. With no world at all
// it completes at once. activateApp() only logs "Social SDK: app activated" and counts.
//
// The default answers within the frame that asked, so the activation line comes with the
// other start-up lines of the menu's first frame rather than in the middle of whatever the
// player (or a test) does next; a real SDK's longer wait is played with initFrames.
class LocalSocialSdk : public SocialSdk {
 public:
  struct Options {
    int initFrames = 0;
    bool initSucceeds = true;  // false plays a failed initialisation, for tests
  };
  LocalSocialSdk();
  explicit LocalSocialSdk(Options options);
  ~LocalSocialSdk() override;

  bool isInitialized() const override;
  void initialize(InitCompleteCallback onInitComplete, HideCallback onHide) override;
  void activateApp() override;

  // Plays the SDK covering (false) or uncovering (true) the game: calls the hide callback
  // handed to initialize(), if any.
  void setGameShown(bool isGameShown);
  bool initializing() const;
  int activations() const;

  struct State;

 private:
  Options options_;
  // Shared with a pending completion, which does nothing once this SDK is gone.
  std::shared_ptr<State> state_;
};

// The process-wide SDK; a LocalSocialSdk until setSocialSdk says otherwise.
SocialSdk& socialSdk();
// Replaces it; null puts a fresh LocalSocialSdk back (what tests do to start clean).
void setSocialSdk(std::unique_ptr<SocialSdk> sdk);

}  // namespace engine
