/*
 * Runs a two-step review flow, a request that yields a ticket and then a launch that uses it.
 * StoreReviewModel queues both steps until Answer settles them. DesktopStoreReview grants requests
 * itself and holds the dialog's state, where a filled launchDone_ is what marks the dialog as up.
 * Its callbacks go out through PostToFrameLoop rather than from inside the call, and a weak copy
 * of alive_ silences them once the store is destroyed.
 */
#include "engine/platform/StoreReview.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Deferred.h"
#include "engine/platform/Platform.h"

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
  // A refused request still uses up its number, and its callback gets a ticket with id 0.
  requests_.Add("request", {}, [done = std::move(done), ticket](bool ok, int errorCode) {
    if (done) done(ok, errorCode, ok ? ticket : ReviewTicket{});
  });
}

void StoreReviewModel::LaunchReviewFlow(ReviewTicket ticket, LaunchDone done) {
  requests_.Add("launch", std::to_string(ticket.id), std::move(done));
}

DesktopStoreReview::DesktopStoreReview(std::filesystem::path dataDir, std::string packageId)
    : packageId_(std::move(packageId)) {
  if (!dataDir.empty()) file_ = dataDir / kFileName;
}

void DesktopStoreReview::RequestReviewFlow(RequestDone done) {
  const ReviewTicket ticket{nextTicket_++};
  ++*requestsInFlight_;
  PostToFrameLoop([alive = std::weak_ptr<bool>(alive_), inFlight = requestsInFlight_, done = std::move(done), ticket] {
    // The counter is shared, not a plain member, because this may run after the store is gone. It
    // drops before done runs, so Busy() no longer counts this request there.
    --*inFlight;
    if (!alive.expired() && done) done(true, kReviewNoError, ticket);
  });
}

void DesktopStoreReview::LaunchReviewFlow(ReviewTicket ticket, LaunchDone done) {
  auto answer = [alive = std::weak_ptr<bool>(alive_), done = std::move(done)](bool ok, int code) {
    if (!alive.expired() && done) done(ok, code);
  };
  // Only numbers already handed out pass: with nextTicket_ at 3, tickets 1 and 2 are accepted.
  // Launching does not use a ticket up.
  if (ticket.id <= 0 || ticket.id >= nextTicket_) {
    PostToFrameLoop([answer] { answer(false, kReviewInvalidRequest); });
    return;
  }
  // Already reviewed, or the dialog is up for an earlier launch: no other dialog is shown.
  if (Reviewed() && !DialogShowing()) services().toast->ShowToast(kAlreadyReviewedToast);
  if (Reviewed() || DialogShowing()) {
    PostToFrameLoop([answer] { answer(true, kReviewNoError); });
    return;
  }
  stars_ = 0;
  // The wrapper is stored even when done is empty, so the dialog still counts as showing.
  launchDone_ = answer;
}

void DesktopStoreReview::SetStars(int stars) {
  if (!DialogShowing()) return;
  // Out-of-range taps are pulled in: 0 becomes 1 and 9 becomes 5.
  stars_ = std::clamp(stars, 1, kStars);
}

bool DesktopStoreReview::Submit() {
  if (!DialogShowing() || stars_ < 1) return false;
  reviewedInMemory_ = true;
  if (!file_.empty()) {
    std::ofstream out(file_, std::ios::trunc | std::ios::binary);
    if (out) out << "reviewed " << stars_ << '\n';
    if (!out)
      LogWarning("store review: cannot write " + file_.string() +
                 "; the review is remembered until the game closes");
  }
  if (stars_ >= kStoreStars) {
    const bool opened = services().links->Open("market://details?id=" + packageId_);
    services().toast->ShowToast(opened ? kStoreToast : kNoStoreToast);
  } else {
    services().toast->ShowToast(kThanksToast);
  }
  Finish();
  return true;
}

void DesktopStoreReview::NotNow() {
  if (DialogShowing()) Finish();
}

void DesktopStoreReview::Finish() {
  // Emptying launchDone_ first closes the dialog before the callback runs, so that callback can
  // launch again.
  LaunchDone done = std::exchange(launchDone_, nullptr);
  stars_ = 0;
  PostToFrameLoop([done] { done(true, kReviewNoError); });
}

// Only the file's presence counts, its text is not read back; a failed lookup counts as not
// reviewed.
bool DesktopStoreReview::Reviewed() const {
  if (reviewedInMemory_) return true;
  if (file_.empty()) return false;
  std::error_code error;
  return std::filesystem::is_regular_file(file_, error);
}

}  // namespace eng
