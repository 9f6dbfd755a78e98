/*
 * Shows queued messages in order, each for kShowSeconds, moving on when Update has used up the
 * current one's time.
 */
#include "engine/platform/Toast.h"

#include "engine/core/Log.h"

namespace eng {

void ToastModel::ShowToast(const std::string& text) {
  Log("toast: " + text);
  history_.push_back(text);
  queue_.push_back(text);
  if (!showing_) ShowNext();
}

void ToastModel::Update(float dt) {
  if (!showing_) return;
  remaining_ -= dt;
  if (remaining_ > 0.0f) return;
  showing_ = false;
  current_.clear();
  // Overshoot is dropped, so one long frame ends at most one toast.
  remaining_ = 0.0f;
  ShowNext();
}

void ToastModel::ShowNext() {
  if (queue_.empty()) return;
  current_ = std::move(queue_.front());
  queue_.pop_front();
  remaining_ = kShowSeconds;
  showing_ = true;
}

}  // namespace eng
