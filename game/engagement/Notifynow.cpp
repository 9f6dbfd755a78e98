/*
 * Deals with reminders in both directions on creation: it first answers the callback text the game
 * was launched with, then replaces the pending series. ScheduleSeries hands each reminder over
 * through the members content and Timervalueinhrs, so both must be set before SetNotifications is
 * called.
 */
#include "game/engagement/Notifynow.h"

#include <algorithm>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "game/engagement/NotificationRewardHandler.h"

namespace {

constexpr double kSecondsPerHour = 3600;

// What every reminder looks and sounds like on the phone.
eng::NotificationSettings ReminderSettings() {
  eng::NotificationSettings look;
  look.sound = true;
  look.vibrationPatternMs = {500, 500, 500, 500, 500, 500};
  look.ticker = "Ticker";
  look.lightColor = "#ff0000";
  look.lightOnMs = 1000;
  look.lightOffMs = 1000;
  look.smallIcon = "bell";
  look.smallIconColor = "#008000";
  look.largeIcon = "app_icon";
  look.exactTiming = false;
  look.importance = "max";
  return look;
}

}  // namespace

PE_COMPONENT(Notifynow, eng::Component) {
  t.Field("Allnotificaiontexts", &Notifynow::Allnotificaiontexts);
  t.Field("AllTimervalueinhrs", &Notifynow::AllTimervalueinhrs);
  t.Method("OpenRewardPage", &Notifynow::OpenRewardPage);
  t.Method("SetNotifications", &Notifynow::SetNotifications);
}

void Notifynow::Created() {
  Instance = this;
  GreetFromNotification();
  // A stored 1 skips the clearing as well as the scheduling, so reminders already pending stay.
  // The greeting has run by then and isn't affected.
  if (eng::prefs().GetInt(kStopnotification, 0) == 1) return;
  ScheduleSeries();
}

void Notifynow::GreetFromNotification() {
  const std::string text = eng::services().notifications->LaunchCallbackText();
  if (text.empty()) return;
  eng::Log("launched from a notification: " + text);
  if (text == kRewardCallback) {
    eng::Log("-------- Show Reward Popup");
    Invoke("OpenRewardPage", kRewardPageDelay);
  } else if (text == kGeneralCallback) {
    eng::Log("------ No Reward For this Notification");
  } else {
    eng::LogWarning("notifications: the launch text \"" + text + "\" is not the callback text of any reminder (\"" +
                    kRewardCallback + "\" or \"" + kGeneralCallback + "\"); no reward");
  }
}

void Notifynow::ScheduleSeries() {
  // Reminders get random ids, so a new series wouldn't replace the old one; without this call each
  // launch would add another set.
  eng::services().notifications->CancelAll();
  // The shorter list decides. Five texts with the default delays give five reminders, the last
  // after 264 hours, and the other delays go unused.
  const size_t count = std::min(Allnotificaiontexts.size(), AllTimervalueinhrs.size());
  for (size_t i = 0; i < count; ++i) {
    Notificationindexvalue = int(i);
    Timervalueinhrs = AllTimervalueinhrs[i];
    content = Allnotificaiontexts[i];
    // Entries 0 and 1 carry the text that GreetFromNotification answers with the reward popup;
    // from entry 2 on a launch brings no gift.
    SetNotifications(i < 2 ? kRewardCallback : kGeneralCallback);
  }
}

void Notifynow::SetNotifications(std::string callbackText) {
  eng::NotificationSettings look = ReminderSettings();
  look.id = eng::RandomNotificationId();
  // The delay is passed in seconds: 72 hours become 259200.
  eng::services().notifications->Schedule(kTitle, " " + content, Timervalueinhrs * kSecondsPerHour, callbackText,
                                           look);
}

void Notifynow::OpenRewardPage() {
  if (NotificationRewardHandler* page = NotificationRewardHandler::Instance.get())
    page->Open();
  else
    eng::LogError("notifications: no reward popup in the start-up scene to greet the player with");
}
