#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

// Names the analytics service predefines.
inline constexpr const char* kAnalyticsEventLevelStart = "level_start";
inline constexpr const char* kAnalyticsParamLevelName = "level_name";
inline constexpr const char* kAnalyticsParamContentType = "content_type";
inline constexpr const char* kAnalyticsPropertySignUpMethod = "sign_up_method";

// One call the game made to the service.
struct AnalyticsRecord {
  enum class Kind { Event, UserProperty, UserId, Collection };
  Kind kind;
  std::string name;
  AnalyticsParameters parameters;  // an event's parameters, or the property's value
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;

  // The answer arrives in a later frame (PollServices), never inside this call.
  virtual void CheckDependencies(std::function<void(bool available)> done) = 0;
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetUserId(const std::string& id) = 0;
  virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

// Appends each call as one JSON object per line to "analytics.jsonl" in the data folder.
class FileAnalytics final : public AnalyticsSink {
 public:
  explicit FileAnalytics(const std::filesystem::path& dataDir);

  void CheckDependencies(std::function<void(bool available)> done) override;
  void SetCollectionEnabled(bool enabled) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetUserId(const std::string& id) override;
  void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;

  const std::filesystem::path& FilePath() const { return file_; }

 private:
  void Append(const AnalyticsRecord& record);

  std::filesystem::path file_;
  bool collecting_ = true;
  bool reportedFailure_ = false;
};

// Stand-in for tests: keeps the calls in memory.
class MemoryAnalytics final : public AnalyticsSink {
 public:
  void CheckDependencies(std::function<void(bool available)> done) override;
  void SetCollectionEnabled(bool enabled) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetUserId(const std::string& id) override;
  void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;

  // What the next dependency check answers.
  void SetDependenciesAvailable(bool available) { available_ = available; }
  const std::vector<AnalyticsRecord>& Records() const { return records_; }
  std::vector<AnalyticsRecord> Events() const;

 private:
  std::vector<AnalyticsRecord> records_;
  bool available_ = true;
  bool collecting_ = true;
};

}  // namespace eng
