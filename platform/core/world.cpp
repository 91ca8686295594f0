#include "platform/core/world.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/audio/audio_system.h"
#include "platform/core/backend.h"
#include "platform/core/log.h"
#include "platform/core/object_table.h"
#include "platform/core/scene_load.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {
World* g_current = nullptr;

// step(i) for i in [0, n), with fetch(i + kAhead) beside each step while there is one that far
// on: a frame's walks over components and colliders read each somewhere on the heap, and this
// keeps the next few on their way. The last few steps have nothing ahead to fetch and get a
// loop of their own, so that the others do not test for the end of the list. `n` is read once:
// steps may append to the list, and what they append waits for the next walk.
template <class Fetch, class Step>
inline void walkFetchingAhead(std::size_t n, Fetch&& fetch, Step&& step) {
  constexpr std::size_t kAhead = 6;
  const std::size_t fetching = n > kAhead ? n - kAhead : 0;
  std::size_t i = 0;
  for (; i < fetching; ++i) {
    fetch(i + kAhead);
    step(i);
  }
  for (; i < n; ++i) step(i);
}

// walkFetchingAhead in two stages, for a walk whose steps read a second object through the
// first: far(i + kFar) fetches the first a good way ahead, and near(i + kNear) fetches what it
// points at once the first has had time to come in, so that reading the pointer costs no wait.
template <std::size_t kFar, std::size_t kNear, class Far, class Near, class Step>
inline void walkFetchingTwoAhead(std::size_t n, Far&& far, Near&& near, Step&& step) {
  static_assert(kFar > kNear && kNear > 0);
  std::size_t i = 0;
  for (; i + kFar < n; ++i) {
    far(i + kFar);
    near(i + kNear);
    step(i);
  }
  for (; i + kNear < n; ++i) {
    near(i + kNear);
    step(i);
  }
  for (; i < n; ++i) step(i);
}

// The first item of [first, last) whose key is not less than `key` (keys increasing), as
// std::lower_bound finds it, but each step halves the range by a select rather than a branch:
// the removals of a frame land anywhere in the long lists, so a branch on each comparison is a
// coin toss the processor loses every other step.
template <class It, class Key, class KeyOf>
It lowerBoundBySelect(It first, It last, const Key& key, KeyOf keyOf) {
  auto n = last - first;
  if (n == 0) return first;
  while (n > 1) {
    const auto half = n / 2;
    first = keyOf(first[half]) < key ? first + half : first;
    n -= half;
  }
  return keyOf(*first) < key ? first + 1 : first;
}

// Takes out of `list` (in increasing key order, keys unique) the items whose keys are in `dead`
// (sorted; it may name keys the list does not hold). Each dead key is found by binary search
// and the live runs between them move down whole: a few probes per removal and one move of
// the tail, where a sweep would read every item.
template <class T, class Key, class KeyOf>
void eraseKeys(std::vector<T>& list, const std::vector<Key>& dead, KeyOf keyOf) {
  auto search = list.begin();
  auto in = list.end(), out = list.end();  // live items from `in` move to `out`
  bool any = false;
  for (const Key& k : dead) {
    // An object's components come in a row, so the next dead key is often the very next item:
    // then that is where the search would end, and it need not run.
    auto it = search != list.end() && !(keyOf(*search) < k)
                  ? search
                  : lowerBoundBySelect(search, list.end(), k, keyOf);
    if (it == list.end()) break;
    search = it;
    if (keyOf(*it) != k) continue;
    out = any ? std::move(in, it, out) : it;
    any = true;
    in = ++search;
  }
  if (!any) return;
  out = std::move(in, list.end(), out);
  list.erase(out, list.end());
}

// Takes the items at `at` (sorted positions, each once) out of `list`, moving the live runs
// between them down whole: plain pointers and keys, so each run is one memmove.
template <class T>
void closeGaps(std::vector<T>& list, const std::vector<std::size_t>& at) {
  if (at.empty()) return;
  auto out = list.begin() + static_cast<std::ptrdiff_t>(at.front());
  for (std::size_t k = 0; k < at.size(); ++k) {
    const auto from = list.begin() + static_cast<std::ptrdiff_t>(at[k] + 1);
    const auto to = k + 1 < at.size() ? list.begin() + static_cast<std::ptrdiff_t>(at[k + 1]) : list.end();
    out = std::move(from, to, out);
  }
  list.erase(out, list.end());
}
}  // namespace

World* World::current() { return g_current; }

namespace {
std::atomic<std::uint64_t> g_worldSerial{0};
}  // namespace

World::World(WorldOptions options)
    : options_(std::move(options)),
      serial_(++g_worldSerial),
      random_(options_.seed),
      physics_(std::make_unique<PhysicsWorld>()),
      input_(std::make_unique<Input>()),
      resources_(std::make_unique<Resources>(options_.assetRoot)) {
  ui_ = std::make_unique<UiSystem>(*this);
  resources_->applyPhysicsSettings(*physics_);
  g_current = this;
}

World::~World() {
  asyncLoad_.reset();  // joins a worker that is still reading
  // Tear down objects before the subsystems they point into.
  for (auto& e : routines_)
    if (e.handle) e.handle.destroy();
  routines_.clear();
  invokes_.clear();
  for (SceneObject* o = lastObject_; o; o = o->prevCreated_) o->removed_ = true;
  colliders_.clear();
  roots_.clear();
  rootKeys_.clear();
  for (SceneObject* o = firstObject_; o;) {  // creation order
    SceneObject* next = o->nextCreated_;
    ObjectTable::remove(o);  // marked removed above, so its destructor leaves the table alone
    delete o;
    o = next;
  }
  firstObject_ = lastObject_ = nullptr;
  objectCount_ = 0;
  if (g_current == this) g_current = nullptr;
}

// ---------------------------------------------------------------------------------- objects

SceneObject* World::createObject(std::string name, SceneObject* parent) {
  return adopt(new SceneObject(*this, std::move(name)), parent);
}

SceneObject* World::createObjectNamed(const std::string* lastingName, SceneObject* parent) {
  return adopt(new SceneObject(*this, lastingName), parent);
}

SceneObject* World::adopt(SceneObject* obj, SceneObject* parent) {
  obj->prevCreated_ = lastObject_;
  (lastObject_ ? lastObject_->nextCreated_ : firstObject_) = obj;
  lastObject_ = obj;
  ++objectCount_;
  if (!parent) {
    addRoot(obj);
    return obj;
  }
  // Straight under the parent rather than a root for a moment: instantiation makes every
  // child this way. Of setParent(parent, false) only the links and the activity are left to
  // do, as a new object has no components or children to tell: its refreshActiveInHierarchy()
  // would only set its own flag.
  obj->parent_ = parent;
  obj->transform_.parent_ = &parent->transform_;
  obj->transform_.touch();
  parent->children_.push_back(obj);
  obj->activeInHierarchy_ = parent->activeInHierarchy_ && obj->activeSelf_;
  return obj;
}

const Template* World::loadTemplate(std::string_view resourcePath) { return resources_->loadTemplate(resourcePath); }

SceneObject* World::instantiate(const Template* tmpl, Vec3 position, Quat rotation, SceneObject* parent) {
  if (!tmpl) return nullptr;
  return tmpl->instantiate(*this, position, rotation, parent);
}

void World::destroy(SceneObject* obj, float delay) {
  if (!obj || obj->destroyed_) return;
  if (delay > 0) {
    // Kept in due order, ties in request order (the order numbers only rise): the timer pass
    // then reads only the front that is due, not every effect still waiting out its life.
    // A new one is due after this moment, so it goes behind any the pass is working through.
    const float due = gameTime_ + delay;
    auto at = std::upper_bound(delayedDestroys_.begin(), delayedDestroys_.end(), due,
                               [](float t, const DelayedDestroy& d) { return t < d.due; });
    delayedDestroys_.insert(at, {ObjectRef(obj), due, invokeOrder_++});
    return;
  }
  obj->destroyed_ = true;
  pendingDestroy_.push_back(obj);
}

void World::addRoot(SceneObject* obj) {
  obj->rootKey_ = ++rootCounter_;
  roots_.push_back(obj);
  rootKeys_.push_back(obj->rootKey_);
}

std::size_t World::rootPosition(const SceneObject* obj) const {
  // The search without branches: the roots removed in a frame land anywhere in the list.
  auto it = lowerBoundBySelect(rootKeys_.begin(), rootKeys_.end(), obj->rootKey_, [](std::uint64_t k) { return k; });
  const auto at = static_cast<std::size_t>(it - rootKeys_.begin());
  return at < roots_.size() && roots_[at] == obj ? at : roots_.size();
}

void World::removeRoot(SceneObject* obj) {
  const std::size_t at = rootPosition(obj);
  if (at == roots_.size()) return;
  roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(at));
  rootKeys_.erase(rootKeys_.begin() + static_cast<std::ptrdiff_t>(at));
}

namespace {
// Depth first, children in order, on an explicit stack (left empty); stops when fn says so.
template <class Fn>
void depthFirst(const std::vector<SceneObject*>& roots, std::vector<SceneObject*>& stack, Fn&& fn) {
  stack.clear();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (fn(*o)) break;
    const auto& ch = o->children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
  }
  stack.clear();
}

// The same order, for callers that change nothing on the way (the lookups): one root at a
// time, so a lookup that stops early has not first stacked every root on the field (most
// objects are roots, and the objects looked up by name come early in the scene).
template <class Fn>
void depthFirstEach(const std::vector<SceneObject*>& roots, std::vector<SceneObject*>& stack, Fn&& fn) {
  stack.clear();
  for (SceneObject* root : roots) {
    stack.push_back(root);
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      if (fn(*o)) {
        stack.clear();
        return;
      }
      const auto& ch = o->children();
      for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
  }
}
}  // namespace

void World::visit(const std::function<bool(SceneObject&)>& fn) const {
  // Its own stack: a visitor may look objects up (walk) or visit again.
  std::vector<SceneObject*> stack;
  depthFirst(roots_, stack, fn);
}

template <class Fn>
void World::walk(Fn&& fn) const {
  depthFirstEach(roots_, walkStack_, fn);
}

SceneObject* World::find(std::string_view name) const {
  SceneObject* found = nullptr;
  walk([&](SceneObject& o) {
    if (o.activeInHierarchy() && o.name() == name) found = &o;
    return found != nullptr;
  });
  return found;
}

SceneObject* World::findWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  walk([&](SceneObject& o) {
    if (o.activeInHierarchy() && o.tag() == tag) found = &o;
    return found != nullptr;
  });
  return found;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  walk([&](SceneObject& o) {
    if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
    return false;
  });
  return out;
}

void World::registerComponent(Component* c) {
  c->serial_ = ++componentSerial_;
  unstarted_.push_back({c->serial_, c});
  c->listedUnstarted_ = true;
  // A component with a tick of its own enters the tick list when it starts (enterTickList).
}

void World::insertTicker(Component* c) {
  // One that waited to start (made inactive or disabled) takes its place in creation order
  // among those that started before it.
  const Listed entry{c->serial_, c->ticking_ ? c : nullptr};
  tickers_.insert(tickers_.begin() + static_cast<std::ptrdiff_t>(tickerPosition(entry.serial)), entry);
}

std::size_t World::tickerPosition(std::uint64_t serial) const {
  // The first entry whose serial is not below `serial`: the searched serials follow no pattern
  // a guess could learn, hence the search without branches.
  const auto it = lowerBoundBySelect(tickers_.begin(), tickers_.end(), serial, [](const Listed& l) { return l.serial; });
  return static_cast<std::size_t>(it - tickers_.begin());
}

void World::setTicking(Component* c) {
  // The list is in creation order and a removed component's entry stays until the sweep, so
  // the serial finds the entry while there is one; a component whose entry has been swept
  // (one being torn down) has nothing to set.
  const std::size_t at = tickerPosition(c->serial_);
  if (at != tickers_.size() && tickers_[at].serial == c->serial_) tickers_[at].c = c->ticking_ ? c : nullptr;
}

void Component::passTickingOn() { world_->setTicking(this); }

std::uint64_t World::registerCollider(BoxCollider* c) {
  colliders_.push_back({++colliderSerial_, c, &c->transform(), 0, {}, {}, false});
  return colliderSerial_;
}
void World::unregisterCollider(std::uint64_t serial) {
  auto it = lowerBoundBySelect(colliders_.begin(), colliders_.end(), serial,
                              [](const ListedCollider& l) { return l.serial; });
  if (it == colliders_.end() || it->serial != serial || !it->c) return;
  it->c = nullptr;
  colliderHoleAt_.push_back(static_cast<std::size_t>(it - colliders_.begin()));
  ++colliderHoles_;
}
void World::takeColliderStep(std::uint64_t serial, std::uint64_t& version) {
  auto it = lowerBoundBySelect(colliders_.begin(), colliders_.end(), serial,
                              [](const ListedCollider& l) { return l.serial; });
  if (it == colliders_.end() || it->serial != serial || it->synced == 0) return;
  version = it->synced;
  it->synced = 0;
}

// ------------------------------------------------------------------------- timers, routines

void World::invokeLater(Component* owner, std::string method, float delay, std::function<void()> fn) {
  invokes_.push_back({owner, owner ? ObjectRef(&owner->object()) : ObjectRef(), std::move(method), gameTime_ + delay,
                      invokeOrder_++, std::move(fn)});
}

void World::cancelInvoke(Component* owner, std::string_view method) {
  for (auto& i : invokes_)
    if (i.owner == owner && (method.empty() || i.method == method)) i.cancelled = true;
}

bool World::isInvoking(const Component* owner, std::string_view method) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invoke& i) {
    return !i.cancelled && i.owner == owner && (method.empty() || i.method == method);
  });
}

void World::startRoutine(Component* owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  h.promise().world = this;
  routines_.push_back({owner, owner ? ObjectRef(&owner->object()) : ObjectRef(), h});
  resumeRoutine(routines_.size() - 1);
}

void World::resumeRoutine(std::size_t index) {
  Routine::Handle h = routines_[index].handle;
  h.promise().wait = Routine::promise_type::Wait::none;
  h.resume();
  if (h.done()) {
    h.destroy();
    // The vector may have grown during resume; find the entry again by handle.
    for (auto& e : routines_)
      if (e.handle == h) e.handle = {};
  }
}

void World::stopRoutines(Component* owner) {
  for (auto& e : routines_)
    if (e.owner == owner && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::gameTime;
  p.dueTime = world.time() + seconds;
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::nextFrame;
  p.dueFrame = world.frameCount() + 1;
}

void World::scheduleDue(Routine::Handle) {}

// ------------------------------------------------------------------------------ the frame

void World::frame(float realDelta) {
  g_current = this;
  inFrame_ = true;
  // 1. Input.
  if (options_.backend)
    options_.backend->pollInput(*input_);
  else
    input_->beginFrame();
  // 2. Time: the scale in force at the frame's start.
  ++frameCount_;
  realDelta_ = realDelta;
  frameDelta_ = realDelta * timeScale_;
  gameTime_ += frameDelta_;
  unscaledTime_ += realDelta;
  if (asyncLoad_) asyncLoad_->advanceFrame();
  // 3. UI events.
  ui_->dispatch();
  // 4-7.
  runFirstTicks();
  runTicks();
  runContacts();
  runTimers();
  // Voices advance on unscaled time, so sounds keep their real length under any time scale.
  advanceAudio(*this);
  // 8.
  endOfFrame();
  inFrame_ = false;
  // 9.
  if (options_.backend) options_.backend->draw(*this);
}

void World::runFirstTicks() {
  // Components created during the pass are appended and wait for the next frame. Those that
  // start leave the list in the same walk: the ones kept close up behind it, and the tail
  // appended meanwhile follows them.
  const std::size_t n = unstarted_.size();
  std::size_t out = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = unstarted_[i].c;
    // isActiveAndEnabled(), from what the component was told of its object.
    if (!c->started_ && c->loaded_ && c->enabled_ && c->objectActive_) {
      c->started_ = true;
      c->refreshTicking();
      if (c->hasTick_) enterTickList(c);  // before its first tick, which may set it resting
      c->onFirstTick();
    }
    if (c->started_)
      c->listedUnstarted_ = false;
    else
      unstarted_[out++] = unstarted_[i];
  }
  if (out != n)
    unstarted_.erase(unstarted_.begin() + static_cast<std::ptrdiff_t>(out),
                     unstarted_.begin() + static_cast<std::ptrdiff_t>(n));
}

void World::runTicks() {
  // A tick may add components, so the list is read afresh each step; those added wait for
  // the next frame (they have not started).
  // Each check reads a component somewhere on the heap, and most ticks read its object's
  // transform (a shot steps it, the rest look where they stand) and fields past the
  // component's first line (a shot's flight starts right after the base, which fills most of
  // the first): both lines are fetched a few steps ahead, and the transform, at the front of
  // its object, a few steps later through the component's object pointer, which by then has
  // come in. A null entry is one that does not tick now (its prefetches are harmless, and its
  // object is not read). A line past a small component's end is a neighbour's block of the
  // pool: fetched for nothing, but read by no one.
  walkFetchingTwoAhead<6, 3>(
      tickers_.size(),
      [this](std::size_t i) {
        const std::uintptr_t c = reinterpret_cast<std::uintptr_t>(tickers_[i].c);
        __builtin_prefetch(reinterpret_cast<const void*>(c));
        __builtin_prefetch(reinterpret_cast<const void*>(c + 64));
      },
      [this](std::size_t i) {
        if (const Component* c = tickers_[i].c) __builtin_prefetch(c->object_);
      },
      [this](std::size_t i) {
        if (Component* c = tickers_[i].c) c->onTick();  // started, not resting and isActiveAndEnabled()
      });
}

void World::syncColliders() {
  // Colliders, their objects and the physics slots are scattered over the heap, and every
  // collider is looked at: fetch a few ahead so the walk does not wait on each one in turn.
  const std::size_t n = colliders_.size();
  ListedCollider* list = colliders_.data();
  // The moves reach the physics world a batch at a time; nothing queries it before the last.
  BoxMoves moves(*physics_);
  auto sync = [&](std::size_t i) {
    ListedCollider& e = list[i];
    BoxCollider* c = e.c;
    if (!c) return;
    const Transform& t = *e.t;
    // A root that stood still, or stepped on (neither turned nor grew), as BoxCollider::syncFrom()
    // would take it, from the entry's copy of what that reads. A root's chain version is its
    // own version (the chain's sum has nothing else in it).
    if (!t.parent_) {
      const std::uint64_t version = t.version_;
      if (version == e.synced) return;
      if (e.ready && Transform::sameShape(e.synced, version)) {
        e.synced = version;
        moves.move(e.id, e.offset + t.localPosition_);
        return;
      }
    }
    // The collider's own version first, which the entry's steps left behind.
    if (e.synced != 0) c->syncedVersion_ = e.synced;
    c->syncFrom(t, t.parent_ ? t.chainVersion() : t.version_, moves);
    // A child's sync is never a step: its entry keeps nothing.
    e.synced = t.parent_ ? 0 : c->syncedVersion_;
    e.id = c->id_;
    e.offset = c->shapeOffset_;
    e.ready = c->stepReady_;
  };
  // The lines asked for are the ones read: the transform's front line (its parent, version and
  // position); the list itself is read in order.
  auto fetch = [&](std::size_t i) {
    if (!list[i].c) return;  // a hole: its transform may have gone too
    __builtin_prefetch(&list[i].t->parent_);
  };
  walkFetchingAhead(n, fetch, sync);
}

void World::runContacts() {
  syncColliders();
  std::vector<std::pair<ColliderId, ColliderId>>& pairs = newContacts_;
  physics_->collectNewContacts(pairs);
  for (auto& [ida, idb] : pairs) {
    // A hook earlier in this pass may have switched one of the two off (a unit that died
    // disables its collider): such a pair is no longer touching and is not delivered.
    auto live = [&](ColliderId id) {
      const ColliderDesc* d = physics_->get(id);
      return d && d->enabled ? d : nullptr;
    };
    const ColliderDesc* da = live(ida);
    const ColliderDesc* db = live(idb);
    if (!da || !db) continue;
    auto* a = static_cast<BoxCollider*>(da->user);
    auto* b = static_cast<BoxCollider*>(db->user);
    if (!a || !b) continue;
    auto deliver = [](BoxCollider* self, BoxCollider* other) {
      SceneObject& o = self->object();
      for (std::size_t i = 0; i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (c->enabled()) c->onContact(*other);
      }
    };
    deliver(a, b);
    if (!live(ida) || !live(idb)) continue;
    deliver(b, a);
  }
}

void World::runTimers() {
  const std::uint64_t seqLimit = invokeOrder_;
  // Timed items due now, in due order: delayed calls, delayed destroys, routine waits.
  std::vector<Due>& due = due_;
  due.clear();
  for (std::size_t i = 0; i < invokes_.size(); ++i) {
    auto& v = invokes_[i];
    if (!v.cancelled && v.order < seqLimit && v.due <= gameTime_) due.push_back({v.due, v.order, 0, i});
  }
  // The delayed destroys due are the front of their list (see destroy()).
  std::size_t destroysDue = 0;
  for (; destroysDue < delayedDestroys_.size() && delayedDestroys_[destroysDue].due <= gameTime_; ++destroysDue) {
    const DelayedDestroy& d = delayedDestroys_[destroysDue];
    due.push_back({d.due, d.order, 1, destroysDue});
  }
  const std::size_t routineCount = routines_.size();
  for (std::size_t i = 0; i < routineCount; ++i) {
    auto& r = routines_[i];
    if (!r.handle) continue;
    auto& p = r.handle.promise();
    if (p.wait == Routine::promise_type::Wait::gameTime && p.dueTime <= gameTime_)
      due.push_back({p.dueTime, 0, 2, i});
  }
  // Most frames have one item due or none; the sort would take a buffer from the heap even so.
  if (due.size() > 1)
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
  for (const Due& d : due) {
    if (d.kind == 0) {
      // Copy out: the call may schedule more delayed calls.
      Invoke& v = invokes_[d.index];
      if (v.cancelled || (v.owner && !v.ownerObject.get())) continue;
      v.cancelled = true;
      auto fn = std::move(v.fn);
      fn();
    } else if (d.kind == 1) {
      if (SceneObject* o = delayedDestroys_[d.index].obj.get()) destroy(o);
      delayedDestroys_[d.index].obj.reset();
    } else if (routines_[d.index].handle) {
      resumeRoutine(d.index);
    }
  }
  // Routines waiting for this frame.
  for (std::size_t i = 0; i < routineCount; ++i) {
    auto& r = routines_[i];
    if (!r.handle) continue;
    auto& p = r.handle.promise();
    if (p.wait == Routine::promise_type::Wait::nextFrame && p.dueFrame <= frameCount_) resumeRoutine(i);
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invoke& v) { return v.cancelled; }),
                 invokes_.end());
  // Those that came due are done; one whose object went some other way meanwhile stays until
  // its moment, when it finds nothing to destroy, rather than every frame asking each entry.
  delayedDestroys_.erase(delayedDestroys_.begin(), delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(destroysDue));
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.handle; }),
                  routines_.end());
}

void World::removeObject(SceneObject* obj) {
  if (obj->removed_) return;
  // Children first.
  while (!obj->children_.empty()) removeObject(obj->children_.back());
  obj->removed_ = true;
  if (obj->parent_) {
    auto& sib = obj->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), obj), sib.end());
    obj->parent_ = nullptr;
    obj->transform_.parent_ = nullptr;
  } else {
    // A frame may remove hundreds of roots; one sweep in compactComponents beats an erase each.
    removedRoots_.push_back(obj);
  }
  removedObjects_.push_back({obj->instanceId_, obj});
  for (auto& c : obj->components_) {
    Component* raw = c.get();
    if (raw->listedUnstarted_) removedUnstarted_.push_back(raw->serial_);
    if (raw->listedTicker_) removedTickers_.push_back(raw->serial_);
    for (auto& v : invokes_)
      if (v.owner == raw) v.cancelled = true;
    stopRoutines(raw);
  }
  componentsDirty_ = true;
  ObjectTable::remove(obj);
}

void World::sweepRemovedRoots() {
  if (removedRoots_.empty()) return;
  // Each found by its key, without reading the other roots; then both lists close up.
  std::vector<std::size_t>& at = rootPositions_;
  at.clear();
  for (SceneObject* r : removedRoots_) {
    const std::size_t p = rootPosition(r);
    if (p != roots_.size()) at.push_back(p);
  }
  removedRoots_.clear();
  if (at.empty()) return;
  std::sort(at.begin(), at.end());
  closeGaps(roots_, at);
  closeGaps(rootKeys_, at);
}

void World::deleteRemovedObjects() {
  // Front to back, in creation order as always (the ids follow it; each object is listed
  // once, as removal marks it), each unlinked just before it goes.
  std::sort(removedObjects_.begin(), removedObjects_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [id, o] : removedObjects_) {
    (o->prevCreated_ ? o->prevCreated_->nextCreated_ : firstObject_) = o->nextCreated_;
    (o->nextCreated_ ? o->nextCreated_->prevCreated_ : lastObject_) = o->prevCreated_;
    --objectCount_;
    delete o;  // components' destructors release colliders
  }
  removedObjects_.clear();
}

void World::compactComponents() {
  if (!componentsDirty_) return;
  sweepRemovedRoots();
  // Serials are taken in creation order within an object, but objects go in any order.
  std::sort(removedUnstarted_.begin(), removedUnstarted_.end());
  std::sort(removedTickers_.begin(), removedTickers_.end());
  auto serialOf = [](const Listed& l) { return l.serial; };
  eraseKeys(unstarted_, removedUnstarted_, serialOf);
  eraseKeys(tickers_, removedTickers_, serialOf);
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.handle; }),
                  routines_.end());
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invoke& v) { return v.cancelled; }),
                 invokes_.end());
  // Destroy the removed objects themselves (components' destructors release colliders).
  deleteRemovedObjects();
  if (colliderHoles_ != 0) {
    std::sort(colliderHoleAt_.begin(), colliderHoleAt_.end());
    closeGaps(colliders_, colliderHoleAt_);
    colliderHoleAt_.clear();
    colliderHoles_ = 0;
  }
  removedUnstarted_.clear();
  removedTickers_.clear();
  componentsDirty_ = false;
}

void World::endOfFrame() {
  // Destroying during removal (from destructors) is not allowed; take the list once.
  while (!pendingDestroy_.empty()) {
    destroyBatch_.swap(pendingDestroy_);  // both keep their storage
    pendingDestroy_.clear();
    for (SceneObject* o : destroyBatch_) removeObject(o);
    destroyBatch_.clear();
  }
  compactComponents();
  if (asyncLoad_ && asyncLoad_->readingFinished()) {
    auto load = std::move(asyncLoad_);
    resources_->preload(load->takeFiles());
    loadSceneNow(load->sceneName());
    load->markDone();
  }
  if (sceneRequested_) applySceneChange();
}

std::shared_ptr<SceneLoad> World::loadSceneAsync(std::string_view name) {
  asyncLoad_ = std::make_shared<SceneLoad>(std::string(name), options_.assetRoot);
  return asyncLoad_;
}

std::shared_ptr<SceneLoad> World::loadSceneAsync(int buildIndex) {
  std::string name = sceneNameAt(buildIndex);
  if (name.empty()) {
    Log::write("No scene with build index " + std::to_string(buildIndex));
    return nullptr;
  }
  return loadSceneAsync(name);
}

void World::requestQuit() {
  quitRequested_ = true;
  if (options_.backend) options_.backend->requestQuit();
}

// ---------------------------------------------------------------------------------- scenes

int World::sceneCount() const { return static_cast<int>(resources_->buildScenes().size()); }

std::string World::sceneNameAt(int buildIndex) const {
  const auto& s = resources_->buildScenes();
  return buildIndex >= 0 && buildIndex < static_cast<int>(s.size()) ? s[buildIndex] : std::string();
}

void World::requestScene(std::string_view name) {
  requestedScene_ = std::string(name);
  sceneRequested_ = true;
}

void World::requestScene(int buildIndex) {
  std::string name = sceneNameAt(buildIndex);
  if (name.empty()) {
    Log::write("No scene with build index " + std::to_string(buildIndex));
    return;
  }
  requestScene(name);
}

void World::applySceneChange() {
  sceneRequested_ = false;
  std::string name = std::move(requestedScene_);
  requestedScene_.clear();
  loadSceneNow(name);
}

bool World::loadSceneNow(std::string_view name) {
  const SceneFile* scene = resources_->loadScene(name);
  if (!scene) return false;
  // Everything not kept goes now, with its timers.
  std::vector<SceneObject*> doomed;
  for (SceneObject* r : roots_)
    if (!r->keepOnLoad_) doomed.push_back(r);
  for (SceneObject* r : doomed) removeObject(r);
  pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                       [](SceneObject* o) { return o->removed_; }),
                        pendingDestroy_.end());
  compactComponents();
  sceneName_ = std::string(name);
  sceneIndex_ = resources_->buildIndexOf(name);
  loadingScene_ = true;
  instantiateScene(*this, *scene);
  loadingScene_ = false;
  return true;
}

}  // namespace engine
