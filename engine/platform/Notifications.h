#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct ScheduledNotification {
  int id = 0;
  std::string title;
  std::string text;
  std::string callbackText;
  std::int64_t dueUnixSeconds = 0;
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;

  virtual void CancelAll() = 0;
  // Returns the id given to the notification.
  virtual int Schedule(const std::string& title, const std::string& text, double delaySeconds,
                       const std::string& callbackText) = 0;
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
               const std::string& callbackText) override;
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
