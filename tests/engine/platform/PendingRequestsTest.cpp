/*
 * Drives the review and social network models as a front end would: a call from the game leaves a
 * pending request, and Answer completes it and runs its callback. Initialisation goes through the
 * queue of posted calls instead, so it finishes in RunPostedCalls. The tests that use this queue
 * clear it first, since calls could be left from another test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Deferred.h"
#include "engine/platform/SocialNetwork.h"
#include "engine/platform/StoreReview.h"

namespace eng {
namespace {

TEST(StoreReviewModel, RequestThenLaunchWaitForTheirAnswersInTurn) {
  StoreReviewModel review;
  std::vector<std::string> steps;
  review.RequestReviewFlow([&](bool ok, int error, ReviewTicket ticket) {
    steps.push_back("requested " + std::to_string(ok) + " " + std::to_string(error));
    // The launch is made while Answer is still delivering the request's result, so the model has
    // to accept a new request from inside a callback.
    review.LaunchReviewFlow(ticket, [&](bool ok2, int error2) {
      steps.push_back("launched " + std::to_string(ok2) + " " + ReviewErrorName(error2));
    });
  });
  EXPECT_EQ(review.PendingKind(), "request");
  EXPECT_TRUE(steps.empty());

  EXPECT_TRUE(review.Answer(true));
  EXPECT_EQ(review.PendingKind(), "launch");
  EXPECT_TRUE(review.Answer(false, kReviewCancelled));
  EXPECT_FALSE(review.HasPending());
  // std::to_string prints a bool as 1 or 0, so "requested 1 0" is success with error 0.
  EXPECT_EQ(steps, (std::vector<std::string>{"requested 1 0", "launched 0 Cancelled"}));
}

TEST(StoreReviewModel, AnswerWithoutARequestIsRefused) {
  ScopedLogCapture log;
  StoreReviewModel review;
  EXPECT_FALSE(review.Answer(true));
  EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(SocialNetworkModel, LoginAndShareAreAnsweredByTheFrontEnd) {
  ClearPostedCalls();
  SocialNetworkModel social;
  bool initialised = false;
  social.Initialize([&] { initialised = social.IsInitialized(); }, nullptr);
  EXPECT_FALSE(social.IsInitialized());
  RunPostedCalls();
  EXPECT_TRUE(initialised);

  std::optional<int> loginError, shareError;
  social.LogIn({"public_profile", "email"}, [&](bool, int e) { loginError = e; });
  // The share queues behind the login: the first Answer goes to the login and the second to the
  // share, even though the login was cancelled.
  social.ShareLink("https://x.test/game", "", "", [&](bool, int e) { shareError = e; });
  EXPECT_EQ(social.PendingKind(), "login");
  EXPECT_EQ(social.PendingDetail(), "public_profile,email");
  social.Answer(false, kSocialCancelled);
  EXPECT_EQ(loginError, kSocialCancelled);
  EXPECT_FALSE(social.IsLoggedIn());
  EXPECT_EQ(social.PendingDetail(), "https://x.test/game");
  social.Answer(true);
  EXPECT_EQ(shareError, kSocialNoError);
}

TEST(SocialNetworkModel, InitialisationPostedBeforeTheModelWentAwayIsDropped) {
  ClearPostedCalls();
  bool called = false;
  {
    SocialNetworkModel social;
    social.Initialize([&] { called = true; }, nullptr);
  }
  // The posted call outlives its model, so running it must neither touch the destroyed object nor
  // reach the callback.
  RunPostedCalls();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace eng
