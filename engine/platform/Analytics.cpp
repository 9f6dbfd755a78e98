/*
 * Offers two analytics back ends with the same calls: one appends each record to a file as a line
 * of JSON, the other keeps the records in memory. In both, switching collection off stops events
 * only; user properties, user ids and the switch itself are still recorded. CheckDependencies
 * posts its answer through PostToFrameLoop instead of calling back directly.
 */
#include "engine/platform/Analytics.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Deferred.h"

namespace eng {
namespace {

const char* KindName(AnalyticsRecord::Kind kind) {
  switch (kind) {
    case AnalyticsRecord::Kind::UserProperty:
      return "user_property";
    case AnalyticsRecord::Kind::UserId:
      return "user_id";
    case AnalyticsRecord::Kind::Collection:
      return "collection";
    case AnalyticsRecord::Kind::Event:
      // Leaves the switch for the shared return below, which also covers a value outside the enum.
      break;
  }
  return "event";
}

std::string ToJsonLine(const AnalyticsRecord& record) {
  nlohmann::json line;
  // Seconds since the epoch with a fraction: 1500 ms becomes 1.5. Dividing by 1000.0 rather than
  // 1000 keeps the milliseconds.
  line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count() /
                 1000.0;
  line["type"] = KindName(record.kind);
  line["name"] = record.name;
  // Starts as an object so that a record without parameters writes {} and not null.
  nlohmann::json parameters = nlohmann::json::object();
  for (const auto& [key, value] : record.parameters) parameters[key] = value;
  line["params"] = std::move(parameters);
  // Texts from outside may hold invalid UTF-8; they must not cost the line.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

FileAnalytics::FileAnalytics(const std::filesystem::path& dataDir)
    : file_(dataDir / "analytics.jsonl") {}

void FileAnalytics::CheckDependencies(std::function<void(bool available)> done) {
  PostToFrameLoop([done = std::move(done)] {
    // An empty callback is allowed and ignored.
    if (done) done(true);
  });
}

void FileAnalytics::SetCollectionEnabled(bool enabled) {
  collecting_ = enabled;
  // Goes straight to Append, past the check in LogEvent, so that switching off leaves a record
  // too.
  Append({AnalyticsRecord::Kind::Collection, enabled ? "enabled" : "disabled", {}});
}

void FileAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  Append({AnalyticsRecord::Kind::UserProperty, name, {{"value", value}}});
}

void FileAnalytics::SetUserId(const std::string& id) {
  // The id travels in the name field, with no parameters.
  Append({AnalyticsRecord::Kind::UserId, id, {}});
}

void FileAnalytics::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
  if (!collecting_) return;
  Append({AnalyticsRecord::Kind::Event, name, parameters});
}

void FileAnalytics::Append(const AnalyticsRecord& record) {
  // Opened anew for each record and closed on return, so no handle stays open between calls.
  // Binary mode keeps the line end a single byte on Windows.
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  if (out) out << ToJsonLine(record) << '\n';
  // Catches a file that does not open as well as a write that fails. The error is logged once per
  // object, but later records are still tried.
  if (!out && !reportedFailure_) {
    LogError("analytics: cannot append to " + file_.string());
    reportedFailure_ = true;
  }
}

void MemoryAnalytics::CheckDependencies(std::function<void(bool available)> done) {
  // `available_` is copied now, so a later change does not alter this answer, and the posted call
  // does not need this object to be alive.
  PostToFrameLoop([done = std::move(done), available = available_] {
    if (done) done(available);
  });
}

void MemoryAnalytics::SetCollectionEnabled(bool enabled) {
  collecting_ = enabled;
  records_.push_back({AnalyticsRecord::Kind::Collection, enabled ? "enabled" : "disabled", {}});
}

void MemoryAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  records_.push_back({AnalyticsRecord::Kind::UserProperty, name, {{"value", value}}});
}

void MemoryAnalytics::SetUserId(const std::string& id) {
  records_.push_back({AnalyticsRecord::Kind::UserId, id, {}});
}

void MemoryAnalytics::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
  if (!collecting_) return;
  records_.push_back({AnalyticsRecord::Kind::Event, name, parameters});
}

// Returns copies of the events in the order they were logged, leaving out the other kinds of
// record.
std::vector<AnalyticsRecord> MemoryAnalytics::Events() const {
  std::vector<AnalyticsRecord> events;
  for (const auto& record : records_)
    if (record.kind == AnalyticsRecord::Kind::Event) events.push_back(record);
  return events;
}

}  // namespace eng
