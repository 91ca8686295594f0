#pragma once
// The world: owns the scene objects and runs the frame, always in this order
//   1 input  2 time  3 UI events  4 first ticks  5 ticks  6 contacts  7 timers (then the
//   audio step: voices advance on unscaled time)
//   8 end of frame (removals, then a requested scene change)  9 draw (windowed backends).
// Everything runs on the thread that calls frame().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"

namespace engine {

class PhysicsWorld;
class Input;
class UiSystem;
class Resources;
class Template;
class BoxCollider;
class Backend;
struct SceneFile;
class SceneLoad;

struct WorldOptions {
  std::uint64_t seed = 1;
  std::string assetRoot;  // folder holding Scenes/, Prefabs/, build.json, physics.json
  std::string dataDir;    // where the game keeps its files (may be empty in tests)
  Backend* backend = nullptr;  // may be null: no input source, no drawing
};

class World {
 public:
  explicit World(WorldOptions options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world whose frame is running (or the last one created); for process-wide game code
  // that has no component to ask (static stores, analytics).
  static World* current();

  // --- Objects ---------------------------------------------------------------------------
  SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
  // The same for a name kept for the life of the process (SceneObject::lastingName()): not
  // copied.
  SceneObject* createObjectNamed(const std::string* lastingName, SceneObject* parent = nullptr);
  // Instantiate a template at a world position and rotation; null template -> null.
  SceneObject* instantiate(const Template* tmpl, Vec3 position, Quat rotation = {},
                           SceneObject* parent = nullptr);
  // Loads (and caches) the template at a resource path; logs once and returns null when missing.
  const Template* loadTemplate(std::string_view resourcePath);
  void destroy(SceneObject* obj, float delay = 0);

  // Lookups see only active objects, in hierarchy order (depth first, scene order).
  SceneObject* find(std::string_view name) const;
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findComponent() const {
    T* found = nullptr;
    visit([&](SceneObject& o) {
      if (!o.activeInHierarchy()) return false;
      found = o.getComponent<T>();
      return found != nullptr;
    });
    return found;
  }
  // Every root object, in scene order.
  const std::vector<SceneObject*>& roots() const { return roots_; }
  // Depth-first walk over all objects (active or not); stop when fn returns true.
  void visit(const std::function<bool(SceneObject&)>& fn) const;
  std::size_t objectCount() const { return objectCount_; }

  // --- Time ------------------------------------------------------------------------------
  float time() const { return gameTime_; }           // scaled seconds since start
  float deltaTime() const { return frameDelta_; }     // scaled seconds of this frame
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  float unscaledTime() const { return unscaledTime_; }
  float unscaledDeltaTime() const { return realDelta_; }
  std::uint64_t frameCount() const { return frameCount_; }

  Random& random() { return random_; }
  // Unique to this world for the life of the process (never reused, unlike an address): for
  // caches kept outside the world that must not answer for another one.
  std::uint64_t serial() const { return serial_; }

  // --- Delayed calls and routines ---------------------------------------------------------
  // Call `fn` after `delay` seconds of game time; named so it can be listed and cancelled.
  void invokeLater(Component* owner, std::string method, float delay, std::function<void()> fn);
  void cancelInvoke(Component* owner, std::string_view method = {});  // empty: all of owner's
  bool isInvoking(const Component* owner, std::string_view method = {}) const;
  // Starts at once; runs until its first wait.
  void startRoutine(Component* owner, Routine routine);
  void stopRoutines(Component* owner);
  std::size_t pendingRoutines() const { return routines_.size(); }

  // --- Scenes -----------------------------------------------------------------------------
  // Loads a scene now (at start-up and in tests); replaces everything not kept.
  bool loadSceneNow(std::string_view name);
  // Requests take effect at the end of the frame.
  void requestScene(std::string_view name);
  void requestScene(int buildIndex);
  // Reads the scene's files on a worker thread; the scene replaces the current one at the end
  // of the first frame after reading is finished. Null for an unknown build index.
  std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
  std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);
  // The app's quit request (the backend closes the app after this frame).
  void requestQuit();
  bool quitRequested() const { return quitRequested_; }
  const std::string& activeSceneName() const { return sceneName_; }
  int activeSceneBuildIndex() const { return sceneIndex_; }
  int sceneCount() const;
  std::string sceneNameAt(int buildIndex) const;  // empty when out of range

  // --- Subsystems -------------------------------------------------------------------------
  PhysicsWorld& physics() { return *physics_; }
  Input& input() { return *input_; }
  UiSystem& ui() { return *ui_; }
  Resources& resources() { return *resources_; }
  Backend* backend() const { return options_.backend; }
  const WorldOptions& options() const { return options_; }

  // --- The frame --------------------------------------------------------------------------
  void frame(float realDelta);
  // Called by the frame's contact pass and by queries' callers; syncs collider bounds.
  void syncColliders();

  // Engine-internal bookkeeping.
  void registerComponent(Component* c);
  // A listed ticker's Component::ticking_ changed: its tick list entry follows.
  void setTicking(Component* c);
  // A collider's place in the sync list, by the serial registration returns.
  std::uint64_t registerCollider(BoxCollider* c);
  void unregisterCollider(std::uint64_t serial);
  // For a collider about to be synced or reshaped between frames: hands back the version the
  // frame's sync last stepped it on to (left in `version` if the sync kept none) and leaves
  // its entry to be filled again from the collider (see ListedCollider).
  void takeColliderStep(std::uint64_t serial, std::uint64_t& version);
  void scheduleDue(Routine::Handle h);
  void addRoot(SceneObject* obj);
  void removeRoot(SceneObject* obj);
  int nextInstanceId() { return nextInstanceId_++; }
  bool isLoadingScene() const { return loadingScene_; }

 private:
  struct Invoke {
    Component* owner;
    ObjectRef ownerObject;
    std::string method;
    float due;
    std::uint64_t order;
    std::function<void()> fn;
    bool cancelled = false;
  };
  struct RoutineEntry {
    Component* owner;
    ObjectRef ownerObject;
    Routine::Handle handle;
  };
  struct DelayedDestroy {
    ObjectRef obj;
    float due;
    std::uint64_t order;
  };

  // A timed item due in this frame's timer pass.
  struct Due {
    float due;
    std::uint64_t order;
    int kind;  // 0 invoke, 1 destroy, 2 routine
    std::size_t index;
  };

  void runFirstTicks();
  // At its start, a component with a tick of its own enters the tick list in creation order:
  // mostly at the end, as components start in creation order after those of earlier frames.
  void enterTickList(Component* c) {
    if (tickers_.empty() || tickers_.back().serial < c->serial_)
      tickers_.push_back({c->serial_, c->ticking_ ? c : nullptr});
    else
      insertTicker(c);
    c->listedTicker_ = true;
  }
  void insertTicker(Component* c);
  std::size_t tickerPosition(std::uint64_t serial) const;  // in tickers_, by creation serial
  void runTicks();
  void runContacts();
  void runTimers();
  void endOfFrame();
  void removeObject(SceneObject* obj);
  SceneObject* adopt(SceneObject* obj, SceneObject* parent);  // createObject's common part
  // visit() without the std::function (whose captures would not fit its inline buffer) and
  // on a kept stack: the lookups by name and tag run at every unit's first tick.
  template <class Fn>
  void walk(Fn&& fn) const;
  void applySceneChange();
  void resumeRoutine(std::size_t index);
  void compactComponents();
  void deleteRemovedObjects();
  void sweepRemovedRoots();
  std::size_t rootPosition(const SceneObject* obj) const;  // roots_.size() when not listed

  WorldOptions options_;
  std::uint64_t serial_;
  Random random_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<Resources> resources_;

  // Every object, owned (deleted when removed, and by the destructor), linked in creation
  // order through the objects themselves: a removal unlinks the object it is about to delete
  // anyway, where a list of addresses would have to be searched and closed up around it.
  SceneObject* firstObject_ = nullptr;
  SceneObject* lastObject_ = nullptr;
  std::size_t objectCount_ = 0;
  // A component with its creation serial, which orders the lists below and lets the sweep
  // search them without reading each component.
  struct Listed {
    std::uint64_t serial;
    Component* c;
  };
  std::vector<SceneObject*> roots_;
  // Beside roots_: the key each root got when it became one, increasing along the list, so a
  // root is found by binary search instead of a scan (most objects on the field are roots).
  std::vector<std::uint64_t> rootKeys_;
  std::uint64_t rootCounter_ = 0;
  // The components not started yet, in creation order: the first-tick pass walks these
  // rather than every component in the world.
  std::vector<Listed> unstarted_;
  // The started components with a frame tick of their own, in creation order: most
  // components (renderers, colliders, animators) have none, and the tick pass walks only
  // these; one that has not started yet is not listed (it could not tick). An entry
  // points at its component only while that ticks (Component::ticking_) and is null
  // meanwhile, keeping its place: the pass passes a null by without reading the component,
  // where a flag on the component would cost a cache line a frame for each one that rests
  // or is switched off. The component sets its entry when that changes, found by its serial
  // (see setTicking).
  std::vector<Listed> tickers_;
  // The colliders in registration order, each with its object's transform (which never
  // changes), so the sync fetches both at once instead of one through the other. A collider
  // that goes leaves a hole, found by binary search on the serial; holes are swept at the end
  // of the frame.
  struct ListedCollider {
    std::uint64_t serial;
    BoxCollider* c;  // null: unregistered since the last sweep
    const Transform* t;
    // What the sync reads of a root collider that stood still or stepped on (its version at
    // the last sync, its handle, its shape's offset and whether a step may just add to it),
    // copied from the collider after a sync that went its own way: the sync of most of the
    // field then reads the list and the transforms alone, not a line of every collider. A
    // step is written here only, so the collider's own version falls behind until it is
    // synced between frames and takes the version back (takeColliderStep()). 0 says nothing:
    // a transform's version never is.
    std::uint64_t synced = 0;
    ColliderId id;
    Vec3 offset;
    bool ready = false;
  };
  std::vector<ListedCollider> colliders_;
  std::uint64_t colliderSerial_ = 0;
  std::size_t colliderHoles_ = 0;
  std::vector<SceneObject*> pendingDestroy_;
  std::vector<Invoke> invokes_;
  std::vector<RoutineEntry> routines_;
  std::vector<DelayedDestroy> delayedDestroys_;
  // Scratch of the contact and timer passes, kept so that a frame does not allocate them anew.
  std::vector<std::pair<ColliderId, ColliderId>> newContacts_;
  std::vector<Due> due_;
  mutable std::vector<SceneObject*> walkStack_;  // walk()'s scratch; walk never nests
  std::uint64_t invokeOrder_ = 0;
  std::uint64_t componentSerial_ = 0;
  bool componentsDirty_ = false;
  // Removed roots still listed, taken out in one sweep at the end of the frame.
  std::vector<SceneObject*> removedRoots_;
  std::vector<std::size_t> rootPositions_;  // the sweep's scratch
  // Creation serials of the components removed since the last sweep: the lists are in
  // creation order, so the sweep finds each one by binary search and moves the live runs
  // between them, rather than looking at every component in the world. Kept apart by list:
  // most removed components (renderers, colliders, started ones) are in neither, and each
  // search costs a few probes.
  std::vector<std::uint64_t> removedUnstarted_, removedTickers_;
  // The objects removed since the last sweep, with their instance ids (which follow creation
  // order), so that they are deleted in creation order as always.
  std::vector<std::pair<int, SceneObject*>> removedObjects_;
  // Where the colliders unregistered since the last sweep left their holes, as the search at
  // unregistering found them (the list only grows at its end until the sweep, so the places
  // hold): the sweep moves the whole runs between them without searching again, rather than
  // every collider after the first hole one by one.
  std::vector<std::size_t> colliderHoleAt_;
  // endOfFrame()'s batch of objects to remove, kept (with pendingDestroy_) so that neither
  // list is allocated anew every frame.
  std::vector<SceneObject*> destroyBatch_;

  float gameTime_ = 0, frameDelta_ = 0, timeScale_ = 1, unscaledTime_ = 0, realDelta_ = 0;
  std::uint64_t frameCount_ = 0;
  int nextInstanceId_ = 1;

  std::string sceneName_;
  int sceneIndex_ = -1;
  std::string requestedScene_;
  bool sceneRequested_ = false;
  bool quitRequested_ = false;
  std::shared_ptr<SceneLoad> asyncLoad_;
  bool loadingScene_ = false;
  bool inFrame_ = false;
};

}  // namespace engine
