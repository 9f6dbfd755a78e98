#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <variant>

namespace eng {

// What a routine waits for between two of its steps.
struct WaitSeconds {
  float seconds;  // scaled time: frozen by the pause
};
struct WaitRealSeconds {
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};

// A timed routine: a coroutine run by the world on a component, e.g.
//   Routine Blink() { for (;;) { Toggle(); co_await WaitSeconds{0.5f}; } }
//   StartRoutine(Blink());
class Routine {
 public:
  struct Done {
    bool done = false;
  };
  using Wait = std::variant<std::monostate, NextFrame, WaitSeconds, WaitRealSeconds, WaitUntil,
                            std::shared_ptr<Done>>;

  struct promise_type {
    Wait wait;
    double waitStart = 0;  // the clock the wait counts from, set when it is taken up
    bool waitTaken = false;
    std::shared_ptr<Done> done = std::make_shared<Done>();
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    template <class W>
    std::suspend_always await_transform(W w) {
      wait = std::move(w);
      waitTaken = false;
      return {};
    }
    // Waiting for another routine: it is started on the same component and this one resumes
    // once it has finished.
    std::suspend_always await_transform(Routine child);
    Routine* pendingChild = nullptr;
    std::unique_ptr<Routine> child;
  };
  using HandleType = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(HandleType h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }

  HandleType handle() const { return h_; }
  HandleType Release() {
    HandleType h = h_;
    h_ = {};
    return h;
  }

 private:
  HandleType h_{};
};

inline std::suspend_always Routine::promise_type::await_transform(Routine c) {
  child = std::make_unique<Routine>(std::move(c));
  wait = child->handle() ? child->handle().promise().done : std::make_shared<Done>(Done{true});
  waitTaken = false;
  return {};
}

}  // namespace eng
