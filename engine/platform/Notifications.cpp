/*
 * Keeps a list of scheduled notifications with absolute due times, in memory or mirrored to a JSON
 * file. Schedule and CancelAll change pending_ and then call the virtual Changed, which does
 * nothing in MemoryNotifications and rewrites the whole file in FileNotifications. Load runs from
 * the constructor and fills the list without calling Changed. Nothing here delivers a notification
 * or drops one that has come due.
 */
#include "engine/platform/Notifications.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>
#include <type_traits>

#include "engine/core/Log.h"

namespace eng {

std::int64_t SystemUnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int RandomNotificationId() {
  // The engine is seeded once per process, and the distribution includes both of its bounds.
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 2147483646)(engine);
}

namespace {

// The id is left out because Changed stores it beside the settings. A key renamed here must be
// renamed in SettingsFrom too.
nlohmann::json SettingsJson(const NotificationSettings& s) {
  return {{"sound", s.sound},           {"vibrationPatternMs", s.vibrationPatternMs},
          {"ticker", s.ticker},         {"lightColor", s.lightColor},
          {"lightOnMs", s.lightOnMs},   {"lightOffMs", s.lightOffMs},
          {"smallIcon", s.smallIcon},   {"smallIconColor", s.smallIconColor},
          {"largeIcon", s.largeIcon},   {"exactTiming", s.exactTiming},
          {"importance", s.importance}};
}

// Settings written by this program; anything missing or odd keeps its default.
NotificationSettings SettingsFrom(const nlohmann::json& j) {
  NotificationSettings s;
  if (!j.is_object()) return s;
  auto take = [&j](const char* key, auto& field) {
    using T = std::decay_t<decltype(field)>;
    auto it = j.find(key);
    if (it == j.end()) return;
    // A value of the wrong type makes get throw before the assignment, so the field keeps its
    // default and the remaining keys are still read.
    try {
      field = it->template get<T>();
    } catch (const nlohmann::json::exception&) {
    }
  };
  take("sound", s.sound);
  take("vibrationPatternMs", s.vibrationPatternMs);
  take("ticker", s.ticker);
  take("lightColor", s.lightColor);
  take("lightOnMs", s.lightOnMs);
  take("lightOffMs", s.lightOffMs);
  take("smallIcon", s.smallIcon);
  take("smallIconColor", s.smallIconColor);
  take("largeIcon", s.largeIcon);
  take("exactTiming", s.exactTiming);
  take("importance", s.importance);
  return s;
}

}  // namespace

MemoryNotifications::MemoryNotifications(UnixClock clock) : clock_(std::move(clock)) {}

void MemoryNotifications::CancelAll() {
  pending_.clear();
  Changed();
}

int MemoryNotifications::Schedule(const std::string& title, const std::string& text,
                                  double delaySeconds, const std::string& callbackText,
                                  const NotificationSettings& settings) {
  // llround has no usable result for NaN or infinity, so such delays become 0, as do negative
  // ones: due at once.
  if (!std::isfinite(delaySeconds) || delaySeconds < 0) delaySeconds = 0;
  auto taken = [this](int id) {
    return std::any_of(pending_.begin(), pending_.end(), [id](const auto& n) { return n.id == id; });
  };
  int id = settings.id;
  // A negative or taken id is replaced by the lowest free one from 1 up: with 1, 2 and 4 pending,
  // the new notification gets 3.
  if (id < 0 || taken(id)) {
    id = 1;
    while (taken(id)) ++id;
  }
  NotificationSettings kept = settings;
  kept.id = id;
  // With the clock at 1000 and a delay of 2.5, llround gives 3 and the due time is 1003.
  pending_.push_back({id, title, text, callbackText, clock_() + std::llround(delaySeconds), kept});
  Changed();
  return id;
}

FileNotifications::FileNotifications(const std::filesystem::path& dataDir, UnixClock clock)
    : MemoryNotifications(std::move(clock)), file_(dataDir / "notifications.json") {
  Load();
}

void FileNotifications::Load() {
  std::error_code error;
  if (!std::filesystem::exists(file_, error)) return;
  std::ifstream in(file_, std::ios::binary);
  const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
  if (document.is_discarded() || !document.is_array()) {
    LogWarning("notifications: " + file_.string() +
               " is not a list of notifications; starting with none scheduled");
    return;
  }
  for (std::size_t i = 0; i < document.size(); ++i) {
    const auto& entry = document[i];
    // is_object comes first because value() throws on anything else. A missing key yields null,
    // which fails its type test.
    const bool valid = entry.is_object() &&
                       entry.value("id", nlohmann::json()).is_number_integer() &&
                       entry.value("title", nlohmann::json()).is_string() &&
                       entry.value("text", nlohmann::json()).is_string() &&
                       entry.value("callbackText", nlohmann::json()).is_string() &&
                       entry.value("due", nlohmann::json()).is_number_integer();
    if (!valid) {
      LogWarning("notifications: entry " + std::to_string(i) + " of " + file_.string() +
                 " is malformed; skipped");
      continue;
    }
    NotificationSettings settings = SettingsFrom(entry.value("settings", nlohmann::json()));
    // SettingsFrom reads no id, so the entry's own is copied in, as Schedule does.
    settings.id = entry["id"].get<int>();
    pending_.push_back({entry["id"].get<int>(), entry["title"].get<std::string>(),
                        entry["text"].get<std::string>(), entry["callbackText"].get<std::string>(),
                        entry["due"].get<std::int64_t>(), settings});
  }
}

void FileNotifications::Changed() {
  nlohmann::json document = nlohmann::json::array();
  for (const auto& n : pending_)
    document.push_back({{"id", n.id},
                        {"title", n.title},
                        {"text", n.text},
                        {"callbackText", n.callbackText},
                        {"due", n.dueUnixSeconds},
                        {"settings", SettingsJson(n.settings)}});

  // Written beside the file and renamed over it, so a crash never leaves half a schedule.
  std::filesystem::path temporary = file_;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    // With `replace`, invalid UTF-8 in a title or text becomes a replacement character; the
    // default handler would throw.
    out << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushing brings buffered write errors out before the check. On failure the return skips the
    // rename, so the previous file stays.
    out.flush();
    if (!out) {
      LogError("notifications: cannot write " + temporary.string());
      return;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, file_, error);
  if (error) LogError("notifications: cannot replace " + file_.string() + ": " + error.message());
}

}  // namespace eng
