#pragma once

#include <filesystem>
#include <functional>
#include <memory>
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

// The desktop's store: a request is granted in the next frame, and a launch brings up the
// review dialog the front end draws (the game's name, five stars, submit and "Not now").
// Like a phone store's quota, once the player has submitted a review the dialog never comes
// again: the launch then completes at once, with only a toast that thanks for the review.
// The store remembers the review in its own file in the data folder (in memory only without
// one), apart from the game's preferences. A launch always completes without error; the store
// never tells the game what was chosen.
class DesktopStoreReview final : public StoreReview {
 public:
  static constexpr const char* kFileName = "store_review.txt";
  static constexpr int kStars = 5;
  // Four stars or more lead to the store page; fewer are thanked for in a toast.
  static constexpr int kStoreStars = 4;
  static constexpr const char* kThanksToast = "Thanks for your feedback!";
  static constexpr const char* kStoreToast = "Thanks! The store page is opening";
  static constexpr const char* kNoStoreToast = "The store could not be opened";
  // Asked again after a review: no dialog, but the player's press is not left unanswered.
  static constexpr const char* kAlreadyReviewedToast = "You have rated Pin Escape already. Thank you!";

  explicit DesktopStoreReview(std::filesystem::path dataDir = {},
                              std::string packageId = "com.quorbel.pinescape");

  void RequestReviewFlow(RequestDone done) override;
  void LaunchReviewFlow(ReviewTicket ticket, LaunchDone done) override;

  bool DialogShowing() const { return static_cast<bool>(launchDone_); }
  // A request is on its way (its dialog may follow in the next frame) or the dialog is up.
  bool Busy() const { return *requestsInFlight_ > 0 || DialogShowing(); }
  // The stars chosen in the dialog so far, 0 before the first tap.
  int Stars() const { return stars_; }
  void SetStars(int stars);
  // False while no star is chosen (the press is ignored). Otherwise remembers the review,
  // opens the store page for four stars or more or thanks the player, and closes the dialog.
  bool Submit();
  // Closes the dialog; it may come again at a later launch.
  void NotNow();
  // Whether the player has submitted a review on this machine.
  bool Reviewed() const;
  const std::string& PackageId() const { return packageId_; }

 private:
  void Finish();

  std::filesystem::path file_;
  std::string packageId_;
  LaunchDone launchDone_;
  int stars_ = 0;
  int nextTicket_ = 1;
  bool reviewedInMemory_ = false;
  std::shared_ptr<int> requestsInFlight_ = std::make_shared<int>(0);
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace eng
