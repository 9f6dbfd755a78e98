/*
 * Runs the social network handler against a test platform whose requests wait until the case
 * answers them. The fixture launches the start-up scene as a returning player and polls the
 * services once, because the network counts as started only after that poll. Each case then
 * presses a handler method or resumes the app, and reads back what the platform recorded:
 * activations, the waiting request with its detail, opened scenes or log lines.
 */
#include "game/engagement/FacebookHandler.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/session/AdManager.h"
#include "tests/support/StartUpScene.h"

namespace {

using test::StartUp;

class SocialNetworkGlue : public StartUp {
 protected:
  void SetUp() override {
    StartUp::SetUp();
    Returning();
    Launch();
    eng::PollServices();  // the network answers its start in the next frame
  }
  FacebookHandler& Facebook() { return *FacebookHandler::instance; }
};

TEST_F(SocialNetworkGlue, TheStartUpSceneStartsTheNetworkAndActivatesTheApp) {
  ASSERT_TRUE(FacebookHandler::instance);
  EXPECT_TRUE(platform.social.IsInitialized());
  EXPECT_TRUE(platform.social.IsActivated());
}

// Counts are taken relative to the launch, so its own activations do not matter. Two frames after
// the first return still give atStart + 1, and only the second return makes it atStart + 2.
TEST_F(SocialNetworkGlue, TheAppIsActivatedAgainEachTimeTheGameComesBack) {
  const int atStart = platform.social.Activations();
  rt->Step();
  EXPECT_EQ(platform.social.Activations(), atStart) << "a frame alone activates nothing";
  platform.app.Resumed();
  rt->Step();
  rt->Step();
  EXPECT_EQ(platform.social.Activations(), atStart + 1) << "once per return, not once per frame";
  platform.app.Resumed();
  rt->Step();
  EXPECT_EQ(platform.social.Activations(), atStart + 2);
}

TEST_F(SocialNetworkGlue, LogInAsksForTheProfilePermissionsAndASecondPressLogsOut) {
  eng::ScopedLogCapture log;
  Facebook().FBLogIn();
  ASSERT_EQ(platform.social.PendingKind(), "login");
  EXPECT_EQ(platform.social.PendingDetail(), "public_profile,email");
  platform.social.Answer(false, eng::kSocialCancelled);
  EXPECT_FALSE(platform.social.IsLoggedIn());

  Facebook().FBLogIn();
  platform.social.Answer(true);
  EXPECT_TRUE(platform.social.IsLoggedIn());
  Facebook().FBLogIn();  // logged in already: the press logs out
  EXPECT_FALSE(platform.social.IsLoggedIn());
  EXPECT_FALSE(platform.social.HasPending());
  // Three presses leave two lines, since the log-out writes none.
  EXPECT_EQ(log.Entries().size(), 2u) << "one line for the cancelled log-in, one for the granted one";
}

TEST_F(SocialNetworkGlue, ShareSendsTheGamesLink) {
  Facebook().FBShare();
  ASSERT_EQ(platform.social.PendingKind(), "share");
  EXPECT_EQ(platform.social.PendingDetail(), Ads().ShareUrl);
  platform.social.Answer(true);
}

TEST_F(SocialNetworkGlue, GoToPushStaysWhenTheGameHasNoPushScene) {
  eng::ScopedLogCapture log;
  // The count is taken after the launch, so only a scene load caused by GoToPush() could change
  // it.
  const std::size_t before = loaded.size();
  Ads().GoToPush();
  rt->Step();
  EXPECT_EQ(loaded.size(), before);
  bool said = false;
  for (const auto& entry : log.Entries()) said |= entry.text.find(AdManager::kPushScene) != std::string::npos;
  EXPECT_TRUE(said) << "the log names the missing scene";
}

}  // namespace
