#pragma once

#include <cstddef>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// Lines go to stderr with a prefix naming their level, unless a capture is active.
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

struct LogLine {
  LogLevel level;
  std::string text;
};

// Collects every line written while it lives instead of printing it; the newest capture wins
// and the previous one gets the lines again once it is gone.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  std::span<const LogLine> Entries() const { return {entries_.data(), count_}; }
  // The texts, without prefixes, in the order written.
  auto Lines() const { return std::views::transform(Entries(), &LogLine::text); }
  bool Contains(std::string_view part) const;
  void Clear();

 private:
  friend void WriteLog(LogLevel, std::string_view);
  // The first count_ entries are the lines written; the ones after them are lines cleared away,
  // whose texts' memory the next lines are written into.
  std::vector<LogLine> entries_;
  std::size_t count_ = 0;
  ScopedLogCapture* previous_;
};

void WriteLog(LogLevel level, std::string_view text);

}  // namespace eng
