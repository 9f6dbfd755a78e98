/*
 * Sends log lines to stderr or, while a capture lives, into the newest one. Captures form a stack
 * linked through previous_ with g_capture on top, and one mutex guards that pointer and the
 * writing. Reading or clearing a capture does not take the mutex, so neither may overlap with
 * logging on another thread.
 */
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

void WriteLog(LogLevel level, std::string_view text) {
  std::lock_guard lock(LogMutex());
  if (ScopedLogCapture* capture = g_capture) {
    // Overwrites a slot left by Clear(), reusing its string's memory; the vector grows only when
    // none is left.
    if (capture->count_ < capture->entries_.size()) {
      LogLine& line = capture->entries_[capture->count_];
      line.level = level;
      line.text.assign(text);
    } else {
      capture->entries_.push_back({level, std::string(text)});
    }
    ++capture->count_;
    return;
  }
  // A string_view need not end in a null character, so the length is passed along.
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
}

void Log(std::string_view text) { WriteLog(LogLevel::Info, text); }
void LogWarning(std::string_view text) { WriteLog(LogLevel::Warning, text); }
void LogError(std::string_view text) { WriteLog(LogLevel::Error, text); }

ScopedLogCapture::ScopedLogCapture() {
  std::lock_guard lock(LogMutex());
  previous_ = g_capture;
  g_capture = this;
}

ScopedLogCapture::~ScopedLogCapture() {
  std::lock_guard lock(LogMutex());
  // Captures must end in reverse order of creation, as locals do: only the top one restores its
  // predecessor.
  if (g_capture == this) g_capture = previous_;
}

bool ScopedLogCapture::Contains(std::string_view part) const {
  for (const std::string& line : Lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

void ScopedLogCapture::Clear() { count_ = 0; }

}  // namespace eng
