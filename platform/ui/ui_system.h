#pragma once
// Pointer -> button dispatch (frame step 3). Placeholder until the UI model lands.
namespace engine {
class World;
class UiSystem {
 public:
  explicit UiSystem(World& world) : world_(world) {}
  void dispatch() {}

 private:
  World& world_;
};
}  // namespace engine
