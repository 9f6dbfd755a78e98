/*
 * Queues callbacks in one process-wide list, in posting order, without locking.
 */
#include "engine/platform/Deferred.h"

#include <vector>

namespace eng {
namespace {

std::vector<std::function<void()>>& Posted() {
  static std::vector<std::function<void()>> calls;
  return calls;
}

}  // namespace

void PostToFrameLoop(std::function<void()> call) { Posted().push_back(std::move(call)); }

void RunPostedCalls() {
  std::vector<std::function<void()>> due;
  // Swapping empties the shared list first, so a call that posts another cannot disturb this loop.
  due.swap(Posted());
  for (auto& call : due)
    if (call) call();
}

std::size_t PostedCallCount() { return Posted().size(); }

void ClearPostedCalls() { Posted().clear(); }

}  // namespace eng
