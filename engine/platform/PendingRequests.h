#pragma once

#include <deque>
#include <functional>
#include <string>

namespace eng {

using PlatformCallback = std::function<void(bool ok, int errorCode)>;

struct PendingRequest {
  std::string kind;    // what is asked, e.g. "launch" or "share"
  std::string detail;  // what the front end shows with it, e.g. the shared link
  PlatformCallback callback;
};

// Requests waiting for the player (or a test) to answer them, oldest first.
class PendingRequests {
 public:
  void Add(std::string kind, std::string detail, PlatformCallback callback);
  bool HasPending() const { return !queue_.empty(); }
  // The oldest request; only valid while HasPending().
  const PendingRequest& Front() const { return queue_.front(); }
  std::size_t Count() const { return queue_.size(); }
  // Answers the oldest request; false when none is waiting.
  bool Answer(bool ok, int errorCode);

 private:
  std::deque<PendingRequest> queue_;
};

}  // namespace eng
