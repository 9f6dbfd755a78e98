#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// Lines go to stderr with a prefix naming their level, unless a capture is active.
void Log(const std::string& text);
void LogWarning(const std::string& text);
void LogError(const std::string& text);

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

  // The texts, without prefixes, in the order written.
  const std::vector<std::string>& Lines() const { return lines_; }
  const std::vector<LogLine>& Entries() const { return entries_; }
  bool Contains(std::string_view part) const;
  void Clear();

 private:
  friend void WriteLog(LogLevel, const std::string&);
  std::vector<std::string> lines_;
  std::vector<LogLine> entries_;
  ScopedLogCapture* previous_;
};

void WriteLog(LogLevel level, const std::string& text);

}  // namespace eng
