/*
 * Launches a small scene holding only the reminder component and the gift popup, then checks what
 * was scheduled with the notification service and how the popup answers a launch from a reminder.
 * Prefs live in memory and the platform is a recording one, so a case prepares both before calling
 * Launch(), which builds the scene and runs one frame. Scheduling is read back from the pending
 * list, the gift from the popup's visibility and the coin count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Notifications.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "game/core/StoreManager.h"
#include "game/engagement/NotificationRewardHandler.h"
#include "game/engagement/Notifynow.h"

namespace {

// The reminders and their gift popup, in a scene of their own.
class Reminders : public ::testing::Test {
 protected:
  void SetUp() override { eng::SetCurrentPrefs(store.get()); }
  // The runtime goes first, while the store is still current, so that nothing torn down with the
  // scene meets missing prefs.
  void TearDown() override {
    rt.reset();
    eng::SetCurrentPrefs(nullptr);
  }

  // Without `delays` the field is left out of the JSON altogether, so the component keeps its own
  // default list. An empty list would instead be passed on as a list with no delays.
  void Launch(int texts, std::optional<std::vector<int>> delays = std::nullopt) {
    nlohmann::json reminder = {{"type", "Notifynow"}, {"Allnotificaiontexts", nlohmann::json::array()}};
    for (int i = 0; i < texts; ++i) reminder["Allnotificaiontexts"].push_back("text " + std::to_string(i));
    if (delays) reminder["AllTimervalueinhrs"] = *delays;
    nlohmann::json scene = {
        {"objects",
         {{{"name", "Reminders"}, {"components", {reminder}}},
          {{"name", "Canvas"},
           {"components", {{{"type", "Canvas"}}}},
           {"children", {{{"name", "Gift"}, {"prefab", "prefabs/ui/NotificationReward"}}}}}}}};
    rt = std::make_unique<eng::Runtime>();
    rt->LoadSceneJson(scene.dump());
    rt->Step();
  }

  // The instance is tested first because it is null until a popup has registered itself.
  bool GiftShown() {
    return NotificationRewardHandler::Instance && NotificationRewardHandler::Instance->object().activeInHierarchy();
  }

  std::unique_ptr<eng::Prefs> store = eng::Prefs::OpenInMemory();
  eng::StandInServices platform;
  std::unique_ptr<eng::Runtime> rt;
};

// One launch and its expected schedule. An absent `delays` means the component's default hours, so
// `hours` then spells out that default list.
struct Series {
  const char* name;
  int texts;
  std::optional<std::vector<int>> delays;
  std::vector<int> hours;  // of the reminders scheduled, in order
};

class ReminderSeries : public Reminders, public ::testing::WithParamInterface<Series> {};

TEST_P(ReminderSeries, SchedulesOneReminderPerTextThatHasADelay) {
  // Left pending before the launch to show that scheduling starts from a cleared list: with
  // NoTexts the expected size is 0, so this one has to go even when nothing replaces it.
  platform.notifications.Schedule("old", "left from the last launch", 60, "General");
  const Series& c = GetParam();
  // Read before the launch, so the due times can only lie slightly later than now plus the delay;
  // the tolerance of 5 seconds covers the launch itself. The first default reminder is due at now
  // + 24 * 3600 = now + 86400.
  const std::int64_t now = eng::SystemUnixSeconds();
  Launch(c.texts, c.delays);
  auto pending = platform.notifications.Pending();
  ASSERT_EQ(pending.size(), c.hours.size());
  for (size_t i = 0; i < pending.size(); ++i) {
    SCOPED_TRACE("reminder " + std::to_string(i));
    EXPECT_EQ(pending[i].title, Notifynow::kTitle);
    // The scheduled text carries a leading space that the scene's text lacks: "text 0" becomes "
    // text 0".
    EXPECT_EQ(pending[i].text, " text " + std::to_string(i));
    // Only the first two reminders carry the text that leads to the gift.
    EXPECT_EQ(pending[i].callbackText, i < 2 ? "Reward" : "General");
    EXPECT_NEAR(double(pending[i].dueUnixSeconds - now), c.hours[i] * 3600.0, 5);
    EXPECT_TRUE(pending[i].settings.sound);
    EXPECT_EQ(pending[i].settings.vibrationPatternMs, (std::vector<int>{500, 500, 500, 500, 500, 500}));
    EXPECT_EQ(pending[i].settings.importance, "max");
    EXPECT_EQ(pending[i].settings.largeIcon, "app_icon");
  }
}

// The shorter of the two lists decides the count: sixteen texts meet fourteen default delays and
// give fourteen reminders, and three texts with {5, 1} give two. The order follows the list, not
// the due time.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReminderSeries,
    ::testing::Values(Series{"TenTexts", 10, std::nullopt, {24, 72, 168, 216, 264, 312, 360, 408, 456, 504}},
                      Series{"SixteenTexts",
                             16,
                             std::nullopt,
                             {24, 72, 168, 216, 264, 312, 360, 408, 456, 504, 552, 600, 648, 696}},
                      Series{"NoTexts", 0, std::nullopt, {}},
                      Series{"FewerDelaysThanTexts", 3, std::vector<int>{5, 1}, {5, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reminders, StoppedRemindersLeaveTheScheduleAlone) {
  store->SetInt(Notifynow::kStopnotification, 1);
  platform.notifications.Schedule("old", "kept", 60, "General");
  Launch(10);
  ASSERT_EQ(platform.notifications.Pending().size(), 1u);
  EXPECT_EQ(platform.notifications.Pending()[0].text, "kept");
}

// Fourteen texts use up the whole default delay list, the longest series it can give. Comparing
// each pair once makes 14 * 13 / 2 = 91 checks.
TEST_F(Reminders, EveryReminderGetsItsOwnId) {
  Launch(14);
  auto pending = platform.notifications.Pending();
  for (size_t i = 0; i < pending.size(); ++i)
    for (size_t j = i + 1; j < pending.size(); ++j) EXPECT_NE(pending[i].id, pending[j].id);
}

struct LaunchText {
  const char* name;
  std::string text;
  bool gift;
};

class LaunchedFrom : public Reminders, public ::testing::WithParamInterface<LaunchText> {};

TEST_P(LaunchedFrom, OnlyARewardReminderGreetsWithTheGiftTwoSecondsLater) {
  platform.notifications.SetLaunchCallbackText(GetParam().text);
  Launch(10);
  // The checks at 1.9 and 2.1 seconds enclose the two-second delay from both sides.
  rt->StepSeconds(1.9f);
  EXPECT_FALSE(GiftShown());
  rt->StepSeconds(0.2f);
  EXPECT_EQ(GiftShown(), GetParam().gift);
}

// "Rewards!" starts with the rewarding text and still gives no gift, so the whole text has to
// match.
INSTANTIATE_TEST_SUITE_P(Texts, LaunchedFrom,
                         ::testing::Values(LaunchText{"Reward", "Reward", true},
                                           LaunchText{"General", "General", false},
                                           LaunchText{"Unknown", "Rewards!", false},
                                           LaunchText{"NoNotification", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reminders, TheGiftIsPaidOnceAndContinueClosesThePopup) {
  platform.notifications.SetLaunchCallbackText("Reward");
  Launch(10);
  rt->StepSeconds(3);
  ASSERT_TRUE(GiftShown());
  NotificationRewardHandler& gift = *NotificationRewardHandler::Instance;
  const int coins = StoreManager::GET_COINS();
  // The second press must add nothing: the total grows by one RewardCoins, not two.
  gift.ClaimBtnClick();
  gift.ClaimBtnClick();
  EXPECT_EQ(StoreManager::GET_COINS(), coins + gift.RewardCoins);
  EXPECT_GT(gift.RewardCoins, 0);
  // The Continue button needs time after the claim to reach its full size.
  rt->StepSeconds(1);
  EXPECT_EQ(gift.ContinueBtn->localScale().x, 1.f);
  gift.ContinueBtnClick();
  EXPECT_FALSE(GiftShown());
}

}  // namespace
