#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// How a notification shows on the phone; the desktop keeps these with the schedule.
struct NotificationSettings {
  int id = -1;  // -1: the service picks one
  bool sound = false;
  std::vector<int> vibrationPatternMs;  // empty: no vibration
  std::string ticker;
  std::string lightColor;  // "#rrggbb"; empty: no light
  int lightOnMs = 0, lightOffMs = 0;
  std::string smallIcon;
  std::string smallIconColor;
  std::string largeIcon;
  bool exactTiming = false;
  std::string importance = "default";
};

struct ScheduledNotification {
  int id = 0;
  std::string title;
  std::string text;
  std::string callbackText;
  std::int64_t dueUnixSeconds = 0;
  NotificationSettings settings;
};

// A random id for a notification, from 0 up to (not including) 2147483647.
int RandomNotificationId();

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;

  virtual void CancelAll() = 0;
  // Returns the id given to the notification: the one asked for in `settings` unless a pending
  // notification already has it.
  virtual int Schedule(const std::string& title, const std::string& text, double delaySeconds,
                       const std::string& callbackText, const NotificationSettings& settings = {}) = 0;
  virtual std::vector<ScheduledNotification> Pending() const = 0;

  // The callback text of the notification that launched the game; empty when none did.
  const std::string& LaunchCallbackText() const { return launchCallbackText_; }
  void SetLaunchCallbackText(std::string text) { launchCallbackText_ = std::move(text); }

 private:
  std::string launchCallbackText_;
};

using UnixClock = std::function<std::int64_t()>;
std::int64_t SystemUnixSeconds();

// Stand-in for tests, and the desktop's fallback without a data folder.
class MemoryNotifications : public LocalNotifications {
 public:
  explicit MemoryNotifications(UnixClock clock = SystemUnixSeconds);

  void CancelAll() override;
  int Schedule(const std::string& title, const std::string& text, double delaySeconds,
               const std::string& callbackText, const NotificationSettings& settings = {}) override;
  std::vector<ScheduledNotification> Pending() const override { return pending_; }

 protected:
  virtual void Changed() {}
  std::vector<ScheduledNotification> pending_;

 private:
  UnixClock clock_;
};

// Keeps the schedule in "notifications.json" in the data folder, with absolute due times, so it
// survives the process.
class FileNotifications final : public MemoryNotifications {
 public:
  explicit FileNotifications(const std::filesystem::path& dataDir,
                             UnixClock clock = SystemUnixSeconds);
  const std::filesystem::path& FilePath() const { return file_; }

 protected:
  void Changed() override;

 private:
  void Load();

  std::filesystem::path file_;
};

}  // namespace eng
