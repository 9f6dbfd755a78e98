#include "engine/platform/PendingRequests.h"

#include "engine/core/Log.h"

namespace eng {

void PendingRequests::Add(std::string kind, std::string detail, PlatformCallback callback) {
  queue_.push_back({std::move(kind), std::move(detail), std::move(callback)});
}

bool PendingRequests::Answer(bool ok, int errorCode) {
  if (queue_.empty()) {
    LogWarning("platform: an answer arrived with no request waiting");
    return false;
  }
  // Taken out first: the callback often asks for the next step at once.
  PendingRequest request = std::move(queue_.front());
  queue_.pop_front();
  if (request.callback) request.callback(ok, ok ? 0 : errorCode);
  return true;
}

}  // namespace eng
