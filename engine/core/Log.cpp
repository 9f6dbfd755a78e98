#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {

std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}

ScopedLogCapture* g_capture = nullptr;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "[pe warning] ";
    case LogLevel::Error:
      return "[pe error] ";
    case LogLevel::Info:
      break;
  }
  return "[pe] ";
}

}  // namespace

void WriteLog(LogLevel level, const std::string& text) {
  std::lock_guard lock(LogMutex());
  if (g_capture) {
    g_capture->lines_.push_back(text);
    g_capture->entries_.push_back({level, text});
    return;
  }
  std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
}

void Log(const std::string& text) { WriteLog(LogLevel::Info, text); }
void LogWarning(const std::string& text) { WriteLog(LogLevel::Warning, text); }
void LogError(const std::string& text) { WriteLog(LogLevel::Error, text); }

ScopedLogCapture::ScopedLogCapture() {
  std::lock_guard lock(LogMutex());
  previous_ = g_capture;
  g_capture = this;
}

ScopedLogCapture::~ScopedLogCapture() {
  std::lock_guard lock(LogMutex());
  if (g_capture == this) g_capture = previous_;
}

bool ScopedLogCapture::Contains(std::string_view part) const {
  for (const auto& line : lines_)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

void ScopedLogCapture::Clear() {
  lines_.clear();
  entries_.clear();
}

}  // namespace eng
