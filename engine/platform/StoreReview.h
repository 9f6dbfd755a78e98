#pragma once

#include <functional>
#include <string>

#include "engine/platform/PendingRequests.h"

namespace eng {

enum ReviewErrorCode : int {
  kReviewNoError = 0,
  kReviewServiceUnavailable = 1,
  kReviewInvalidRequest = 2,
  kReviewCancelled = 3,
  kReviewInternalError = 4,
};
std::string ReviewErrorName(int errorCode);

struct ReviewTicket {
  int id = 0;
};

// The store's in-game review dialog: first request a flow, then launch it with the ticket.
class StoreReview {
 public:
  using RequestDone = std::function<void(bool ok, int errorCode, ReviewTicket ticket)>;
  using LaunchDone = PlatformCallback;

  virtual ~StoreReview() = default;
  virtual void RequestReviewFlow(RequestDone done) = 0;
  virtual void LaunchReviewFlow(ReviewTicket ticket, LaunchDone done) = 0;
};

// Desktop stand-in: the front end shows its own dialog for the waiting request and answers it;
// tests answer it directly.
class StoreReviewModel final : public StoreReview {
 public:
  void RequestReviewFlow(RequestDone done) override;
  void LaunchReviewFlow(ReviewTicket ticket, LaunchDone done) override;

  bool HasPending() const { return requests_.HasPending(); }
  // "request" or "launch".
  std::string PendingKind() const { return HasPending() ? requests_.Front().kind : std::string(); }
  bool Answer(bool ok, int errorCode = kReviewNoError) { return requests_.Answer(ok, errorCode); }

 private:
  PendingRequests requests_;
  int nextTicket_ = 1;
};

}  // namespace eng
