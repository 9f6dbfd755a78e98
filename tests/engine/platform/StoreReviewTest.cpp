#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/StoreReview.h"
#include "tests/engine/platform/TestFolder.h"

namespace eng {
namespace {

using platform_test::TestFolder;

const std::string kStorePage = "market://details?id=com.quorbel.pinescape";

// The desktop store with the stand-in link opener and toast, its file in a fresh folder.
class DesktopReview : public ::testing::Test {
 protected:
  // Asks for a flow and launches it with the ticket, as the game does; the launch's answer
  // lands in `launched`.
  void Open(DesktopStoreReview& review) {
    // Clears the previous answer, so a test cannot take it for the answer of this launch.
    launched.reset();
    review.RequestReviewFlow([&](bool ok, int error, ReviewTicket ticket) {
      // A failed ASSERT returns from this lambda only: no launch follows and `launched` stays
      // empty.
      ASSERT_TRUE(ok) << ReviewErrorName(error);
      // This answer can arrive after Open has returned, so it is written to the fixture and not to
      // a local.
      review.LaunchReviewFlow(ticket, [&](bool ok2, int error2) { launched = std::make_pair(ok2, error2); });
    });
    // This run delivers the request's answer and so starts the launch. Tests that expect the
    // launch's own answer run the queue once more.
    RunPostedCalls();
  }

  // Declared before `platform`, which is built from its path; members are built in this order and
  // destroyed in reverse.
  TestFolder folder;
  StandInServices platform{folder.path()};
  std::optional<std::pair<bool, int>> launched;
};

struct SubmitCase {
  const char* name;
  int stars;
  bool storeOpened;
  const char* toast;
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const SubmitCase& c, std::ostream* os) { *os << c.name; }

class Submitting : public DesktopReview, public ::testing::WithParamInterface<SubmitCase> {};

TEST_P(Submitting, ClosesTheDialogAndNeverShowsItAgain) {
  const SubmitCase& c = GetParam();
  DesktopStoreReview review(folder.path());
  Open(review);
  ASSERT_TRUE(review.DialogShowing());
  EXPECT_FALSE(launched) << "the launch waits for the player";
  EXPECT_FALSE(review.Submit()) << "nothing to submit before a star is chosen";
  EXPECT_TRUE(review.DialogShowing());

  // If the first tap stuck, the one-star case would open the store and fail below.
  review.SetStars(5);
  review.SetStars(c.stars);  // the last tap counts
  // A choice of 9 is cut down to kStars; the other cases come back unchanged.
  EXPECT_EQ(review.Stars(), std::min(c.stars, DesktopStoreReview::kStars));
  EXPECT_TRUE(review.Submit());
  EXPECT_FALSE(review.DialogShowing());
  RunPostedCalls();
  EXPECT_EQ(launched, std::make_pair(true, int(kReviewNoError)));
  EXPECT_EQ(platform.links.Opened(), c.storeOpened ? std::vector<std::string>{kStorePage} : std::vector<std::string>{});
  EXPECT_EQ(platform.toast.History(), std::vector<std::string>{c.toast});
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / DesktopStoreReview::kFileName));

  // Like a store's quota: a later launch, in this run or the next, completes with no dialog.
  for (int run = 0; run < 2; ++run) {
    // Built in both rounds but used only in the second. It has no memory of the submit, so it can
    // know of the review only from the file.
    DesktopStoreReview next(folder.path());
    DesktopStoreReview& asked = run == 0 ? review : next;
    Open(asked);
    EXPECT_FALSE(asked.DialogShowing());
    RunPostedCalls();
    EXPECT_EQ(launched, std::make_pair(true, int(kReviewNoError)));
    EXPECT_EQ(platform.toast.History().back(), DesktopStoreReview::kAlreadyReviewedToast) << "the press is answered";
  }
  // The count is the same as after the submit, so the repeated launches did not open the store
  // page again.
  EXPECT_EQ(platform.links.Opened().size(), c.storeOpened ? 1u : 0u);
}

// The cases sit on both sides of the limit: 3 stars are thanked on the spot, 4 open the store
// page.
INSTANTIATE_TEST_SUITE_P(
    Stars, Submitting,
    ::testing::Values(SubmitCase{"OneStarIsThanked", 1, false, DesktopStoreReview::kThanksToast},
                      SubmitCase{"ThreeStarsAreThanked", 3, false, DesktopStoreReview::kThanksToast},
                      SubmitCase{"FourStarsOpenTheStore", 4, true, DesktopStoreReview::kStoreToast},
                      SubmitCase{"FiveStarsOpenTheStore", 5, true, DesktopStoreReview::kStoreToast},
                      SubmitCase{"OutOfRangeCountsAsFive", 9, true, DesktopStoreReview::kStoreToast}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopReview, NotNowClosesWithoutRememberingAndTheDialogMayComeAgain) {
  DesktopStoreReview review(folder.path());
  Open(review);
  // Stars chosen before the dialog is dismissed do not count as a review.
  review.SetStars(4);
  review.NotNow();
  EXPECT_FALSE(review.DialogShowing());
  RunPostedCalls();
  EXPECT_EQ(launched, std::make_pair(true, int(kReviewNoError)));
  EXPECT_TRUE(platform.links.Opened().empty());
  EXPECT_FALSE(review.Reviewed());
  Open(review);
  EXPECT_TRUE(review.DialogShowing());
  EXPECT_EQ(review.Stars(), 0) << "a new dialog starts without stars";
}

TEST_F(DesktopReview, ASecondLaunchWhileTheDialogIsUpCompletesAtOnce) {
  DesktopStoreReview review(folder.path());
  Open(review);
  // Copied before the second launch writes to `launched`; its emptiness shows that the first
  // launch was still unanswered.
  std::optional<std::pair<bool, int>> first = launched;
  review.RequestReviewFlow([&](bool, int, ReviewTicket ticket) {
    review.LaunchReviewFlow(ticket, [&](bool ok, int error) { launched = std::make_pair(ok, error); });
  });
  // The first run hands over the ticket and starts the launch, the second delivers the launch's
  // answer.
  RunPostedCalls();
  RunPostedCalls();
  EXPECT_EQ(launched, std::make_pair(true, int(kReviewNoError)));
  EXPECT_TRUE(review.DialogShowing()) << "the first dialog stays for the player";
  EXPECT_FALSE(first);
}

TEST_F(DesktopReview, ALaunchWithoutATicketIsAnInvalidRequest) {
  DesktopStoreReview review(folder.path());
  // An empty ticket is one that no request handed out.
  review.LaunchReviewFlow({}, [&](bool ok, int error) { launched = std::make_pair(ok, error); });
  RunPostedCalls();
  EXPECT_EQ(launched, std::make_pair(false, int(kReviewInvalidRequest)));
  EXPECT_FALSE(review.DialogShowing());
}

TEST_F(DesktopReview, AnUnwritableFileStillFinishesTheReviewForThisRun) {
  // A folder in the file's place: the store cannot write its note.
  std::filesystem::create_directories(folder.path() / DesktopStoreReview::kFileName);
  ScopedLogCapture log;
  DesktopStoreReview review(folder.path());
  Open(review);
  review.SetStars(5);
  EXPECT_TRUE(review.Submit());
  // The failed note does not hold back the rest of the submit: the store page still opens.
  EXPECT_EQ(platform.links.Opened(), std::vector<std::string>{kStorePage});
  bool warned = false;
  // Other messages may be in the log too, so one entry that names the file is enough.
  for (const auto& entry : log.Entries()) warned |= entry.text.find(DesktopStoreReview::kFileName) != std::string::npos;
  EXPECT_TRUE(warned) << "the log says the note could not be written";
  // The same object is asked again, because with no file a new one could not know of the review.
  Open(review);
  EXPECT_FALSE(review.DialogShowing()) << "remembered until the game closes";
}

TEST_F(DesktopReview, WithoutADataFolderTheReviewIsRememberedInMemory) {
  DesktopStoreReview review;
  Open(review);
  // Below the store limit, so the review must be remembered even when no store page is opened.
  review.SetStars(2);
  EXPECT_TRUE(review.Submit());
  Open(review);
  EXPECT_FALSE(review.DialogShowing());
  EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "nothing written anywhere";
}

}  // namespace
}  // namespace eng
