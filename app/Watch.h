#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace eng::sdl {
class Painter;
}
struct SDL_Rect;

// Watches a content folder and every folder in it (inotify) for content files written, moved
// in or deleted, so that a designer's edit reloads the scene at once.
class ContentWatch {
 public:
  explicit ContentWatch(const std::filesystem::path& root);
  ~ContentWatch();
  ContentWatch(const ContentWatch&) = delete;
  ContentWatch& operator=(const ContentWatch&) = delete;

  // Empty when the folder is watched, else why not.
  const std::string& error() const { return error_; }
  // The content files (.json) changed since the last call, relative to the root; never waits.
  std::vector<std::string> Changes();

 private:
  void Add(const std::filesystem::path& dir);

  std::filesystem::path root_;
  int fd_ = -1;
  std::vector<std::pair<int, std::filesystem::path>> dirs_;  // watch descriptor, folder
  std::string error_;
};

// A scene that did not load, drawn over the view in place of the game: the title and the
// loader's message, wrapped to the view's width.
void DrawLoadError(eng::sdl::Painter& painter, const SDL_Rect& view, const std::string& title,
                   const std::string& message);
