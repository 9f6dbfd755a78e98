/*
 * Steps the toast queue by hand and checks that messages take turns at two seconds each while the
 * history keeps them after they are gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Toast.h"

namespace eng {
namespace {

TEST(ToastModel, ShowsEachMessageForTwoSecondsInTurn) {
  ScopedLogCapture quiet;
  ToastModel toast;
  EXPECT_FALSE(toast.IsShowing());
  toast.ShowToast("Video not ready to display");
  toast.ShowToast("Second");
  EXPECT_EQ(toast.CurrentText(), "Video not ready to display");
  EXPECT_FLOAT_EQ(toast.RemainingSeconds(), 2.0f);
  // Only waiting messages count: of the two shown, one is current, which leaves 1.
  EXPECT_EQ(toast.QueuedCount(), 1u);

  toast.Update(1.5f);
  EXPECT_EQ(toast.CurrentText(), "Video not ready to display");
  EXPECT_FLOAT_EQ(toast.RemainingSeconds(), 0.5f);
  // 1.5 and 0.5 are exact in binary, so the total is exactly 2.0 and no rounding blurs the moment
  // of the switch.
  toast.Update(0.5f);
  EXPECT_EQ(toast.CurrentText(), "Second");
  EXPECT_FLOAT_EQ(toast.RemainingSeconds(), 2.0f);
  toast.Update(2.0f);
  EXPECT_FALSE(toast.IsShowing());
  EXPECT_EQ(toast.CurrentText(), "");
  EXPECT_EQ(toast.History(), (std::vector<std::string>{"Video not ready to display", "Second"}));
}

}  // namespace
}  // namespace eng
