#pragma once

#include <deque>
#include <string>
#include <vector>

namespace eng {

// Short messages over the game, one at a time for about two seconds each; the front end draws
// `CurrentText()` and advances the model with unscaled frame time, so a pause does not keep a
// toast on screen.
class ToastModel {
 public:
  static constexpr float kShowSeconds = 2.0f;

  void ShowToast(const std::string& text);
  void Update(float dt);

  bool IsShowing() const { return showing_; }
  const std::string& CurrentText() const { return current_; }
  float RemainingSeconds() const { return remaining_; }
  std::size_t QueuedCount() const { return queue_.size(); }
  // Every text ever shown or queued, for tests.
  const std::vector<std::string>& History() const { return history_; }

 private:
  void ShowNext();

  std::deque<std::string> queue_;
  std::vector<std::string> history_;
  std::string current_;
  float remaining_ = 0.0f;
  bool showing_ = false;
};

}  // namespace eng
