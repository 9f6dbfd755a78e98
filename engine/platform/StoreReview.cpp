#include "engine/platform/StoreReview.h"

namespace eng {

std::string ReviewErrorName(int errorCode) {
  switch (errorCode) {
    case kReviewNoError:
      return "NoError";
    case kReviewServiceUnavailable:
      return "ServiceUnavailable";
    case kReviewInvalidRequest:
      return "InvalidRequest";
    case kReviewCancelled:
      return "Cancelled";
    case kReviewInternalError:
      return "InternalError";
    default:
      break;
  }
  return "Error" + std::to_string(errorCode);
}

void StoreReviewModel::RequestReviewFlow(RequestDone done) {
  const ReviewTicket ticket{nextTicket_++};
  requests_.Add("request", {}, [done = std::move(done), ticket](bool ok, int errorCode) {
    if (done) done(ok, errorCode, ok ? ticket : ReviewTicket{});
  });
}

void StoreReviewModel::LaunchReviewFlow(ReviewTicket ticket, LaunchDone done) {
  requests_.Add("launch", std::to_string(ticket.id), std::move(done));
}

}  // namespace eng
