/*
 * Reports which content files changed on disk, and draws the message shown when a scene fails to
 * load. The constructor puts an inotify watch on the root and each folder it can reach below it;
 * Changes then drains the waiting events without blocking, maps each back to a path through dirs_,
 * and adds watches for folders that appear later. DrawLoadError is independent of the watching and
 * lays out its panel anew on each call.
 */
#include "app/Watch.h"

#include <SDL.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/sdl/Painter.h"

namespace fs = std::filesystem;

namespace {
// Programs save either by writing in place, which ends in IN_CLOSE_WRITE, or by renaming a
// finished file over the old one, which shows as IN_MOVED_TO. IN_CREATE is needed to notice new
// folders.
constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE;
}

ContentWatch::ContentWatch(const fs::path& root) : root_(root) {
  // Non-blocking, because Changes reads until nothing is left and would otherwise hang on its last
  // read.
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) {
    error_ = std::string("cannot watch the content: ") + std::strerror(errno);
    return;
  }
  Add(root_);
  // An inotify watch covers one folder, not those inside it, so each gets its own. The error_code
  // forms keep a failing walk from throwing; it simply ends there.
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec)) Add(it->path());
}

ContentWatch::~ContentWatch() {
  if (fd_ >= 0) close(fd_);
}

void ContentWatch::Add(const fs::path& dir) {
  int wd = inotify_add_watch(fd_, dir.c_str(), kEvents);
  if (wd < 0) {
    // The first failure is kept, and later ones do not overwrite it; the other folders are still
    // watched.
    if (error_.empty()) error_ = "cannot watch " + dir.string() + ": " + std::strerror(errno);
    return;
  }
  dirs_.emplace_back(wd, dir);
}

std::vector<std::string> ContentWatch::Changes() {
  std::vector<std::string> changed;
  if (fd_ < 0) return changed;
  // The events are read in place through a cast pointer, so the buffer needs their alignment.
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;  // EAGAIN: nothing more now
    for (char* at = buffer; at < buffer + n;) {
      auto* e = reinterpret_cast<inotify_event*>(at);
      // Records vary in length: a header, then `len` bytes of name. Stepping on before the tests
      // lets every `continue` below move to the next record.
      at += sizeof(inotify_event) + e->len;
      auto dir = std::find_if(dirs_.begin(), dirs_.end(), [&](auto& d) { return d.first == e->wd; });
      // A length of 0 means the event is about the watched folder itself and names no file in it.
      if (dir == dirs_.end() || e->len == 0) continue;
      fs::path file = dir->second / e->name;
      if ((e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO))) {
        Add(file);
        continue;
      }
      if (file.extension() != ".json") continue;
      std::string name = file.lexically_relative(root_).string();
      // One save can raise several events, so a name is listed once per call.
      if (std::find(changed.begin(), changed.end(), name) == changed.end()) changed.push_back(name);
    }
  }
  return changed;
}

void DrawLoadError(eng::sdl::Painter& painter, const SDL_Rect& view, const std::string& title,
                   const std::string& message) {
  // Sizes are designed for a view 1920 high. At 960 the scale is 0.5: title 32, text 20, margin
  // 30. The lower limits of 12 and 10 keep the text legible in small views.
  const float scale = float(view.h) / 1920.f;
  const int titlePx = std::max(12, int(64 * scale)), bodyPx = std::max(10, int(40 * scale));
  const float margin = 60 * scale;
  SDL_FRect panel{view.x + margin * 0.5f, view.y + view.h * 0.25f, view.w - margin, view.h * 0.5f};
  painter.FillRect({float(view.x), float(view.y), float(view.w), float(view.h)}, {14, 10, 42, 215});
  painter.FillRoundedRect(panel, 30 * scale, {58, 30, 44, 245});
  float y = panel.y + margin;
  painter.DrawText(title, titlePx, {panel.x + panel.w / 2, y}, eng::sdl::TextAlign::Center,
                   {255, 214, 90, 255});
  y += titlePx * 1.8f;
  // Word by word into lines as wide as the panel allows; a long path breaks where it must.
  const float width = panel.w - 2 * margin;
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < message.size()) {
    size_t space = message.find(' ', at);
    std::string word = message.substr(at, space == std::string::npos ? std::string::npos : space - at);
    at = space == std::string::npos ? message.size() : space + 1;
    std::string tried = line.empty() ? word : line + " " + word;
    if (!line.empty() && painter.MeasureText(tried, bodyPx).x > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = tried;
    }
    // A word wider than the panel is cut to the longest piece that fits. Each piece takes at least
    // one character, so the loop ends even when a single one is too wide.
    while (line.size() > 1 && painter.MeasureText(line, bodyPx).x > width) {
      size_t cut = line.size() - 1;
      while (cut > 1 && painter.MeasureText(line.substr(0, cut), bodyPx).x > width) --cut;
      lines.push_back(line.substr(0, cut));
      line = line.substr(cut);
    }
  }
  if (!line.empty()) lines.push_back(line);
  for (const std::string& l : lines) {
    // Lines that would run into the hint at the bottom are dropped.
    if (y + bodyPx > panel.y + panel.h - margin * 1.5f) break;
    painter.DrawText(l, bodyPx, {panel.x + margin, y}, eng::sdl::TextAlign::Left, {255, 255, 255, 255});
    y += bodyPx * 1.3f;
  }
  painter.DrawText("Save the file again to reload", bodyPx, {panel.x + panel.w / 2, panel.y + panel.h - margin * 1.2f},
                   eng::sdl::TextAlign::Center, {190, 180, 230, 255});
}
