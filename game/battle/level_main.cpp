#include "game/battle/level_main.h"

#include "game/battle/gem.h"
#include "game/battle/wave_spawner.h"
#include "game/player/level_reward.h"
#include "game/player/user_data.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/result_screen.h"
#include "game/ui/star_rating.h"
#include "game/ui/ui_values.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/queries.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"

namespace {

const auto reg = engine::registerType<LevelMain>("LevelMain")
                     .field("preparationTimeSeconds", &LevelMain::preparationTimeSeconds);

constexpr int kEnemyLayer = 8;
constexpr int kDefenderLayer = 10;

engine::ComponentRef<WaveSpawner> spawnerNamed(engine::World& world, const char* name) {
  engine::SceneObject* o = world.find(name);
  return engine::ComponentRef<WaveSpawner>(o ? o->getComponent<WaveSpawner>() : nullptr);
}

// A wave's enemies are its container's children until they are destroyed, released or not.
bool containerEmpty(const engine::ComponentRef<WaveSpawner>& wave) {
  return wave && wave->object().childCount() == 0;
}

}  // namespace

void LevelMain::onFirstTick() {
  // A victory is rated by the towers lost in this level alone: losses of earlier levels, of an
  // abandoned attempt or of the run before a restart must not cost this one its stars.
  StarRating::deathCount = 0;

  // Enemies walk through each other, and so do the defenders; only shots and blockers meet.
  engine::ignoreLayerCollision(world(), kEnemyLayer, kEnemyLayer);
  engine::ignoreLayerCollision(world(), kDefenderLayer, kDefenderLayer);

  world().setTimeScale(0);  // nothing moves until the start button is pressed
  phase = GamePhase::startPhase;
  startTimeSeconds = world().time();

  firstWaveContainer = spawnerNamed(world(), "FirstWave");
  middleWaveContainer = spawnerNamed(world(), "MiddleWave");
  lastWaveContainer = spawnerNamed(world(), "LastWave");
  bossContainer = spawnerNamed(world(), "BossWave");

  resultScreen = engine::ObjectRef(world().findWithTag("ResultScreen"));
  if (engine::SceneObject* screen = resultScreen.get())
    if (auto* canvas = screen->getComponent<engine::Canvas>()) canvas->setEnabled(false);

  currentMana = Const::Level::startMana;

  if (engine::SceneObject* start = world().findWithTag("StartLevelButton"))
    if (auto* button = start->getComponent<engine::Button>()) {
      // The button may outlive this component within a frame; the handle reads empty then.
      engine::ComponentRef<LevelMain> self(this);
      button->addListener([self] {
        if (LevelMain* level = self.get()) level->gameIsStarted = true;
      });
    }
}

void LevelMain::onTick() {
  // A decided level deactivates this object, which ends the ticks from the next frame on;
  // this frame's grant and phase step still run, and find nothing left to do.
  EndGameCheck();
  ManaUpdate();
  switch (phase) {
    case GamePhase::startPhase: StartPhase(); break;
    case GamePhase::preparation: Preparation(); break;
    case GamePhase::firstWave: FirstWave(); break;
    case GamePhase::middleWave: MiddleWave(); break;
    case GamePhase::lastWave: LastWave(); break;
    case GamePhase::bossWave: BossWave(); break;
  }
}

bool LevelMain::RemoveCurrentMana(float amount) {
  if (currentMana - amount < 0) return false;
  currentMana -= amount;
  return true;
}

void LevelMain::AddCurrentMana(float amount) {
  currentMana += amount;
  if (currentMana > static_cast<float>(Const::Level::maxMana)) currentMana = static_cast<float>(Const::Level::maxMana);
}

void LevelMain::AddGemStash(int amount) {
  gemStash += amount;
  UIValues::updateGemUI();
}

// ------------------------------------------------------------------------------ mana

void LevelMain::ManaUpdate() {
  // No catch-up: a late frame delays every later grant a little.
  if (world().time() - lastManaGrantTime >= 1.0f) {
    lastManaGrantTime = world().time();
    AddCurrentMana(static_cast<float>(Const::Level::manaPerSecond));
  }
}

// ---------------------------------------------------------------------------- phases

void LevelMain::StartPhase() {
  if (!gameIsStarted) return;
  world().setTimeScale(1);
  phase = GamePhase::preparation;
}

void LevelMain::Preparation() {
  if (world().time() - startTimeSeconds >= preparationTimeSeconds) {
    phase = GamePhase::firstWave;
    engine::Log::write("Preparation is over, get ready!");
  }
  // The first level teaches the game during its preparation. Switching the script on again
  // on later frames is harmless; it only starts once.
  if (world().activeSceneBuildIndex() == 1)
    if (auto* tutorial = getComponent<Tutorial>()) tutorial->setEnabled(true);
}

void LevelMain::WaveStep(const engine::ComponentRef<WaveSpawner>& wave, GamePhase next) {
  WaveSpawner* spawner = wave.get();
  if (!spawner) return;
  if (spawner->isActiveAndEnabled()) spawner->SpawnEnemies();
  if (containerEmpty(wave)) phase = next;
}

void LevelMain::FirstWave() { WaveStep(firstWaveContainer, GamePhase::middleWave); }
void LevelMain::MiddleWave() { WaveStep(middleWaveContainer, GamePhase::lastWave); }
void LevelMain::LastWave() { WaveStep(lastWaveContainer, GamePhase::bossWave); }

void LevelMain::BossWave() {
  // The last phase: the level ends through the end check, never by moving on.
  if (WaveSpawner* spawner = bossContainer.get())
    if (spawner->isActiveAndEnabled()) spawner->SpawnEnemies();
}

// --------------------------------------------------------------------------- the end

void LevelMain::ShowResultScreen() {
  if (engine::SceneObject* screen = resultScreen.get())
    if (auto* canvas = screen->getComponent<engine::Canvas>()) canvas->setEnabled(true);
}

bool LevelMain::EndGameCheck() {
  // Victory first: a frame in which the last enemy and the Summoner both fall is a win.
  // Only the last and boss containers count; the waves before them are empty by the time
  // the last wave is out, and the boss's minions live outside every container.
  if (containerEmpty(lastWaveContainer) && containerEmpty(bossContainer)) {
    ShowResultScreen();
    if (engine::SceneObject* screen = resultScreen.get())
      if (auto* result = screen->getComponent<ResultScreen>()) result->TriggerWinScreen();
    gameIsOver = true;
    engine::Log::write("You Won!");
    AutoCollectGems();
    UserData::addGems(gemStash);
    UIValues::updateStashedGems();
    if (auto* reward = getComponent<LevelReward>()) reward->Claim();
    UserData::SaveUserData();
    object().setActive(false);
    return true;
  }

  if (!world().findWithTag("Player")) {
    ShowResultScreen();
    if (engine::SceneObject* screen = resultScreen.get())
      if (auto* result = screen->getComponent<ResultScreen>()) result->TriggerLoseScreen();
    gameIsOver = true;
    engine::Log::write("You Lost!");
    AutoCollectGems();  // still counted, so the defeat screen can show what was lost
    UIValues::updateLosedGems();
    UserData::SaveUserData();  // scrolls and generators used in the level stay used
    object().setActive(false);
    return true;
  }
  return false;
}

void LevelMain::AutoCollectGems() {
  for (engine::SceneObject* o : world().findAllWithTag("Gem"))
    if (auto* gem = o->getComponent<Gem>()) gem->Collect();
}
