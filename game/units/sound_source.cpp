#include "game/units/sound_source.h"

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace {

// The first active object of that name in `o`'s subtree, depth first, children in order.
// Nothing under an inactive object is active, so such a subtree (a wave's waiting enemies)
// is passed over whole.
engine::SceneObject* firstNamed(engine::SceneObject& o, std::string_view name) {
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name() == name) return &o;
  for (engine::SceneObject* child : o.children())
    if (engine::SceneObject* found = firstNamed(*child, name)) return found;
  return nullptr;
}

}  // namespace

engine::ComponentRef<engine::AudioSource> findSoundSource(engine::World& world, std::string_view objectName) {
  // The same order as World::find (roots in scene order, each one's tree depth first), walked
  // here root by root: the shared sources sit among the scene's first objects, and this way a
  // unit's first tick looks at the few objects before its source instead of at every root on
  // a crowded field. Nothing is remembered, so nothing can go stale.
  engine::SceneObject* holder = nullptr;
  for (engine::SceneObject* root : world.roots())
    if ((holder = firstNamed(*root, objectName))) break;
  return engine::ComponentRef<engine::AudioSource>(holder ? holder->getComponent<engine::AudioSource>() : nullptr);
}
