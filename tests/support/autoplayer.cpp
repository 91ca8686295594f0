#include "tests/support/autoplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/headless_runner.h"
#include "game/battle/level_main.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/result_screen.h"
#include "game/ui/star_rating.h"
#include "game/units/enemy.h"
#include "game/units/mama_boss.h"
#include "game/units/tower.h"
#include "platform/backend/null/null_backend.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/button.h"

namespace autoplay {

namespace {

using Units = Const::Units;

constexpr int kLookEveryFrames = 6;  // a tenth of a second at 60 frames a second

// The defence line, in the order the hand fills a lane: the first wizard two cells in front
// of the Summoner, the next ones behind and before it.
constexpr float kDefenceRows[] = {-2.5f, -3.5f, -1.5f, -4.5f, -0.5f, 0.5f};
// Up the field, for the boss: near enough for an arcane shot (reach 7) to reach a boss on
// any landing mark (z 11 to 12), or, for the lightning wizard (reach 10), further back.
constexpr float kBossRows[] = {6.5f, 5.5f, 7.5f};
constexpr float kLightningBossRows[] = {3.5f, 2.5f, 4.5f};
constexpr float kForwardFrom = 1.0f;  // a wizard at or beyond this z is one of the forward ones
constexpr float kBossHalfWidth = 0.8f;  // half the boss's box across the lanes

// A lane's need: its enemies' health in slimes (queued ones count less, those at the line
// more) less this much per wizard standing in it. A lane wants a wizard above the least
// need; above the pressing need it comes before the boss.
constexpr float kDefencePerWizard = 1.4f;
constexpr float kLeastNeed = 0.25f;
constexpr float kPressingNeed = 1.0f;
constexpr float kOpenLaneNeed = 1.0f;

// Tutorial cells: where its tiles lie (the wizard's, the generator's, the teleport's).
constexpr engine::Vec3 kTutorialWizardCell{-0.5f, 0, -4.5f};
constexpr engine::Vec3 kTutorialGeneratorCell{0.5f, 0, -3.5f};
constexpr engine::Vec3 kTutorialTeleportCell{-1.5f, 0, -3.5f};

int cost(Units kind) {
  switch (kind) {
    case Units::arcane: return Const::ArcaneWizard::manaCost;
    case Units::fire: return Const::FireWizard::manaCost;
    case Units::ice: return Const::IceWizard::manaCost;
    case Units::lightning: return Const::LightningWizard::manaCost;
    default: return 1000;
  }
}

const char* selectButton(Units kind) {
  switch (kind) {
    case Units::fire: return "SelectFire";
    case Units::ice: return "SelectIce";
    case Units::lightning: return "SelectLightning";
    default: return "SelectArcane";
  }
}

bool attacker(Units kind) { return static_cast<int>(kind) >= 1 && static_cast<int>(kind) <= 4; }

}  // namespace

AutoPlayer::AutoPlayer(engine::World& world, engine::NullBackend& backend) : world_(world), backend_(backend) {
  findPartners();
}

void AutoPlayer::findPartners() {
  if (engine::SceneObject* o = world_.findWithTag("LevelMain")) {
    level_ = engine::ComponentRef<LevelMain>(o->getComponent<LevelMain>());
    tutorial_ = engine::ComponentRef<Tutorial>(o->getComponent<Tutorial>());
  }
  if (engine::SceneObject* o = world_.findWithTag("ResultScreen"))
    result_ = engine::ComponentRef<ResultScreen>(o->getComponent<ResultScreen>());
  const char* names[] = {"FirstWave", "MiddleWave", "LastWave", "BossWave"};
  for (int i = 0; i < 4; ++i) waves_[i] = engine::ObjectRef(world_.find(names[i]));
  if (engine::SceneObject* floor = world_.find("Floor"))
    if (auto* box = floor->getComponent<engine::BoxCollider>()) {
      lanes_ = std::max(1, static_cast<int>(std::lround(box->size().x)));
      leftEdge_ = floor->transform().position().x - static_cast<float>(lanes_) / 2;
    }
  if (engine::SceneObject* marks = world_.findWithTag("BossJump"))
    for (engine::SceneObject* c : marks->children()) jumps_.push_back(c->transform().position());
}

// ------------------------------------------------------------------------------- the run

void AutoPlayer::step(float dt) {
  if (!taps_.empty()) {
    const Tap tap = taps_.front();
    taps_.pop_front();
    std::optional<engine::Vec2> at = tap.what == Tap::button ? app::buttonScreenPoint(world_, tap.name)
                                                             : app::screenPointOver(world_, tap.at);
    if (at) backend_.queueTap(*at);
  }
  world_.frame(dt);
  ++frames_;

  LevelMain* level = level_.get();
  if (level && level->gameIsStarted && !startSeen_) {
    startSeen_ = true;
    startTime_ = world_.time();
  }
  if (decided() && !endSeen_) {
    endSeen_ = true;
    endTime_ = world_.time();
    endLost_ = StarRating::deathCount;
    endPhase_ = static_cast<int>(level->GetPhase());
    taps_.clear();
  }
  if (!endSeen_ && taps_.empty() && frames_ % kLookEveryFrames == 0) think();
  if (trace && startSeen_ && world_.time() - lastTrace_ >= 10) traceLine();
}

void AutoPlayer::traceLine() {
  lastTrace_ = world_.time();
  look();
  const LevelMain* level = level_.get();
  std::printf("t=%5.0f phase=%d mana=%3.0f lost=%d", world_.time() - startTime_,
              level ? static_cast<int>(level->GetPhase()) : -1, level ? level->GetCurrentMana() : 0,
              StarRating::deathCount);
  for (int l = 0; l < lanes_; ++l) {
    int foes = 0, queued = 0, wards = 0, forward = 0;
    for (const Foe& f : foes_)
      if (f.lane == l && !f.boss) (f.queued ? queued : foes) += 1;
    for (const Ward& w : wards_) {
      wards += w.lane == l;
      forward += w.lane == l && static_cast<float>(w.row) >= kForwardFrom;
    }
    std::printf(" | lane %d: %d foes (+%d) %d wizards (%d up)", l, foes, queued, wards, forward);
  }
  for (const Foe& f : foes_)
    if (f.boss && !f.queued) std::printf(" | boss at %.0f,%.0f hp %.0f", f.position.x, f.position.z, f.health);
  std::printf("\n");
}

Outcome AutoPlayer::play(float maxGameSeconds, float dt) {
  const long frameLimit = static_cast<long>(maxGameSeconds / dt);
  long beforeStart = 0;
  while (!decided()) {
    if (startSeen_ ? world_.time() - startTime_ > maxGameSeconds : ++beforeStart > frameLimit) break;
    step(dt);
  }
  return outcome();
}

bool AutoPlayer::decided() const {
  const LevelMain* level = level_.get();
  return level && level->gameIsOver;
}

Outcome AutoPlayer::outcome() const {
  Outcome o;
  o.decided = decided();
  if (const ResultScreen* result = result_.get())
    if (engine::SceneObject* victory = result->victoryScreen.get()) o.won = o.decided && victory->activeSelf();
  o.seconds = (endSeen_ ? endTime_ : world_.time()) - startTime_;
  o.towersLost = endSeen_ ? endLost_ : StarRating::deathCount;
  o.summoned = summoned_;
  o.frames = frames_;
  o.phase = endSeen_ ? endPhase_ : (level_ ? static_cast<int>(level_->GetPhase()) : 5);
  return o;
}

// -------------------------------------------------------------------------- the thinking

void AutoPlayer::think() {
  if (!pressedStart_) {
    taps_.push_back({Tap::button, "StartLevelButton", {}});
    pressedStart_ = true;
    return;
  }
  if (tutorialRunning()) {
    thinkTutorial();
    return;
  }
  look();
  // The lanes come first while their trouble is pressing; otherwise, with a boss out, the
  // mana goes up the field, where the level is won.
  const Plan lanes = lanePlan();
  const Plan boss = bossPlan();
  const bool lanesFirst = lanes.wanted && (lanes.urgent || lanes.need >= kPressingNeed || !boss.wanted);
  const Plan& plan = lanesFirst ? lanes : boss;
  if (plan.wanted && afford(plan.kind)) {
    planSummon(plan.kind, plan.lane, plan.z);
    return;
  }
  tapGem();  // while saving up
}

bool AutoPlayer::afford(Units kind) const {
  const LevelMain* level = level_.get();
  return level && level->GetCurrentMana() >= static_cast<float>(cost(kind));
}

bool AutoPlayer::tutorialRunning() const {
  const Tutorial* t = tutorial_.get();
  // Until it has run and switched itself off; before it starts the level is still the
  // tutorial's, and the field manager is off while it runs.
  return t && !(t->started() && !t->enabled());
}

// Taps what each message of the tutorial names, once its pop-up is up; again a little later
// if the script has not moved on, as long as what it waits for is still there.
bool AutoPlayer::thinkTutorial() {
  Tutorial* t = tutorial_.get();
  if (!t || !t->enabled() || !t->started()) return false;
  if (t->phase != tutorialPhaseSeen_) {
    tutorialPhaseSeen_ = t->phase;
    tutorialWait_ = 1;
    return false;
  }
  if (--tutorialWait_ > 0) return false;
  tutorialWait_ = 5;
  switch (t->phase) {
    case 6: taps_.push_back({Tap::button, "SelectArcane", {}}); break;
    case 7:
    case 14: taps_.push_back({Tap::world, nullptr, kTutorialWizardCell}); break;
    case 9:
      if (engine::SceneObject* gem = world_.findWithTag("Gem"))
        taps_.push_back({Tap::world, nullptr, gem->transform().position()});
      break;
    case 11: taps_.push_back({Tap::button, "ManaGeneratorButton", {}}); break;
    case 12: taps_.push_back({Tap::world, nullptr, kTutorialGeneratorCell}); break;
    case 13: taps_.push_back({Tap::button, "TeleportationScrollButton", {}}); break;
    case 15: taps_.push_back({Tap::world, nullptr, kTutorialTeleportCell}); break;
    default:
      // The message's own box; once it is closed there is nothing to tap (another "Button",
      // the gem's, may be on screen by then).
      if (t->temp.get()) taps_.push_back({Tap::button, "Button", {}});
      break;
  }
  return true;
}

void AutoPlayer::look() {
  foes_.clear();
  wards_.clear();
  towerCells_.clear();
  gems_.clear();

  // The wave whose enemies are due next: the current one, or the first before the waves.
  int current = 0;
  if (const LevelMain* level = level_.get()) {
    const int phase = static_cast<int>(level->GetPhase());
    if (phase >= 1 && phase <= 4) current = phase - 1;
  }
  auto addFoe = [&](engine::SceneObject& o, bool queued) {
    Enemy* e = o.getComponent<Enemy>();
    if (!e || (!queued && e->dead)) return;
    const engine::Vec3 p = o.transform().position();
    const bool boss = o.getComponent<MamaBoss>() != nullptr;
    const float health = queued ? (boss ? Const::MamaBoss::maxHealth : 100.0f) : e->health;
    foes_.push_back({laneOf(p.x), p.z, health, boss, e->type == Units::mushroom, queued, p});
  };
  // Enemies are either in a wave container or, the boss's minions, at the top of the scene;
  // towers and gems are at the top. The HUD's deep trees need no look.
  for (int i = 0; i < 4; ++i)
    if (engine::SceneObject* wave = waves_[i].get())
      for (engine::SceneObject* c : wave->children()) {
        if (c->isDestroyed()) continue;
        if (c->activeInHierarchy())
          addFoe(*c, false);
        else if (i == current)
          addFoe(*c, true);
      }
  for (engine::SceneObject* o : world_.roots()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    if (o->compareTag("Tower")) {
      const engine::Vec3 p = o->transform().position();
      towerCells_.push_back(p);
      if (auto* tower = o->getComponent<Tower>(); tower && !tower->dead)
        wards_.push_back({laneOf(p.x), static_cast<int>(std::floor(p.z)),
                          tower->type == Units::none ? Units::arcane : tower->type});
    } else if (o->compareTag("Gem")) {
      gems_.push_back(o->transform().position());
    } else if (o->layer() == 8) {
      addFoe(*o, false);
    }
  }

  // What the select buttons let through: the unlocked wizards.
  if (engine::SceneObject* bar = world_.findWithTag("WizardSelectUI"))
    for (Units kind : {Units::arcane, Units::fire, Units::ice, Units::lightning})
      if (engine::SceneObject* b = bar->findChild(selectButton(kind)))
        if (auto* button = b->getComponent<engine::Button>())
          usable_[static_cast<int>(kind)] = button->interactable() && b->activeInHierarchy();
}

int AutoPlayer::laneOf(float x) const {
  return std::clamp(static_cast<int>(std::floor(x - leftEdge_)), 0, lanes_ - 1);
}
float AutoPlayer::laneX(int lane) const { return leftEdge_ + static_cast<float>(lane) + 0.5f; }
bool AutoPlayer::usable(Units kind) const { return attacker(kind) && usable_[static_cast<int>(kind)]; }

bool AutoPlayer::cellFree(int lane, float z) const {
  const float x = laneX(lane);
  for (const engine::Vec3& t : towerCells_)
    if (std::abs(t.x - x) < 0.25f && std::abs(t.z - z) < 0.25f) return false;
  for (const engine::Vec3& g : gems_)
    if (std::abs(g.x - x) < 0.5f && std::abs(g.z - z) < 0.5f) return false;
  return true;
}

// How much of a lane's trouble one wizard of the kind takes on, an arcane wizard being one.
float AutoPlayer::wizardStrength(Units kind) const {
  switch (kind) {
    case Units::arcane: return 1.0f;
    case Units::fire: return 1.0f;
    case Units::ice: return 0.8f;
    case Units::lightning: return 0.9f;
    default: return 0.0f;
  }
}

void AutoPlayer::planSummon(Units kind, int lane, float z) {
  taps_.push_back({Tap::button, selectButton(kind), {}});
  taps_.push_back({Tap::world, nullptr, {laneX(lane), 0, z}});
  ++summoned_;
}

// The lane whose enemies the wizards standing in it cannot take on, if any, and a wizard of a
// kind that suits what walks in it.
AutoPlayer::Plan AutoPlayer::lanePlan() const {
  std::vector<float> threat(lanes_, 0), defence(lanes_, 0), nearest(lanes_, 1e9f);
  std::vector<int> mushrooms(lanes_, 0), count(lanes_, 0), fires(lanes_, 0), ices(lanes_, 0);
  for (const Foe& f : foes_) {
    if (f.boss) continue;
    float w = f.health / 100.0f;
    if (f.queued)
      w *= 0.6f;
    else if (f.z < 4)
      w *= 1.3f;  // at the defence line
    threat[f.lane] += w;
    if (!f.queued) nearest[f.lane] = std::min(nearest[f.lane], f.z);
    if (f.mushroom) ++mushrooms[f.lane];
  }
  for (const Ward& w : wards_) {
    if (!attacker(w.kind)) continue;
    defence[w.lane] += wizardStrength(w.kind);
    ++count[w.lane];
    fires[w.lane] += w.kind == Units::fire;
    ices[w.lane] += w.kind == Units::ice;
  }

  Plan plan;
  float bestNeed = kLeastNeed;
  for (int l = 0; l < lanes_; ++l) {
    float need = threat[l] - kDefencePerWizard * defence[l];
    // An enemy walking down a lane that nobody holds goes straight for the Summoner: on a wide
    // field that comes before the lanes whose enemies are still to come.
    if (count[l] == 0 && nearest[l] < 1e9f) need += kOpenLaneNeed;
    if (need <= bestNeed) continue;
    for (float r : kDefenceRows)
      if (cellFree(l, r)) {
        plan.wanted = true;
        plan.lane = l;
        plan.z = r;
        plan.need = bestNeed = need;
        break;
      }
  }
  if (!plan.wanted) return plan;

  // No lightning wizard on the line: it has the least health of all and deals less for its
  // mana than the arcane one, so in melee it only feeds the enemy; its reach is for the boss.
  const int l = plan.lane;
  if (count[l] > 0) {
    if (usable(Units::ice) && threat[l] >= 2.5f && ices[l] == 0)
      plan.kind = Units::ice;
    else if (usable(Units::fire) && mushrooms[l] == 0 && fires[l] < count[l] - fires[l])
      plan.kind = Units::fire;
  }
  // An enemy about to reach an empty lane's line, or a lane in real trouble, is met by the
  // cheapest wizard at once rather than a better one later.
  plan.urgent = count[l] == 0 || nearest[l] < 1.0f;
  if ((plan.urgent || plan.need >= kPressingNeed) && !afford(plan.kind)) plan.kind = Units::arcane;
  return plan;
}

// Wizards up the field while a boss stands: in the lanes that reach it on most of its
// landing marks, up to a few per boss.
AutoPlayer::Plan AutoPlayer::bossPlan() const {
  Plan plan;
  std::vector<const Foe*> bosses;
  for (const Foe& f : foes_)
    if (f.boss && !f.queued) bosses.push_back(&f);
  if (bosses.empty()) return plan;

  std::vector<int> reach(lanes_, 0), forward(lanes_, 0);
  auto covers = [&](float bossX, int lane) { return std::abs(laneX(lane) - bossX) < kBossHalfWidth; };
  for (int l = 0; l < lanes_; ++l) {
    for (const engine::Vec3& j : jumps_) reach[l] += covers(j.x, l);
    for (const Foe* b : bosses) reach[l] += 2 * covers(b->position.x, l);
  }
  int forwardTotal = 0;
  for (const Ward& w : wards_)
    if (attacker(w.kind) && static_cast<float>(w.row) >= kForwardFrom) {
      ++forward[w.lane];
      ++forwardTotal;
    }
  // As many per boss as the field has lanes: on a wide field the boss has more marks to land
  // on, fewer of them in reach of any one lane.
  if (forwardTotal >= lanes_ * static_cast<int>(bosses.size())) return plan;

  // Mostly arcane wizards, the most damage for the mana; every third one a lightning wizard
  // when there is one, whose reach lets it stand further back, behind the boss's minions.
  plan.kind = usable(Units::lightning) && forwardTotal % 3 == 2 ? Units::lightning : Units::arcane;
  float bestScore = 0;
  for (int l = 0; l < lanes_; ++l) {
    if (reach[l] == 0) continue;
    const float score = static_cast<float>(reach[l]) / static_cast<float>(1 + forward[l]);
    if (score <= bestScore) continue;
    for (float r : plan.kind == Units::lightning ? kLightningBossRows : kBossRows)
      if (cellFree(l, r)) {
        plan.wanted = true;
        plan.lane = l;
        plan.z = r;
        bestScore = score;
        break;
      }
  }
  return plan;
}

bool AutoPlayer::tapGem() {
  if (gems_.empty()) return false;
  taps_.push_back({Tap::world, nullptr, gems_.front()});
  return true;
}

}  // namespace autoplay
