/*
 * Checks the scheduling rules on the memory service and persistence on the file service. A delay
 * in seconds becomes an absolute due time by the injected clock, and the file service keeps the
 * schedule in notifications.json. Persistence tests write through one instance and read through a
 * second on the same folder, so a value held only in memory would be lost. Others put damaged or
 * odd JSON in place before the service is made.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TestFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Notifications.h"

namespace eng {
namespace {

// A fixed reading makes due times exact: a delay of 24 * 3600 must land on kNow + 86400.
constexpr std::int64_t kNow = 1'700'000'000;

class FileNotificationsTest : public ::testing::Test {
 protected:
  UnixClock Clock() {
    // Captures the fixture rather than the number, so changing `now` moves time for services that
    // already exist.
    return [this] { return now; };
  }
  platform_test::TestFolder folder;
  std::int64_t now = kNow;
};

void ExpectSame(const std::vector<ScheduledNotification>& a,
                const std::vector<ScheduledNotification>& b) {
  // A failed ASSERT leaves only this function, which keeps the loop from indexing past the shorter
  // list; the calling test carries on.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].id, b[i].id);
    EXPECT_EQ(a[i].title, b[i].title);
    EXPECT_EQ(a[i].text, b[i].text);
    EXPECT_EQ(a[i].callbackText, b[i].callbackText);
    EXPECT_EQ(a[i].dueUnixSeconds, b[i].dueUnixSeconds);
  }
}

TEST_F(FileNotificationsTest, ScheduleSurvivesRecreatingTheServiceWithAbsoluteDueTimes) {
  std::vector<ScheduledNotification> written;
  {
    FileNotifications service(folder.path(), Clock());
    // The quotes, the newline and the leading space check that text is escaped in the file and not
    // trimmed.
    service.Schedule("Pin Escape", " Come back \"hero\"!\n", 24 * 3600.0, "Reward");
    service.Schedule("Pin Escape", " Ünïcode ☃", 72 * 3600.0, "General");
    // The service picks the ids, so they have to be taken from the live instance to compare them
    // after reopening.
    written = service.Pending();
  }
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].dueUnixSeconds, kNow + 24 * 3600);
  EXPECT_EQ(written[1].dueUnixSeconds, kNow + 72 * 3600);
  EXPECT_NE(written[0].id, written[1].id);

  now += 5000;  // a later launch keeps the times it was given
  FileNotifications reopened(folder.path(), Clock());
  // Due times worked out again from the delay would be 5000 too late here: kNow + 91400 for the
  // first, not kNow + 86400.
  ExpectSame(reopened.Pending(), written);
}

TEST_F(FileNotificationsTest, CancelAllIsPersisted) {
  {
    FileNotifications service(folder.path(), Clock());
    service.Schedule("t", "a", 10, "Reward");
    // If the cancel stayed in memory only, "a" could come back on reopening and the count would be
    // 2.
    service.CancelAll();
    service.Schedule("t", "b", 20, "General");
  }
  FileNotifications reopened(folder.path(), Clock());
  ASSERT_EQ(reopened.Pending().size(), 1u);
  EXPECT_EQ(reopened.Pending()[0].text, "b");
}

TEST_F(FileNotificationsTest, DamagedFileIsReportedAndTheScheduleStartsAfresh) {
  // Three kinds of damage: text that is no JSON, valid JSON that is an object and not a list, and
  // a list with an id of the wrong type and an entry that is no object.
  for (const std::string content : {"{not json", "{\"id\": 3}", "[{\"id\": \"x\"}, 7]"}) {
    SCOPED_TRACE(content);
    std::ofstream(folder.path() / "notifications.json") << content;
    // The capture starts before the service is made, so that a report from its constructor is
    // caught.
    ScopedLogCapture log;
    FileNotifications service(folder.path(), Clock());
    EXPECT_TRUE(service.Pending().empty());
    EXPECT_TRUE(log.Contains((folder.path() / "notifications.json").string()));
    service.Schedule("t", "fresh", 1, "General");
    // The first service is still alive here, so its entry must be in the file once Schedule
    // returns, not only after destruction.
    FileNotifications reopened(folder.path(), Clock());
    EXPECT_EQ(reopened.Pending().size(), 1u);
  }
}

TEST_F(FileNotificationsTest, HowAReminderShowsIsKeptWithTheSchedule) {
  NotificationSettings look;
  look.id = 123456789;
  look.sound = true;
  look.vibrationPatternMs = {500, 500};
  look.ticker = "Ticker";
  look.lightColor = "#ff0000";
  look.lightOnMs = look.lightOffMs = 1000;
  look.smallIcon = "bell";
  look.smallIconColor = "#008000";
  look.largeIcon = "app_icon";
  look.importance = "max";
  {
    FileNotifications service(folder.path(), Clock());
    // Nothing is pending yet, so the id asked for is free and comes back unchanged.
    EXPECT_EQ(service.Schedule("Pin Escape", " Come back", 3600, "Reward", look), look.id);
  }
  FileNotifications again(folder.path(), Clock());
  const auto pending = again.Pending();
  ASSERT_EQ(pending.size(), 1u);
  const NotificationSettings& kept = pending[0].settings;
  EXPECT_EQ(kept.id, look.id);
  EXPECT_TRUE(kept.sound);
  EXPECT_EQ(kept.vibrationPatternMs, look.vibrationPatternMs);
  EXPECT_EQ(kept.ticker, "Ticker");
  EXPECT_EQ(kept.lightColor, "#ff0000");
  EXPECT_EQ(kept.lightOnMs, 1000);
  EXPECT_EQ(kept.smallIcon, "bell");
  EXPECT_EQ(kept.smallIconColor, "#008000");
  EXPECT_EQ(kept.largeIcon, "app_icon");
  EXPECT_FALSE(kept.exactTiming);
  EXPECT_EQ(kept.importance, "max");
}

TEST_F(FileNotificationsTest, OddSettingsInTheFileKeepTheirDefaults) {
  {
    // The block closes the stream, which flushes the text before the service reads it.
    std::ofstream out(folder.path() / "notifications.json");
    // Each setting is judged alone: the bad sound, pattern and ticker fall back while the valid
    // importance is kept. One wrong element spoils the whole pattern, so it comes out empty and
    // not as {1}.
    out << R"([{"id": 7, "title": "t", "text": "x", "callbackText": "General", "due": 1,
               "settings": {"sound": "loud", "vibrationPatternMs": [1, "two"], "ticker": 5, "importance": "max"}}])";
  }
  FileNotifications service(folder.path(), Clock());
  const auto pending = service.Pending();
  ASSERT_EQ(pending.size(), 1u);
  const NotificationSettings& kept = pending[0].settings;
  EXPECT_FALSE(kept.sound);
  EXPECT_TRUE(kept.vibrationPatternMs.empty());
  EXPECT_EQ(kept.ticker, "");
  EXPECT_EQ(kept.importance, "max");
}

TEST(LocalNotifications, AnIdAlreadyPendingIsNotGivenTwice) {
  MemoryNotifications service([] { return kNow; });
  NotificationSettings look;
  look.id = 5;
  EXPECT_EQ(service.Schedule("a", "b", 1, "General", look), 5);
  // Id 5 is taken by now, so the same settings get another one; the third call asks for no id and
  // must avoid both.
  int second = service.Schedule("a", "b", 1, "General", look);
  int third = service.Schedule("a", "b", 1, "General");
  EXPECT_NE(second, 5);
  EXPECT_NE(third, 5);
  EXPECT_NE(third, second);
}

TEST(LocalNotifications, LaunchCallbackTextIsEmptyUntilSet) {
  MemoryNotifications service([] { return kNow; });
  EXPECT_EQ(service.LaunchCallbackText(), "");
  service.SetLaunchCallbackText("Reward");
  EXPECT_EQ(service.LaunchCallbackText(), "Reward");
}

TEST(LocalNotifications, NegativeOrBrokenDelayMeansNow) {
  MemoryNotifications service([] { return kNow; });
  service.Schedule("t", "a", -5, "General");
  // NaN compares false with everything, so a plain "delay < 0" check would let it through, and
  // converting it to an integer is undefined.
  service.Schedule("t", "b", std::numeric_limits<double>::quiet_NaN(), "General");
  for (const auto& n : service.Pending()) EXPECT_EQ(n.dueUnixSeconds, kNow);
}

}  // namespace
}  // namespace eng
