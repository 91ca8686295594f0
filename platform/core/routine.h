#pragma once
// Timed routines as C++20 coroutines. A routine runs at once until its first wait, then
// resumes in the timer pass of a later frame:
//
//   engine::Routine Waiter(World& w) { co_await engine::wait(w, 0.8f); play(); }
//   world.startRoutine(this, Waiter(world));
//
// The world owns a started routine and destroys it with its owner component's object.
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

class World;

class Routine {
 public:
  struct promise_type {
    // Resume condition set by the awaitable the routine is suspended on.
    enum class Wait { none, gameTime, nextFrame } wait = Wait::none;
    float dueTime = 0;
    unsigned long long dueFrame = 0;
    World* world = nullptr;

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

// Suspend until `seconds` of game time have passed (resumes in the first timer pass at or
// after the due time; stands still while the time scale is 0).
struct WaitSeconds {
  World& world;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
inline WaitSeconds wait(World& world, float seconds) { return {world, seconds}; }

// Suspend until the next frame's timer pass.
struct WaitFrame {
  World& world;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
inline WaitFrame nextFrame(World& world) { return {world}; }

}  // namespace engine
