#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The reminders: at every launch the pending ones are cleared and a fresh series is scheduled,
// one per text at growing delays. A launch from one of the first two greets the player with
// the reward popup two seconds later.
class Notifynow : public eng::Component {
 public:
  static inline eng::Handle<Notifynow> Instance;

  static inline const std::string kStopnotification = "Stopnotification";
  static inline const std::string kRewardCallback = "Reward";
  static inline const std::string kGeneralCallback = "General";
  static inline const std::string kTitle = "Pin Escape";
  static constexpr float kRewardPageDelay = 2.f;

  std::vector<std::string> Allnotificaiontexts;
  std::vector<int> AllTimervalueinhrs = {24, 72, 168, 216, 264, 312, 360, 408, 456, 504, 552, 600, 648, 696};
  int Timervalueinhrs = 10;
  std::string content;
  int Notificationindexvalue = 0;

  void OpenRewardPage();
  void SetNotifications(std::string callbackText);

 protected:
  void Created() override;

 private:
  void GreetFromNotification();
  void ScheduleSeries();
};
