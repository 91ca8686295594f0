#pragma once
// A scripted player for whole levels, shared by the balance test and the level benchmark.
//
// It plays the way a person does, through the screen: it presses the start button, walks
// level 1's tutorial by tapping what each message names, and then, as mana allows, presses a
// wizard's select button and taps a free cell of the most threatened lane; it taps gems as
// they drop. In the boss wave it also sends wizards up the field, near enough to reach the
// boss. It uses only the wizards whose select buttons are interactable, so what it can summon
// is what the player's data has unlocked, and it never spends mana generators or scrolls
// (a level it wins is winnable without them).
//
// It looks at the field every few frames, as a person does not react in one frame, and taps
// at most once a frame.
#include <deque>
#include <vector>

#include "game/battle/const.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {
class World;
class NullBackend;
class SceneObject;
}  // namespace engine
class LevelMain;
class Tutorial;
class ResultScreen;

namespace autoplay {

struct Outcome {
  bool decided = false;  // the level was won or lost
  bool won = false;
  float seconds = 0;     // game time from the start button to the decision
  int towersLost = 0;    // the level's lost-tower count at the decision
  int summoned = 0;      // wizards the hand summoned (its taps that placed one)
  long frames = 0;       // frames stepped
  int phase = 5;         // the level's phase at the decision (LevelMain::GamePhase)
};

class AutoPlayer {
 public:
  // The level scene must be loaded in `world` (whose input comes from `backend`).
  AutoPlayer(engine::World& world, engine::NullBackend& backend);

  // One frame: the hand's tap for this frame (if any), then the world's frame.
  void step(float dt);
  // Steps until the level is decided or `maxGameSeconds` of game time have passed since the
  // start button (or, before it, `maxGameSeconds` worth of frames).
  Outcome play(float maxGameSeconds = 1200, float dt = 1.0f / 60.0f);

  bool decided() const;
  Outcome outcome() const;

  // When set, a line every ten seconds of game time on stdout: phase, mana, enemies and the
  // wizards of each lane. For tuning levels by hand.
  bool trace = false;

 private:
  struct Foe {
    int lane;
    float z, health;
    bool boss, mushroom, queued;  // queued: still waiting in its wave container
    engine::Vec3 position;
  };
  struct Ward {
    int lane, row;
    Const::Units kind;
  };
  struct Tap {
    enum { button, world } what;
    const char* name;       // button: tag or object name
    engine::Vec3 at;        // world: the point to tap
  };

  void findPartners();
  void traceLine();
  void look();
  void think();
  bool thinkTutorial();
  void planSummon(Const::Units kind, int lane, float z);
  bool tutorialRunning() const;

  int laneOf(float x) const;
  float laneX(int lane) const;
  bool usable(Const::Units kind) const;
  bool cellFree(int lane, float z) const;
  float wizardStrength(Const::Units kind) const;
  // A summon the hand means to make: what, where, and how badly it is needed.
  struct Plan {
    bool wanted = false;
    Const::Units kind = Const::Units::arcane;
    int lane = 0;
    float z = 0;
    float need = 0;
    bool urgent = false;  // an enemy nearly at a lane's line with nothing to stop it
  };
  Plan lanePlan() const;
  Plan bossPlan() const;
  bool afford(Const::Units kind) const;
  bool tapGem();

  engine::World& world_;
  engine::NullBackend& backend_;
  engine::ComponentRef<LevelMain> level_;
  engine::ComponentRef<Tutorial> tutorial_;
  engine::ComponentRef<ResultScreen> result_;
  engine::ObjectRef waves_[4];     // FirstWave .. BossWave
  std::vector<engine::Vec3> jumps_;  // the boss's landing marks

  int lanes_ = 4;
  float leftEdge_ = -2;
  bool pressedStart_ = false;
  bool startSeen_ = false;
  float startTime_ = 0;
  float endTime_ = 0;
  bool endSeen_ = false;
  int endLost_ = 0;
  int endPhase_ = 5;
  long frames_ = 0;
  int summoned_ = 0;

  // What the last look saw.
  std::vector<Foe> foes_;
  std::vector<Ward> wards_;
  std::vector<engine::Vec3> towerCells_;
  std::vector<engine::Vec3> gems_;
  bool usable_[5] = {};  // by Const::Units value 1..4

  std::deque<Tap> taps_;
  int tutorialPhaseSeen_ = 0;
  int tutorialWait_ = 0;
  float lastTrace_ = -10;
};

}  // namespace autoplay
